/*
 * Renders small scenes through a real camera and checks the colours that land in the image. The
 * fixture owns the target image and a camera pointed at the origin; a test builds objects around y
 * = 0, advances frames so that the scene is simulated and drawn, then reads pixels back by world
 * position. Between two checks a test usually changes one setting and renders again, so a changed
 * pixel can be traced to that setting. Backgrounds are black, which makes blended results easy to
 * work out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Pixels.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

/// A camera above the floor looking straight down at it, into a small image of its own.
class FrameContentsTest : public RuntimeTest {
protected:
    // The base fixture has to be set up first, because the scene objects made here live in the
    // runtime it prepares. The view is 10 units across 40 pixels, so one pixel covers 0.25 units;
    // keep sample points at least that far from an edge.
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneObject* eye = SceneObject::Create("eye");
        eye->transform()->SetPositionAndRotation(Vector3(0, 10, 0), Quaternion::Euler(90, 0, 0));
        camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black;
        camera->setTargetTexture(image);
    }

    // An unlit material shows its colour unchanged by lights, so tests can compare the floor's
    // pixels exactly without placing a light.
    static MeshRenderer* Floor(Color color) {
        SceneObject* go = SceneObject::Create("floor");
        go->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(10, 0.1f, 10)));
        auto material = std::make_shared<Material>("floor", "Unlit/Color");
        material->setColor(color);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(material);
        return r;
    }

    // All four texels are equal, so the sampled colour does not depend on texture coordinates or
    // filtering. Apply is needed because the renderer sees pixels only once they are applied.
    static std::shared_ptr<Texture2D> Plain(Color c) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->SetPixels({c, c, c, c});
        t->Apply();
        return t;
    }

    // Reads the image as the last rendered frame left it, so call Frames after changing the scene
    // and before sampling.
    Color At(Vector3 p) { return PixelAt(*image, *camera, p); }

    // Created with the fixture object, before SetUp runs, so SetUp can already hand it to the
    // camera.
    std::shared_ptr<RenderTexture> image = std::make_shared<RenderTexture>(40, 40, 24);
    Camera* camera = nullptr;
};

TEST_F(FrameContentsTest, ProjectorLaysItsPictureOnTheSurfacesInItsVolume) {
    MeshRenderer* floor = Floor(Color::white);
    SceneObject* go = SceneObject::Create("projector");
    go->transform()->SetPositionAndRotation(Vector3(-2, 5, 0), Quaternion::Euler(90, 0, 0));
    auto* projector = go->AddComponent<Projector>();
    projector->orthographic = true;
    // Half the height of the volume: around x = -2 it reaches from -3.5 to -0.5 at a square
    // aspect, so the sample at x = 2 lies well outside.
    projector->orthographicSize = 1.5f;
    projector->material = std::make_shared<Material>("cookie");
    projector->material->SetTexture("_ShadowTex", Plain(Color::red));
    Frames(1);
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::red) << "inside the volume";
    EXPECT_EQ(At(Vector3(2, 0, 0)), Color::white) << "outside it";

    floor->sceneObject()->setLayer(4);
    // The mask holds one bit per layer, so layer 4 is the value 16, not 4.
    projector->ignoreLayers = 1 << 4;
    Frames(1);
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::white) << "a layer the projector leaves out";
    // The mask is cleared again so that being disabled is the sole reason left for the picture to
    // be missing.
    projector->ignoreLayers = 0;
    projector->setEnabled(false);
    Frames(1);
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::white) << "a disabled projector shows nothing";
}

// Materials pair with submeshes by index. The second half gives the renderer three materials for
// two submeshes, to pin down what the surplus one draws.
TEST_F(FrameContentsTest, EachMaterialDrawsItsOwnSubmesh) {
    SceneObject* go = SceneObject::Create("two");
    auto mesh = std::make_shared<Mesh>();
    // Two squares facing up (seen from above), left and right of the middle.
    mesh->setVertices({{-3, 0, -1}, {-1, 0, -1}, {-1, 0, 1}, {-3, 0, 1}, {1, 0, -1}, {3, 0, -1}, {3, 0, 1}, {1, 0, 1}});
    // The count has to be raised before the triangles are set, since a submesh index at or past
    // the count is refused.
    mesh->setSubMeshCount(2);
    // Seen from above, 0, 3, 2 runs up the left edge and then right along the far edge, which is
    // clockwise and therefore the visible side. Indices count through the whole vertex list, so
    // the second square starts at 4.
    mesh->SetTriangles({0, 3, 2, 0, 2, 1}, 0);
    mesh->SetTriangles({4, 7, 6, 4, 6, 5}, 1);
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    auto red = std::make_shared<Material>("red", "Unlit/Color");
    red->setColor(Color::red);
    auto green = std::make_shared<Material>("green", "Unlit/Color");
    green->setColor(Color::green);
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterials({red, green});
    Frames(1);
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::red);
    EXPECT_EQ(At(Vector3(2, 0, 0)), Color::green);

    auto glass = std::make_shared<Material>("glass", "Unlit/Color");
    // At alpha 0.5 over the green square, green becomes 1 x (1 - 0.5) = 0.5 and blue 1 x 0.5 =
    // 0.5. The left square must stay pure red, which shows that the glass is not drawn over the
    // whole mesh.
    glass->setColor(Color(0, 0, 1, 0.5f));
    glass->renderQueue = 3000;
    r->setSharedMaterials({red, green, glass});
    Frames(1);
    Color over = At(Vector3(2, 0, 0));
    EXPECT_NEAR(over.g, 0.5f, 0.02f) << "a material past the last submesh draws the last one again, blended";
    EXPECT_NEAR(over.b, 0.5f, 0.02f);
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::red);
}

TEST_F(FrameContentsTest, SpriteShowsItsPartOfTheTextureAtItsSizeInItsTint) {
    auto picture = std::make_shared<Texture2D>(2, 1);
    // Point filtering keeps the red texel from bleeding into the green half at their shared
    // border.
    picture->filterMode = FilterMode::Point;
    picture->SetPixels({Color::red, Color::green});
    picture->Apply();
    auto sprite = std::make_shared<Sprite>("right half", Vector2(200, 200), picture);
    // The rectangle is in fractions of the texture: x from 0.5 to 1 selects the green texel of the
    // two.
    sprite->textureRect = Rect(0.5f, 0, 0.5f, 1);
    SceneObject* go = SceneObject::Create("sprite");
    go->transform()->setRotation(Quaternion::Euler(90, 0, 0));  // its picture faces the camera above
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    // Half alpha over the black background gives a green of 0.5. The sprite spans -1 to 1 on both
    // axes, so 0.9 is inside and 1.2 is outside.
    r->color = Color(1, 1, 1, 0.5f);
    Frames(1);
    EXPECT_NEAR(At(Vector3(0.9f, 0, 0.9f)).g, 0.5f, 0.02f) << "two units wide: 200 pixels at 100 a unit, half seen";
    EXPECT_EQ(At(Vector3(1.2f, 0, 0)), Color::black) << "outside its size";
    EXPECT_EQ(At(Vector3(0, 0, 0)).r, 0.0f) << "the left half of the texture is not its picture";
}

TEST_F(FrameContentsTest, TrailFollowsItsObjectForItsTimeFromStartToEndWidth) {
    SceneObject* go = SceneObject::Create("comet");
    go->transform()->setPosition(Vector3(-4, 0, 0));
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.2f;
    trail->startColor = Color::yellow;
    trail->endColor = Color::yellow;
    // The object moves 0.8 units every 0.1 seconds, or 8 units a second, and ends at x = 3.2.
    for (int i = 0; i < 10; ++i) {
        go->transform()->setPosition(Vector3(-4 + 0.8f * i, 0, 0));
        Frames(1, 0.1f);
    }
    // The trail at x = 2 is about 0.15 seconds old, so its width is near 1 - 0.8 x 0.15 = 0.88 and
    // its half width of 0.44 covers z = 0.4. At x = -2 it is about 0.65 seconds old and 0.48 wide,
    // and a half width of 0.24 misses the same offset.
    EXPECT_EQ(At(Vector3(2, 0, 0.4f)), Color::yellow) << "wide near the object";
    EXPECT_EQ(At(Vector3(-2, 0, 0.4f)), Color::black) << "narrow at its old end";
    EXPECT_EQ(At(Vector3(-2, 0, 0)), Color::yellow);
    EXPECT_EQ(At(Vector3(-3.8f, 0, 0)), Color::black) << "older than its time";

    trail->Clear();
    // Clear drops the points already laid; turning emission off keeps the next frame from laying
    // new ones.
    trail->emitting = false;
    Frames(1, 0.1f);
    EXPECT_EQ(At(Vector3(2, 0, 0)), Color::black) << "cleared";
}

TEST_F(FrameContentsTest, ParticlesAreBornAtTheirRateWithTheirColourAndSizeAndLiveTheirLifetime) {
    SceneObject* go = SceneObject::Create("sparks");
    // The system plays on awake, so the object stays inactive until every setting is in place.
    // Otherwise it could start with default values.
    go->SetActive(false);
    go->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // emitting along +x
    auto* sparks = go->AddComponent<ParticleSystem>();
    sparks->rateOverTime = 20;
    sparks->startLifetime = 0.5f;
    sparks->startSpeed = 4;
    sparks->spreadAngle = 0;
    sparks->startSize = 0.8f;
    sparks->startColor = Color::cyan;
    go->SetActive(true);
    // A rate of 20 over steps of 0.05 seconds gives one particle a frame, so ten frames give ten
    // particles, with none yet past its lifetime.
    Frames(10, 0.05f);
    EXPECT_EQ(sparks->particleCount(), 10) << "20 a second, each living half a second";
    for (const auto& p : sparks->particles()) {
        EXPECT_EQ(p.size, 0.8f);
        EXPECT_EQ(p.color, Color::cyan);
        EXPECT_NEAR(p.position.x, 4 * p.age, 1e-4f) << "along the object's forward axis at their speed";
    }
    // At speed 4 a particle reaches x = 0.2 at an age of 0.05 seconds, so this spot shows the
    // youngest ones.
    Color near = At(Vector3(0.2f, 0, 0));
    EXPECT_GT(near.g, 0.3f) << "young particles glow in their colour";
    EXPECT_GT(near.b, 0.3f);
    EXPECT_EQ(near.r, 0.0f);
    EXPECT_EQ(At(Vector3(0, 0, 2)), Color::black) << "none off their path";

    sparks->Stop();
    // Stop ends emission but leaves living particles alone. Eleven frames are 0.55 seconds, one
    // step more than the 0.5 second lifetime of the last one born.
    Frames(11, 0.05f);
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_EQ(At(Vector3(0.2f, 0, 0)), Color::black);
}

TEST_F(FrameContentsTest, LensFlareGlowsByItsBrightnessUnlessSomethingStandsBeforeIt) {
    SceneObject* go = SceneObject::Create("flare");
    go->transform()->setPosition(Vector3(-2, 0, 0));
    auto* flare = go->AddComponent<LensFlare>();
    flare->color = Color::white;
    flare->brightness = 2;  // a radius of 4 % of the view: 0.4 units of its 10
    Frames(1);
    EXPECT_GT(Brightness(At(Vector3(-2, 0, 0))), 0.3f);
    EXPECT_GT(Brightness(At(Vector3(-2, 0, 0.3f))), 0.0f);
    EXPECT_EQ(At(Vector3(-2, 0, 0.8f)), Color::black) << "beyond its radius";
    // If the radius grows in proportion, brightness 6 gives 12 % of the view, or 1.2 units, which
    // takes in the point at 0.8 that was black before.
    flare->brightness = 6;
    Frames(1);
    EXPECT_GT(Brightness(At(Vector3(-2, 0, 0.8f))), 0.0f) << "brighter is larger";

    SceneObject* lid = SceneObject::Create("lid");
    // At height 3 the lid lies between the camera at 10 and the flare at 0, covering x from -2.5
    // to -1.5.
    lid->transform()->setPosition(Vector3(-2, 3, 0));
    lid->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(1, 0.1f, 1)));
    auto dark = std::make_shared<Material>("dark", "Unlit/Color");
    // A dark grey leaves room for added light: if the flare still glowed through, red would rise
    // above 0.2.
    dark->setColor(Color(0.2f, 0.2f, 0.2f, 1));
    lid->AddComponent<MeshRenderer>()->setSharedMaterial(dark);
    Frames(1);
    EXPECT_NEAR(At(Vector3(-2, 0, 0)).r, 0.2f, 0.01f) << "hidden behind the lid";
}

}  // namespace
