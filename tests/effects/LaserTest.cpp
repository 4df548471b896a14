/*
 * Runs the laser beam and its rotator in small scenes and checks the line, flares, lights, sparks
 * and burn marks they leave after a frame. In LaserBurnTest, Beam() builds an inactive laser, the
 * test changes its fields and adds walls or a camera, and Start() activates it and runs the first
 * frame. Beam() must come first, because it fills the pointers that the other laser helpers read.
 * Tests that go through several cases reset the runtime between them, so that one case's laser and
 * walls are gone before the next is built.
 */
#include <gtest/gtest.h>

#include "effects/LaserBRotate_C.h"
#include "effects/EffectShaders.h"
#include "effects/LaserBurn_C.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/game/GameTest.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {

class LaserTest : public GameTest {};

TEST_F(LaserTest, RotatorTurnsAboutItsOwnAxes) {
    SceneObject* go = SceneObject::Create("Start");
    go->transform()->setEulerAngles(Vector3(0, 0, 90));
    auto* r = go->AddComponent<LaserBRotate_C>();
    r->speedy = 90.0f;
    // Fifty frames of 0.02 s make one second, so a speedy of 90 degrees per second gives a quarter
    // turn.
    Frames(50, 0.02f);
    // A quarter turn about the local up axis, which the 90-degree roll has laid along world -x.
    EXPECT_LT(Vector3::Distance(go->transform()->up(), Vector3(-1, 0, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(go->transform()->forward(), Vector3(0, 1, 0)), 1e-3f)
        << "forward took the place of right";
}

class LaserBurnTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The pointer is scripted by one of these tests, so input is cleared to keep its position
        // from reaching the next one.
        Input::Reset();
    }
    /// A beam along the start point's x axis from the origin, hitting the default layer, with both flares,
    /// sparks and a burn-mark template; the camera is added by the tests that need one.
    LaserBurn_C* Beam() {
        SceneObject* go = SceneObject::Create("Laser");
        // Inactive before the component is added, so that its set-up waits for Start() and sees
        // the fields a test has changed in between.
        go->SetActive(false);
        laser = go->AddComponent<LaserBurn_C>();
        // This is a bit mask and not a layer number: 1 has only bit 0 set.
        laser->Layer = 1;
        laser->SourceFlare = SceneObject::Create("SourceFlare")->AddComponent<LensFlare>();
        laser->EndFlare = SceneObject::Create("EndFlare")->AddComponent<LensFlare>();
        SceneObject* sparks = SceneObject::Create("Sparks");
        laser->HitSparks = sparks->AddComponent<ParticleSystem>();
        // The sparks must not start by themselves, since the tests take isPlaying() as the sign of
        // a hit.
        laser->HitSparks->playOnCreate = false;
        mark = Template("BurnMark");
        laser->BurnMarks = mark->transform();
        return laser;
    }
    // Activates the laser and runs one frame, so the checks that follow see the result of its
    // first update. A change made to the scene or the laser afterwards shows only after another
    // Frames call.
    void Start() {
        laser->sceneObject()->SetActive(true);
        Frames(1);
    }
    // The box is 1 thick along x, so its near face lies half a unit before its position: a wall at
    // x = 10.5 stops a beam from the origin at x = 10. Along y and z it is 10 wide.
    static SceneObject* Wall(Vector3 position, const char* tag = "Untagged") {
        SceneObject* wall = SceneObject::Create("Wall");
        wall->setTag(tag);
        wall->transform()->setPosition(position);
        wall->AddComponent<BoxCollider>()->setSize(Vector3(1, 10, 10));
        return wall;
    }
    // The tag matters here: it is by the tag that the laser finds its camera.
    static Camera* MainCamera(Vector3 position, Quaternion rotation) {
        SceneObject* go = SceneObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<Camera>();
    }
    Vector3 End() const { return laser->GetComponent<LineRenderer>()->GetPosition(1); }
    // Counts marks in the whole scene, whatever they are attached to. A copy's name begins with
    // the template's name, so the template has to be left out by its pointer, and IsAlive leaves
    // out objects already destroyed.
    int Marks() const {
        int n = 0;
        for (SceneObject* go : Runtime::allObjects())
            if (IsAlive(go) && go->name().starts_with("BurnMark") && go != mark) ++n;
        return n;
    }

    // Both pointers are null until Beam() has run, and each further call replaces them.
    LaserBurn_C* laser = nullptr;
    SceneObject* mark = nullptr;
};

