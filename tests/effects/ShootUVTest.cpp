/*
 * Checks that pointing at a textured surface, or hitting it, becomes a splash in the matching grid
 * cell. A ray gives a texture coordinate, which is turned into a cell of the water field and also
 * written to the surface's material as _SetPoint. The fixture keeps the water switched off: it
 * then takes no touches of its own and its heights stay put, so a cell at 1000 is a splash made by
 * the component under test. The water has to exist before a ShootUV is added, because that is when
 * its SWU is found.
 */
#include <gtest/gtest.h>

#include "effects/ShootUV.h"
#include "effects/ShootUVMat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/effects/WaterTest.h"

using namespace engine;

namespace {

/// A 2 x 2 quad facing the camera, texture coordinates running with x and y.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->setUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles run clockwise as seen from -z, the side the camera is on.
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

class ShootUVTest : public WaterTest {
protected:
    void SetUp() override {
        WaterTest::SetUp();
        SceneObject* camGo = SceneObject::Create("Main Camera");
        // No test hands ShootUVMat a camera; it ends up with this one, tagged as the main camera.
        camGo->setTag("MainCamera");
        camGo->transform()->setPosition(Vector3(0, 0, -10));
        cam = camGo->AddComponent<Camera>();
        NormalTextures();
        water = Water([](Screenwater_UI& w) { w.waterswitch = false; });
    }

    SceneObject* Surface(int layer, std::shared_ptr<Material> material) {
        SceneObject* go = SceneObject::Create("Pool");
        go->setLayer(layer);
        // A ray hit on a mesh collider yields the texture coordinate at that point, which the
        // splash is worked out from.
        go->AddComponent<MeshCollider>()->setSharedMesh(Quad());
        go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
        return go;
    }
    /// Holds the pointer over the world point.
    void PointAt(Vector3 world) {
        // Projects the point back onto the screen, so that the ray through the pointer meets it
        // again.
        Vector3 p = cam->WorldToScreenPoint(world);
        ScriptedInput::SetMousePosition(Vector2(p.x, p.y));
        ScriptedInput::PressMouse(0);
    }
    int Stamped() {
        int n = 0;
        // A splash centre keeps its height of 1000 only as long as the field does not step, so
        // this count is valid with the water switched off.
        for (int32_t v : water->field->Heights1()) n += v == 1000;
        return n;
    }

