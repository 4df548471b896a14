/*
 * Checks the cabinet's glass by what reaches the screen and by how its renderers are set up. The
 * first test builds the glass alone, renders one frame and reads the pixels where chosen world
 * points project, so against the black background the colour comes from the glass. The second
 * loads the play scene and checks the named panes' renderers and materials.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "scenes/CabinetGlass.h"
#include "scenes/PlayScenes.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class CabinetGlassTest : public RuntimeTest {};

/// A black 200 x 200 view of a cabinet 2 wide, its glass only, seen from 5 in front.
TEST_F(CabinetGlassTest, PanesShowAFaintTintWhereTheyStandBrighterAtTheRim) {
    Screen::SetResolution(200, 200);
    ScreenCapture::keepScreenImage = true;
    auto* eye = SceneObject::Create("eye")->AddComponent<Camera>();
    eye->clearFlags = CameraClearFlags::SolidColor;
    eye->backgroundColor = Color::black;
    eye->transform()->setPosition(Vector3(0, 0, -5));
    scenes::BuildCabinetGlass(SceneObject::Create("Cabinet")->transform(), Vector3::zero, 1, -1, 2);
    Runtime::Frame(0.02f);
    auto at = [&](Vector3 world) {
        // The casts drop the fraction of the pixel position, and Texel reads the image of the
        // frame just run, so the probed points must lie in view.
        Vector3 s = eye->WorldToScreenPoint(world);
        return Graphics::screen().Texel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Color middle = at(Vector3(0, 0, -1));
    EXPECT_GT(middle.b, 0.02f) << "a tint where the glass stands";
    EXPECT_LT(middle.b, 0.3f) << "but a faint one: what lies behind stays clear";
    EXPECT_GT(middle.b, middle.r) << "a blue one";
    Color rim = at(Vector3(0, 0.96f, -1));
    EXPECT_GT(rim.r + rim.g + rim.b, 2 * (middle.r + middle.g + middle.b)) << "the top rim catches the light";
    // The sides stand at x = -1 and 1, so this point is 0.6 outside the left one and must read
    // exact black.
    Color beside = at(Vector3(-1.6f, 0, -1));
    EXPECT_EQ(beside.r + beside.g + beside.b, 0.0f) << "nothing beside the cabinet";
}

TEST_F(CabinetGlassTest, ThePlaySceneStandsItsFourPanesAfterTheOpaquePassCastingNoShadow) {
    scenes::RegisterPlayScenes();
    SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
    for (const char* name : {"GlassFront", "GlassBack", "GlassLeft", "GlassRight"}) {
        SceneObject* pane = nullptr;
        // The scan matches the bare name at any depth; with two of the same name the last one
        // found is checked.
        for (SceneObject* go : Runtime::allObjects())
            if (go->name() == name) pane = go;
        ASSERT_NE(pane, nullptr) << name;
        auto* renderer = pane->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        EXPECT_FALSE(renderer->castShadows) << name;
        EXPECT_GE(renderer->sharedMaterial()->renderQueue, 2500) << name;
        EXPECT_EQ(renderer->sharedMaterial()->shader, scenes::kGlassShader) << name;
    }
}

}  // namespace