TEST_F(LaserBurnTest, FirstFrameSetsUpTheLineAndReportsMissingParts) {
    SceneObject* go = SceneObject::Create("Bare");
    go->SetActive(false);
    auto* bare = go->AddComponent<LaserBurn_C>();
    // No axis letter, and the start point, flares, sparks and marks are left unset, so that one
    // first frame brings out each of the reports.
    bare->LaserDirection = "w";
    // Capturing has to begin before the activation, or messages from the set-up would be missed.
    LogCapture log;
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(bare->StartPoint.get(), go->transform());
    for (const char* line : {"No StartPoint assigned, This object transform will be used instead.",
                             "To use End Light, please assign an End Flare", "Laser Direction can only be X, Y or Z",
                             "No Spark particles assigned!", "No Burn Marks assigned!"})
        EXPECT_EQ(log.Count(line), 1) << line;
    EXPECT_EQ(log.Count("Main camera not tagged, please tag main camera"), 1);
    // The camera is looked for again in each frame, so two more frames take the count from 1 to 3.
    // This is also why a camera added after the start is still found.
    Frames(2);
    EXPECT_EQ(log.Count("Main camera not tagged, please tag main camera"), 3) << "every frame";
    auto* line = go->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->sharedMaterial()->shader, "LaserAdvanced");
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(bare->LaserDirection, "w") << "left as it is";
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), Vector3(0, 0, 20)), 1e-4f) << "forward, LaserDist long";
    Light* light = go->GetComponent<Light>();
    ASSERT_NE(light, nullptr) << "the source light sits on the start point";
    EXPECT_EQ(light->intensity, 1.5f);
    EXPECT_EQ(light->range, 0.5f);
}

TEST_F(LaserBurnTest, AxisLettersChooseTheStartPointsAxis) {
    // A small axis letter is stored back as a capital. Text that is no axis letter stays as it is,
    // and the beam then runs along z, as for "Z".
    struct Case {
        const char* letter;
        const char* stored;
        Vector3 end;
    };
    for (Case c : {Case{"x", "X", {20, 0, 0}}, Case{"y", "Y", {0, 20, 0}}, Case{"Z", "Z", {0, 0, 20}},
                   Case{"z", "Z", {0, 0, 20}}, Case{"forward", "forward", {0, 0, 20}}}) {
        SCOPED_TRACE(c.letter);
        // Without the reset, the laser of the case before would still be active in the scene.
        Runtime::Reset();
        Beam()->LaserDirection = c.letter;
        Start();
        EXPECT_EQ(laser->LaserDirection, c.stored);
        EXPECT_LT(Vector3::Distance(End(), c.end), 1e-4f);
        EXPECT_FALSE(laser->EndFlare->enabled()) << "nothing in range";
        EXPECT_FALSE(laser->HitSparks->isPlaying());
    }
}

