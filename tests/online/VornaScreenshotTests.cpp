/*
 * Checks the static screenshot function by drawing a small scene and decoding the PNG it returns.
 * It needs a running engine but no manager or service. A red cube before a blue background makes
 * the centre and the corner easy to tell apart, with and without the camera excluded.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/PrimitiveMeshes.h"
#include "online/VornaManager.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class VornaScreenshotTest : public RuntimeTest {};

TEST_F(VornaScreenshotTest, APictureOfTheCamerasNotExcludedAtTheScreensAspect) {
    Screen::SetResolution(200, 100);
    SceneObject* eye = SceneObject::Create("eye");
    eye->transform()->setPosition(Vector3(0, 0, -5));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::blue;
    SceneObject* box = SceneObject::Create("box");
    box->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube());
    auto material = std::make_shared<Material>("red");
    material->setColor(Color::red);
    box->AddComponent<MeshRenderer>()->setSharedMaterial(material);

    struct Case {
        std::vector<Camera*> excluded;
        // With its one camera excluded the picture still has its full size, but every sampled
        // point is black.
        Color centre, corner;
    } cases[] = {{{}, Color::red, Color::blue}, {{camera}, Color::black, Color::black}};
    for (const Case& c : cases) {
        std::vector<uint8_t> png = online::VornaManager::CaptureScreenshot(25, c.excluded);
        int w = 0, h = 0;
        std::vector<Color> pixels;
        ASSERT_TRUE(PngCodec::Decode(png, w, h, pixels));
        EXPECT_EQ(50, w) << "200 x 25 / 100";
        EXPECT_EQ(25, h);
        // Pixels lie row by row, so the middle of a 50 by 25 picture is 12 * 50 + 25 = 625.
        Color centre = pixels[static_cast<size_t>(h / 2) * w + w / 2];
        // The centre shows a rendered surface and gets a tolerance, while the corner is pure
        // background and must match exactly.
        EXPECT_NEAR(c.centre.r, centre.r, 0.05f);
        EXPECT_NEAR(c.centre.b, centre.b, 0.05f);
        EXPECT_EQ(c.corner, pixels[0]);
        EXPECT_EQ(1.0f, pixels[0].a) << "an RGB picture";
    }
}

}  // namespace