    Camera* cam = nullptr;
    Screenwater_UI* water = nullptr;
};

TEST_F(ShootUVTest, TouchOnTheWaterSplashesAtTheTextureCoordinate) {
    auto material = std::make_shared<Material>("Pool");
    material->SetTexture("_NorTex", std::make_shared<Texture2D>(129, 129));
    auto* shoot = Surface(4, material)->AddComponent<ShootUV>();
    shoot->cam = cam;
    EXPECT_EQ(shoot->SWU.get(), water);
    Frames(1);
    EXPECT_TRUE(shoot->frist);
    PointAt(Vector3(-0.5f, 0.5f, 0));  // texture coordinate (0.25, 0.75)
    Frames(1);
    Vector4 point = material->GetVector("_SetPoint");
    // The coordinate (0.25, 0.75) is stored as 1 - 0.25 = 0.75 and 1 - 0.75 = 0.25.
    EXPECT_NEAR(point.x, 0.75f, 1e-3f) << "mirrored";
    EXPECT_NEAR(point.y, 0.25f, 1e-3f);
    EXPECT_EQ(point.z, 0.2f);
    // The splash itself is not mirrored: a quarter of 128 columns is 32 and three quarters of 128
    // rows is 96.
    EXPECT_EQ(water->field->Heights1()[Cell(32, 96)], 1000);
}

TEST_F(ShootUVTest, TouchesNeedTheWaterLayerAndAKnownTextureSize) {
    struct Case {
        const char* what;
        int layer;
        int textureSize;
    };
    // Each case breaks one condition and keeps the other: layer 0 with a full-size texture, then
    // layer 4 with a texture too small to count.
    for (Case c : {Case{"another layer", 0, 129}, Case{"a 1 x 1 placeholder texture", 4, 1}}) {
        SCOPED_TRACE(c.what);
        auto material = std::make_shared<Material>("Pool");
        material->SetTexture("_NorTex", std::make_shared<Texture2D>(c.textureSize, c.textureSize));
        SceneObject* surface = Surface(c.layer, material);
        auto* shoot = surface->AddComponent<ShootUV>();
        shoot->cam = cam;
        PointAt(Vector3(0.2f, 0.2f, 0));
        Frames(2);
        EXPECT_EQ(Stamped(), 0);
        EXPECT_FALSE(material->HasProperty("_SetPoint"));
        // The next surface goes in the same place, so this one must not be left to catch the ray.
        Object::DestroyImmediate(surface);
        ScriptedInput::ReleaseMouse(0);
        Frames(1);
    }
}

TEST_F(ShootUVTest, SomethingHittingTheWaterSplashesWhereItsContactRayLands) {
    // A thin lid takes the hit; the ray from the contact goes on, along the normal, to the textured floor.
    auto material = std::make_shared<Material>("Pool");
    SceneObject* lid = SceneObject::Create("Lid");
    lid->AddComponent<BoxCollider>()->setSize(Vector3(2, 2, 0.1f));
    lid->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    lid->AddComponent<ShootUV>();
    SceneObject* floor = Surface(0, std::make_shared<Material>("Floor"));
    // The floor lies behind the lid. At x = y = 0.5 its texture coordinate is (0.5 + 1) / 2 = 0.75
    // both ways.
    floor->transform()->setPosition(Vector3(0, 0, 1));
    SceneObject* ball = SceneObject::Create("Ball");
    // The ball's front starts at -0.4 + 0.25 = -0.15 and the lid's face is at -0.05, so at speed 3
    // they meet after about 0.03 s, well within the 120 frames allowed.
    ball->transform()->setPosition(Vector3(0.5f, 0.5f, -0.4f));
    ball->AddComponent<SphereCollider>()->setRadius(0.25f);
    auto* body = ball->AddComponent<Rigidbody>();
    // Keeps the ball on its line at y = 0.5, which the expected coordinate depends on.
    body->setUseGravity(false);
    body->setVelocity(Vector3(0, 0, 3));
    ASSERT_TRUE(Runtime::RunUntil([&] { return Stamped() > 0; }, 120));
    EXPECT_EQ(water->field->Heights1()[Cell(10, 10)], 1000) << "the texture size is not known: cell (0, 0), clamped";
    Vector4 point = material->GetVector("_SetPoint");
    EXPECT_NEAR(point.x, 0.25f, 1e-3f) << "the floor's texture coordinate (0.75, 0.75), mirrored";
    EXPECT_NEAR(point.y, 0.25f, 1e-3f);
}

TEST_F(ShootUVTest, MaterialTouchPaintsThePixelAndSplashesUnmirrored) {
    auto main = std::make_shared<Texture2D>(129, 129);
    // On a white canvas one black pixel stands out, and its neighbour shows that nothing more was
    // painted.
    std::vector<Color> white(129 * 129, Color::white);
    main->SetPixels(white);
    auto material = std::make_shared<Material>("Canvas");
    material->setMainTexture(main);
    material->SetTexture("_NorTex", std::make_shared<Texture2D>(129, 129));
    // Layer 0 is enough here, whereas ShootUV ignores touches on it.
    SceneObject* surface = Surface(0, material);
    SceneObject* shooter = SceneObject::Create("Shooter");
    auto* paint = shooter->AddComponent<ShootUVMat>();
    paint->SWU = water;
    PointAt(Vector3(-0.5f, 0.5f, 0));
    Frames(1);
    EXPECT_EQ(paint->cam.get(), cam);
    EXPECT_EQ(main->GetPixel(32, 96), Color::black);
    EXPECT_EQ(main->GetPixel(33, 96), Color::white);
    EXPECT_GT(main->applyCount(), 0);
    EXPECT_EQ(water->field->Heights1()[Cell(32, 96)], 1000);
    Vector4 point = surface->GetComponent<MeshRenderer>()->sharedMaterial()->GetVector("_SetPoint");
    // The coordinate is stored as it was hit, without the mirroring that ShootUV applies.
    EXPECT_NEAR(point.x, 0.25f, 1e-3f);
    EXPECT_NEAR(point.y, 0.75f, 1e-3f);
}

TEST_F(ShootUVTest, MaterialTouchNeedsAMainAndANormalTexture) {
    auto material = std::make_shared<Material>("Plain");
    // The main texture is there but no _NorTex is set, so neither a splash nor _SetPoint follows
    // from the touch.
    material->setMainTexture(std::make_shared<Texture2D>(8, 8));
    Surface(0, material);
    auto* paint = SceneObject::Create("Shooter")->AddComponent<ShootUVMat>();
    paint->SWU = water;
    PointAt(Vector3(0.1f, 0.1f, 0));
    Frames(2);
    EXPECT_EQ(Stamped(), 0);
    EXPECT_FALSE(material->HasProperty("_SetPoint"));
}

}  // namespace