TEST_F(LaserBurnTest, HitShowsEndFlareSparksAndBurnMark) {
    Beam();
    SceneObject* wall = Wall(Vector3(10.5f, 0, 0));
    Start();
    EXPECT_LT(Vector3::Distance(End(), Vector3(10, 0, 0)), 1e-4f);
    EXPECT_TRUE(laser->EndFlare->enabled());
    // The parts stand back from the hit at x = 10 by different amounts: the flare and the mark by
    // 0.1, to 9.9, and the sparks by 0.04, to 9.96.
    EXPECT_LT(Vector3::Distance(laser->EndFlare->transform()->position(), Vector3(9.9f, 0, 0)), 1e-4f);
    EXPECT_TRUE(laser->HitSparks->isPlaying());
    EXPECT_LT(Vector3::Distance(laser->HitSparks->transform()->position(), Vector3(9.96f, 0, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(laser->HitSparks->transform()->forward(), Vector3(-1, 0, 0)), 1e-4f);
    // The mark is made a child of the object that was hit, so it moves along with it.
    ASSERT_EQ(wall->transform()->childCount(), 1);
    Transform* burn = wall->transform()->GetChild(0);
    EXPECT_LT(Vector3::Distance(burn->position(), Vector3(9.9f, 0, 0)), 1e-4f);
    // The mark's up axis, like the sparks' forward axis, points out of the wall's face, back
    // towards the laser.
    EXPECT_LT(Vector3::Distance(burn->up(), Vector3(-1, 0, 0)), 1e-4f);
    Frames(2);
    EXPECT_EQ(wall->transform()->childCount(), 3) << "a mark every frame of the hit";
    Material& beam = laser->GetComponent<LineRenderer>()->material();
    EXPECT_EQ(beam.color(), laser->LaserColor);
    EXPECT_NEAR(beam.GetTextureScale("_Mask").x, 1.25f, 1e-5f) << "10 units over 8 per repeat";
    EXPECT_NEAR(beam.GetTextureScale("_Mask").y, 0.1f, 1e-6f);
    // The mask scrolls by 0.1 per second, backwards in x and forwards in y. The offset is compared
    // with the total time, so it does not depend on how many frames made up that time.
    EXPECT_NEAR(beam.GetTextureOffset("_Mask").x, -0.1f * Time::time(), 1e-6f);
    EXPECT_NEAR(beam.GetTextureOffset("_Mask").y, 0.1f * Time::time(), 1e-6f);
}

TEST_F(LaserBurnTest, SparksTakeTheLaserColourOnlyWhenAskedAndTheBeamCastsNoShadow) {
    for (bool useColour : {false, true}) {
        Beam();
        laser->SparkUseLaserColor = useColour;
        laser->LaserColor = Color(0.2f, 0.9f, 0.3f, 0.5f);
        Wall(Vector3(10.5f, 0, 0));
        Start();
        // When not asked to take the laser's colour, the sparks keep the white they had.
        EXPECT_EQ(laser->HitSparks->startColor, useColour ? laser->LaserColor : Color::white);
        auto* line = laser->GetComponent<LineRenderer>();
        EXPECT_FALSE(line->castShadows);
        EXPECT_FALSE(line->receiveShadows);
        engine::Runtime::Reset();
    }
}

TEST_F(LaserBurnTest, BeamShowsInItsColourItsSparksAreBornInItAndTheBeamLeavesNoShadow) {
    Beam();
    laser->SparkUseLaserColor = true;
    laser->LaserColor = Color(0.2f, 0.9f, 0.3f, 0.5f);
    // One unit wide, so that the pixel read at the middle of the beam lies well inside it.
    laser->StartWidth = laser->EndWidth = 1.0f;
    Wall(Vector3(10.5f, 0, 0));
    // Seen from above; the shadow camera above too, over a floor below the beam that shows shadows.
    auto image = std::make_shared<RenderTexture>(64, 32, 24);
    // With a half height of 4 over 32 rows, a unit takes 4 pixels; the picture spans x from -2 to
    // 14 and z from -4 to 4. The beam is thus about 4 pixels across, and the point read beside it
    // at z = 3 is still in the picture.
    Camera* eye = MainCamera(Vector3(6, 10, 0), Quaternion::Euler(90, 0, 0));
    eye->orthographic = true;
    eye->orthographicSize = 4;
    eye->clearFlags = CameraClearFlags::SolidColor;
    eye->backgroundColor = Color::black;
    eye->setTargetTexture(image);
    SceneObject* light = SceneObject::Create("light");
    light->transform()->SetPositionAndRotation(Vector3(5, 20, 0), Quaternion::Euler(90, 0, 0));
    auto* shadowCam = light->AddComponent<Camera>();
    shadowCam->orthographic = true;
    shadowCam->orthographicSize = 4;
    shadowCam->depth = -1;
    shadowCam->clearFlags = CameraClearFlags::SolidColor;
    // White is what remains where no caster is drawn, so a black pixel means a shadow.
    shadowCam->backgroundColor = Color::white;
    shadowCam->SetReplacementShader(Shader::Find(EffectShaders::ShadowCaster), "RenderType");
    auto shadow = std::make_shared<RenderTexture>(32, 32, 16);
    shadowCam->setTargetTexture(shadow);
    // The box is the control: without its black pixel, a white one under the beam could also mean
    // that the shadow camera drew nothing. At z = 2 it lies clear of the beam, which ends at 0.5.
    SceneObject* box = SceneObject::Create("box");
    box->transform()->setPosition(Vector3(3, 0, 2));
    box->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube());
    box->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>("box"));
    Start();
    Frames(5);
    Color beam = PixelAt(*image, *eye, Vector3(5, 0, 0));
    EXPECT_GT(beam.g, 0.3f) << "the beam glows green over the black";
    EXPECT_GT(beam.g, beam.r + 0.1f);
    EXPECT_GT(beam.g, beam.b + 0.1f);
    EXPECT_EQ(PixelAt(*image, *eye, Vector3(5, 0, 3)), Color::black) << "beside it";
    // Asserted first, because the loop below would pass without checking anything if there were no
    // sparks.
    ASSERT_GT(laser->HitSparks->particleCount(), 0);
    for (const auto& spark : laser->HitSparks->particles()) EXPECT_EQ(spark.color, laser->LaserColor);
    EXPECT_EQ(PixelAt(*shadow, *shadowCam, Vector3(5, 0, 0)), Color::white) << "the beam casts no shadow";
    EXPECT_EQ(PixelAt(*shadow, *shadowCam, Vector3(3, 0, 2)), Color::black) << "a box beside it does";
}

TEST_F(LaserBurnTest, ReflectiveSurfacesGetNoSparksOrMarks) {
    Beam();
    SceneObject* mirror = Wall(Vector3(5.5f, 0, 0), "reflective");
    Start();
    // The beam does end on the mirror, so the end flare shows; the tag holds back only the sparks
    // and the marks.
    EXPECT_TRUE(laser->EndFlare->enabled());
    EXPECT_FALSE(laser->HitSparks->isPlaying());
    EXPECT_EQ(mirror->transform()->childCount(), 0);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(LaserBurnTest, SourceFlareGlaresOnlyWhenTheBeamFacesANearCamera) {
    struct Case {
        float cameraDistance;
        float target, factor;
    };
    // In one frame the brightness moves from 1 by a fraction of the way to its target. At distance
    // 10 that is 1 + 19 * 0.001 = 1.019, and at 25 it is 1 - 0.9 * 0.05 = 0.955. The angle is the
    // same in both cases, so the distance alone decides.
    for (Case c : {Case{10, 20.0f, 0.001f}, Case{25, 0.1f, 0.05f}}) {
        SCOPED_TRACE(c.cameraDistance);
        Runtime::Reset();
        Beam()->LaserDirection = "Z";
        // 170 degrees between the beam and the camera's view.
        MainCamera(Vector3(0, c.cameraDistance, 0), Quaternion::Euler(0, 170, 0));
        laser->SourceFlare->brightness = 1.0f;
        Start();
        EXPECT_NEAR(laser->SourceFlare->brightness, 1.0f + (c.target - 1.0f) * c.factor, 1e-5f);
    }
}

TEST_F(LaserBurnTest, EndFlareFadesWithTheCameraDistanceOfLastFramesEnd) {
    Beam();
    MainCamera(Vector3(-1, 0, 0), Quaternion::identity);
    laser->EndFlare->brightness = 1.0f;
    Start();
    // The flare goes a tenth of the way to its target each frame. One unit from the camera the
    // target is 5, which gives 1.4; at 21 units it is 0, which gives 1.4 * 0.9 = 1.26. The end
    // used is the one stored by the frame before, so the long distance counts only from the second
    // frame.
    EXPECT_NEAR(laser->EndFlare->brightness, 1.0f + 4.0f * 0.1f, 1e-5f) << "the first frame's end is the origin";
    float b = laser->EndFlare->brightness;
    Frames(1);
    EXPECT_NEAR(laser->EndFlare->brightness, b * 0.9f, 1e-5f) << "then the end lies 21 units away";
}

TEST_F(LaserBurnTest, SwitchingOffHidesEverythingAndTheHitBringsTheEndBack) {
    Beam();
    Wall(Vector3(10.5f, 0, 0));
    Start();
    laser->LaserOn = false;
    // The switch is read during the update, so a frame must pass before the parts follow it.
    Frames(1);
    auto* line = laser->GetComponent<LineRenderer>();
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(laser->SourceFlare->enabled());
    EXPECT_FALSE(laser->EndFlare->enabled());
    EXPECT_FALSE(laser->HitSparks->isPlaying());
    EXPECT_FALSE(laser->GetComponent<Light>()->enabled());
    EXPECT_FALSE(laser->EndFlare->GetComponent<Light>()->enabled());
    // The wall is still in place, so the frame that brings the beam back also finds a hit. With
    // nothing in range the end flare would stay off.
    laser->LaserOn = true;
    Frames(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(laser->EndFlare->enabled());
    EXPECT_TRUE(laser->EndFlare->GetComponent<Light>()->enabled());
    EXPECT_TRUE(laser->SourceFlare->enabled()) << "the source flare comes back with the beam";
    EXPECT_TRUE(laser->GetComponent<Light>()->enabled());
}

TEST_F(LaserBurnTest, PointerAimedBeamWithoutCameraKeepsItsLastEnd) {
    Beam()->UseMousePos = true;
    Start();
    EXPECT_EQ(End(), Vector3::zero) << "no ray was cast";
    Camera* cam = MainCamera(Vector3(0, 0, -10), Quaternion::identity);
    // This wall is met along z, where it is 10 deep, so at 5.5 its near face lies at 0.5.
    Wall(Vector3(0, 0, 5.5f));
    // The pointer is put where the camera sees a point straight ahead of it, so the aimed ray runs
    // along the z axis into the wall.
    Vector3 centre = cam->WorldToScreenPoint(Vector3(0, 0, 5));
    ScriptedInput::SetMousePosition(Vector2(centre.x, centre.y));
    Frames(1);
    EXPECT_LT(Vector3::Distance(End(), Vector3(0, 0, 0.5f)), 1e-3f) << "the wall's near face";
}

TEST_F(LaserBurnTest, FlatBeamHitsTwoDimensionalColliders) {
    Beam()->Use2D = true;
    SceneObject* wall = SceneObject::Create("Wall2D");
    wall->transform()->setPosition(Vector3(6, 0, 0));
    wall->AddComponent<BoxCollider2D>()->size = Vector2(2, 2);
    Start();
    EXPECT_LT(Vector3::Distance(End(), Vector3(5, 0, 0)), 1e-4f);
    EXPECT_TRUE(laser->HitSparks->isPlaying());
    // The flat case has its own offsets: the sparks stand back 0.1 from the hit at x = 5, and the
    // mark lies on the hit itself.
    EXPECT_LT(Vector3::Distance(laser->HitSparks->transform()->position(), Vector3(4.9f, 0, 0)), 1e-4f);
    ASSERT_EQ(wall->transform()->childCount(), 1);
    Transform* burn = wall->transform()->GetChild(0);
    EXPECT_LT(Vector3::Distance(burn->position(), Vector3(5, 0, 0)), 1e-4f);
    EXPECT_LT(Quaternion::Angle(burn->rotation(), Quaternion::Euler(0, 90, 90)), 0.01f);
    // It is the template that is read here, not the copy on the wall: the flat case sets the
    // template's own scale to a half.
    EXPECT_EQ(mark->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    // Destroyed at once, so that the wall is already gone when the next frame casts its ray.
    Object::DestroyImmediate(wall);
    Frames(1);
    EXPECT_LT(Vector3::Distance(End(), Vector3(20, 0, 0)), 1e-4f) << "a miss ends LaserDist along the axis";
    EXPECT_FALSE(laser->EndFlare->enabled());
    EXPECT_FALSE(laser->HitSparks->isPlaying());
}

}  // namespace
