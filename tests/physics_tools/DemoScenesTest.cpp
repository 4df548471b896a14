/*
 * Loads the physics demo scenes by name, plays them with scripted keys, and checks what they
 * spawn, how they move and whether they settle. DemoTest registers the scenes and supplies the
 * shared path: Load, then Step or Press, then a look at the scene's bodies and child names.
 * BuggyTest builds on it by loading the buggy and letting it settle before each test. Many
 * expected values follow from the demos' own rules for counters, masses and forces, so a change to
 * a demo's constants has to be carried over here.
 */
#include <algorithm>
#include <cmath>

#include "ToolsFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/GUI.h"
#include "physics/dynamics/GVBall.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVHinge2.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/Buggy1.h"
#include "physics/tools/PhysicsDemoScenes.h"
#include "physics/tools/demo_basket.h"
#include "physics/tools/demo_boxstack.h"
#include "physics/tools/demo_chain.h"
#include "physics/tools/demo_friction.h"

using engine::SceneObject;
using engine::KeyCode;
using engine::Object;
using engine::ScriptedInput;
using engine::Vector3;
using namespace GV;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class DemoTest : public ToolsTest {
protected:
    // The scenes must be registered before Load can look up their build index.
    void SetUp() override {
        ToolsTest::SetUp();
        RegisterPhysicsDemoScenes();
    }
    // A failed ASSERT_GE returns from this function only, not from the test that called it. It
    // also requires the return type to stay void.
    void Load(const char* name) {
        const int index = engine::SceneManager::BuildIndexOf(name);
        ASSERT_GE(index, kFirstPhysicsDemoScene) << name;
        engine::SceneManager::LoadSceneNow(index);
    }
    /// One press of `key`, with Shift held when asked, over one frame.
    void Press(KeyCode key, bool shift = false) {
        // Shift goes down before the key and comes up after it, so the frame that sees the key
        // sees Shift as well.
        if (shift) ScriptedInput::PressKey(KeyCode::LeftShift);
        ScriptedInput::PressKey(key);
        Step();
        ScriptedInput::ReleaseKey(key);
        if (shift) ScriptedInput::ReleaseKey(KeyCode::LeftShift);
    }
    // Keeps the order of the children, which lets tests compare both the names and the order of
    // spawning.
    static std::vector<std::string> ChildNames(engine::Transform* t) {
        std::vector<std::string> names;
        for (engine::Transform* child : t->children()) names.push_back(child->sceneObject()->name());
        return names;
    }
    static std::vector<GVRigidbody*> Bodies() { return Object::FindAll<GVRigidbody>(); }
    static float FastestBody() {
        float fastest = 0;
        for (GVRigidbody* b : Bodies()) fastest = std::max(fastest, b->velocities.current.linear.magnitude());
        return fastest;
    }
    // Passes when the scene has no bodies, so a test that needs some must also check their number.
    static void ExpectAllFinite() {
        for (GVRigidbody* b : Bodies()) {
            EXPECT_TRUE(Finite(b->transform()->position())) << b->sceneObject()->name();
            EXPECT_TRUE(Finite(b->velocities.current.angular)) << b->sceneObject()->name();
        }
    }
};

TEST_F(DemoTest, EveryDemoDrawsItsHelpBar) {
    const std::pair<const char*, const char*> cases[] = {
        {"basket", "S or Space for sphere, B for box, SHIFT + (S or Space) for Physx sphere, SHIFT + B for Physx box"},
        {"boxstack",
         "B for box, S for sphere, C for capsule, X for compound object, SHIFT + B for Physx box, SHIFT + S for Physx "
         "sphere, SHIFT + X for Physx compound object"},
        {"friction", "Horizontally: force, vertically: mass"},
        {"buggy", "Arrows to control buggy, Tab to switch between cameras, Space to reset buggy"},
    };
    for (const auto& [demo, text] : cases) {
        Load(demo);
        Step();
        EXPECT_TRUE(engine::GUI::Shows(text)) << demo;
        // Shows has already proved that the text is there; the loop finds that label again to
        // check its place, 25 pixels high from y = 1055 down to the bottom edge.
        for (const auto& label : engine::GUI::labels()) {
            if (label.text == text) {
                EXPECT_EQ(engine::Rect(0, 1080 - 25, 1920, 25), label.position) << demo;
            }
        }
    }
}

TEST_F(DemoTest, TheHelpBarIsADarkBoxAcrossTheBottomWithItsTextInIt) {
    // Set before the scene is drawn, because the pixels are read back from the kept screen image
    // afterwards.
    engine::ScreenCapture::keepScreenImage = true;
    Load("friction");
    Step();
    // Texel counts rows from the bottom while the test counts from the top, hence 1079 - yFromTop.
    // Row 1060 therefore lies inside the bar, which begins at 1055, and row 1045 lies just above
    // it.
    auto pixel = [](int x, int yFromTop) { return engine::Graphics::screen().Texel(x, 1079 - yFromTop); };
    auto brightness = [](engine::Color c) { return (c.r + c.g + c.b) / 3; };
    for (int x : {4, 960 - 300, 1915}) {
        EXPECT_LT(brightness(pixel(x, 1060)), brightness(pixel(x, 1045)) - 0.1f) << "the box darkens the view " << x;
        EXPECT_LT(brightness(pixel(x, 1060)), 0.35f) << x;
    }
    int text = 0;
    for (int x = 0; x < 1920; ++x)
        for (int y = 1058; y < 1077; ++y) text += brightness(pixel(x, y)) > 0.7f;
    EXPECT_GT(text, 100) << "light text in the box";
    int outside = 0;
    // A row above the bar must have no bright pixels, which shows that those counted inside it
    // come from the text and not from the scene.
    for (int x = 0; x < 1920; ++x) outside += brightness(pixel(x, 1040)) > 0.7f;
    EXPECT_EQ(outside, 0);
}

TEST_F(DemoTest, BasketNamesAndCountsItsSpawnsAndDeleteEmptiesIt) {
    Load("basket");
    Step();
    auto* basket = Object::FindFirst<demo_basket>();
    EXPECT_EQ(std::vector<std::string>{"Sphere 0"}, ChildNames(basket->transform())) << "one sphere at the start";
    for (int i = 0; i < 3; ++i) Press(KeyCode::B, true);
    Press(KeyCode::S, true);
    Press(KeyCode::Space);
    Press(KeyCode::B);
    // Physx boxes take their number from numPhysxBodies, but the Physx sphere takes its number
    // from numBodies, which is 1 after the first sphere, although it is counted in numPhysxBodies.
    // The last sphere and box then use numBodies at 1 and 2, and the totals come to 4 and 3.
    EXPECT_EQ((std::vector<std::string>{"Sphere 0", "PhysxBox 0", "PhysxBox 1", "PhysxBox 2", "PhysxSphere 1",
                                        "Sphere 1", "Box 2"}),
              ChildNames(basket->transform()));
    EXPECT_EQ(4, basket->numPhysxBodies);
    EXPECT_EQ(3, basket->numBodies);
    // Child 6 is the box spawned last. It may already have fallen for a frame, so its place is
    // compared with some slack while its size must be exact.
    const Vector3 drop(0, 7.15f, 3.4f);
    EXPECT_EQ(Vector3(0.28f, 0.28f, 0.28f), basket->transform()->GetChild(6)->localScale());
    EXPECT_TRUE((basket->transform()->GetChild(6)->position() - drop).magnitude() < 0.1f);
    Press(KeyCode::Delete);
    Step();
    EXPECT_TRUE(ChildNames(basket->transform()).empty());
    EXPECT_EQ(0, basket->numBodies);
    EXPECT_EQ(0, basket->numPhysxBodies);
}

// Everything drops from one point, so 30 frames between the spawns give each body time to clear
// it. The engine's five bodies are the starting sphere and the four from the keys; the two spawned
// with Shift are built-in bodies and are checked separately.
TEST_F(DemoTest, BasketCatchesWhatFallsAndItComesToRest) {
    Load("basket");
    Step(30);  // the first sphere falls out of the way
    for (KeyCode key : {KeyCode::S, KeyCode::B, KeyCode::S, KeyCode::B}) {
        Press(key);
        Step(30);
    }
    Press(KeyCode::B, true);
    Press(KeyCode::S, true);
    Step(1200);
    ExpectAllFinite();
    EXPECT_EQ(5u, Bodies().size());
    for (GVRigidbody* b : Bodies()) {
        const Vector3 p = b->transform()->position();
        EXPECT_LT(std::fabs(p.x), 3.8f) << b->sceneObject()->name() << " stays inside the walls";
        EXPECT_LT(std::fabs(p.z), 3.8f) << b->sceneObject()->name();
        // On the floor, or on what landed there before: everything drops from one point.
        EXPECT_GT(p.y, 0.1f) << b->sceneObject()->name() << " rests on the floor";
        EXPECT_LT(p.y, 1.5f) << b->sceneObject()->name();
    }
    EXPECT_LT(FastestBody(), 0.05f);
    for (auto* b : Object::FindAll<engine::Rigidbody>()) {
        // Kinematic bodies are not moved by gravity, so they say nothing about landing.
        if (!b->isKinematic()) {
            EXPECT_GT(b->position().y, 0.0f) << "the built-in bodies land in the basket too";
        }
    }
}

TEST_F(DemoTest, BoxStackNamesByOneCounterAndCountsByTheOther) {
    Load("boxstack");
    Step();
    auto* stack = Object::FindFirst<demo_boxstack>();
    Press(KeyCode::B);
    Press(KeyCode::C, true);
    Press(KeyCode::S, true);
    Press(KeyCode::X, true);
    Press(KeyCode::B, true);
    // Box 0 raises numBodies to 1. The four spawns made with Shift then raise only numPhysxBodies,
    // the capsule included. Capsule, sphere and compound are named by numBodies, which stays at 1,
    // while the Physx box is named by numPhysxBodies, which is 3 when its turn comes.
    EXPECT_EQ((std::vector<std::string>{"spawnPoint", "Box 0", "Capsule 1", "PhysxSphere 1", "PhysxCompound 1",
                                        "PhysxBox 3"}),
              ChildNames(stack->transform()));
    EXPECT_EQ(1, stack->numBodies);
    EXPECT_EQ(4, stack->numPhysxBodies);
    SceneObject* compound = stack->transform()->GetChild(4)->sceneObject();
    EXPECT_EQ((std::vector<std::string>{"PhysxSphere 1", "Capsule 1", "PhysxBox 1"}), ChildNames(compound->transform()));
    EXPECT_NE(nullptr, compound->GetComponent<engine::Rigidbody>());
    // Only the root may carry a rigid body; a part with one of its own would move separately from
    // the compound.
    for (engine::Transform* part : compound->transform()->children())
        EXPECT_EQ(nullptr, part->GetComponent<engine::Rigidbody>()) << part->sceneObject()->name();
    Press(KeyCode::Delete);
    Step();
    EXPECT_EQ(std::vector<std::string>{"spawnPoint"}, ChildNames(stack->transform()));
    EXPECT_EQ(0, stack->numBodies);
    EXPECT_EQ(0, stack->numPhysxBodies);
}

TEST_F(DemoTest, BoxStackSpawnsAreSizedAndPlacedWithinTheirRanges) {
    Load("boxstack");
    Step();
    auto* stack = Object::FindFirst<demo_boxstack>();
    for (int i = 0; i < 10; ++i) Press(KeyCode::B);
    // Child 0 is spawnPoint, so the ten boxes are children 1 to 10. The first has been falling for
    // the longest when they are measured, which is why the height allows some room downwards.
    for (int i = 1; i <= 10; ++i) {
        engine::Transform* box = stack->transform()->GetChild(i);
        const Vector3 p = box->position() - stack->spawnPoint->transform()->position();
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_GE(p.y, -0.2f) << "at most a few steps of fall below the spawn band";
        EXPECT_LE(std::fabs(p.z), 1.0f);
    }
}

// Sizes and places vary from spawn to spawn, so loading the scene must also restart the sequence
// they are drawn from. The positions are compared exactly, without a tolerance: a small difference
// in one contact would grow over 100 steps.
TEST_F(DemoTest, AKeySequenceGivesTheSamePileEveryTime) {
    auto pile = [&] {
        Load("boxstack");
        Step();
        for (KeyCode key : {KeyCode::B, KeyCode::S, KeyCode::C, KeyCode::W}) Press(key);
        Step(100);
        std::vector<Vector3> poses;
        for (GVRigidbody* b : Bodies()) poses.push_back(b->transform()->position());
        return poses;
    };
    const auto first = pile();
    const auto second = pile();
    ASSERT_EQ(4u, first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}

TEST_F(DemoTest, AnEngineCompoundIsOneBodyWhosePartsKeepTheirPlaces) {
    Load("boxstack");
    Step();
    Press(KeyCode::X);
    Step();
    auto* stack = Object::FindFirst<demo_boxstack>();
    SceneObject* compound = stack->transform()->GetChild(1)->sceneObject();
    ASSERT_EQ("Compound 0", compound->name());
    ASSERT_EQ(1u, Bodies().size()) << "the parts gave up their own bodies";
    EXPECT_EQ(compound->GetComponent<GVRigidbody>(), Bodies()[0]);
    // Measures the parts in the compound's own space, so that its fall and any tumbling cancel out
    // and only a shift of a part against the root remains.
    auto relative = [&] {
        std::vector<Vector3> r;
        engine::Transform* t = compound->transform();
        for (engine::Transform* part : t->children()) r.push_back(t->InverseTransformPoint(part->position()));
        return r;
    };
    const auto before = relative();
    const Vector3 start = compound->transform()->position();
    Step(150);
    EXPECT_GT((compound->transform()->position() - start).magnitude(), 0.5f) << "it fell";
    const auto after = relative();
    ASSERT_EQ(3u, after.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_LT((after[i] - before[i]).magnitude(), 1e-4f) << "part " << i;
    ExpectAllFinite();
}

// Five keys must give five bodies, the compound counting as one. The 20 frames after each press
// let a spawn drop away before the next appears.
TEST_F(DemoTest, EveryKindOfBoxStackSpawnSettlesOnTheGround) {
    Load("boxstack");
    Step();
    for (KeyCode key : {KeyCode::B, KeyCode::S, KeyCode::C, KeyCode::X, KeyCode::W}) {
        Press(key);
        Step(20);
    }
    Step(600);
    ExpectAllFinite();
    EXPECT_EQ(5u, Bodies().size());
    for (GVRigidbody* b : Bodies()) {
        EXPECT_GT(b->transform()->position().y, -1.5f) << b->sceneObject()->name() << " did not fall through";
        EXPECT_LT(b->velocities.current.linear.magnitude(), 0.05f) << b->sceneObject()->name();
    }
}

// Ten spheres are linked by nine joints, joint i being a child of sphere i. They must all point to
// the same mass record, so changing the mass of one sphere changes it for the whole chain.
TEST_F(DemoTest, TheChainHangsOnBallJointsAndIsShakenAtItsEnd) {
    Load("chain");
    Step();
    auto* chain = Object::FindFirst<demo_chain>();
    ASSERT_EQ(10u, chain->rigidBodies.size());
    for (int i = 0; i < 10; ++i) {
        GVRigidbody* body = chain->rigidBodies[i];
        ASSERT_NE(nullptr, body);
        EXPECT_EQ("Sphere " + std::to_string(i), body->sceneObject()->name());
        EXPECT_EQ(chain->rigidBodies[0]->mass, body->mass) << "one shared mass record";
        EXPECT_FALSE(body->massFromAttachedMassBehaviours);
    }
    EXPECT_FLOAT_EQ(1.0f, chain->rigidBodies[0]->mass->mass);
    for (int i = 0; i < 9; ++i) {
        engine::Transform* joint = chain->rigidBodies[i]->transform()->Find("ballJoint " + std::to_string(i));
        ASSERT_NE(nullptr, joint) << i;
        EXPECT_NE(nullptr, joint->GetComponent<GVBall>());
    }
    const float startAngle = chain->angle;
    Step(50);
    EXPECT_NEAR(startAngle + 50 * h, chain->angle, 1e-4f);
    // The world steps before the demo's own fixed step, so the last force waits in the accumulator.
    const float angle = chain->angle - h;
    // The force is computed before the angle advances, so it belongs to the angle one h earlier.
    // It is 1.5 * sin(angle) + 1 and swings between -0.5 and 2.5. The neighbour's accumulator is
    // zero, which shows that only the last sphere is pushed.
    EXPECT_NEAR(0.15f * 10 * std::sin(angle) + 1, chain->rigidBodies[9]->facc.y, 1e-4f);
    EXPECT_EQ(Vector3::zero, chain->rigidBodies[8]->facc);
    // Under the scene's gravity the end force lifts the last spheres and lets them fall: the chain swings.
    float lowest = 1e9f, highest = -1e9f;
    // Records the range of heights instead of a single position, since the end of the chain may be
    // anywhere in its swing when the loop stops.
    for (int i = 0; i < 400; ++i) {
        Step();
        const float y = chain->rigidBodies[9]->transform()->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 0.5f);
    ExpectAllFinite();
    // Each joint sits on both spheres' surfaces: neighbours may fold together but never part.
    for (int i = 0; i < 9; ++i) {
        const float link = (chain->rigidBodies[i + 1]->transform()->position() -
                            chain->rigidBodies[i]->transform()->position()).magnitude();
        EXPECT_LT(link, 2 * demo_chain::RADIUS + 0.01f) << "link " << i;
    }
    for (int i = 0; i < 10; ++i) EXPECT_GT(chain->rigidBodies[i]->transform()->position().y, 0.1f) << "on the ground";
}

TEST_F(DemoTest, FrictionCubesArePushedAlongXAndWeighMoreAlongZ) {
    Load("friction");
    auto* friction = Object::FindFirst<demo_friction>();
    EXPECT_EQ(Vector3(0, -0.5f, 0), GVEngine::Instance()->Gravity);
    Step();
    auto cube = [&](int i, int j) { return friction->body[i][j]->GetComponent<GVRigidbody>(); };
    EXPECT_EQ("body 3,7", friction->body[3][7]->name());
    // The mass is 0.2 * (j + 1), independent of i: j = 9 gives 2.0 and j = 0 gives 0.2.
    EXPECT_NEAR(2.0f, cube(0, 9)->mass->mass, 1e-5f);
    EXPECT_NEAR(0.2f, cube(9, 0)->mass->mass, 1e-5f);
    // With sleeping switched off, a cube that stays in place is being held by friction and not by
    // having been disabled.
    EXPECT_FALSE(cube(4, 4)->autoDisable.enabled);
    // Pushed once a frame after the step: the force grows with i only.
    for (auto [i, j] : {std::pair{0, 0}, {0, 9}, {9, 0}, {4, 7}})
        EXPECT_NEAR((i + 1) * 0.05f, cube(i, j)->facc.x, 1e-6f) << i << "," << j;
    const Vector3 light = cube(9, 0)->transform()->position(), heavy = cube(0, 9)->transform()->position();
    // Friction can hold 0.5 * mass * 0.5. For cube (9, 0) that is 0.05 against a push of 0.5; for
    // cube (0, 9) it is 0.5 against a push of 0.05.
    Step(100);
    ExpectAllFinite();
    // Pushed with 0.5 and weighing 0.2 the cube slides away; pushed with 0.05 and weighing 2 it holds.
    EXPECT_GT(cube(9, 0)->transform()->position().x - light.x, 0.5f);
    EXPECT_LT(std::fabs(cube(0, 9)->transform()->position().x - heavy.x), 0.01f);
    EXPECT_NEAR(0.025f, cube(0, 9)->transform()->position().y, 0.01f);
}

TEST_F(DemoTest, FrictionCubesSlideWherePushedHarderThanTheyWeigh) {
    // Cube (i, j) is held by mu m g = 0.5 (j + 1) 0.2 0.5 and pushed by (i + 1) 0.05: it slides exactly where i > j.
    Load("friction");
    auto* friction = Object::FindFirst<demo_friction>();
    Step();
    Vector3 start[10][10];
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) start[i][j] = friction->body[i][j]->transform()->position();
    // The slowest slider is cube (9, 8): pushed with 0.5 and held by 0.45, it has 0.05 left for a
    // mass of 1.8, an acceleration of about 0.028. It needs this many steps to move visibly.
    Step(150);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // On the diagonal the push equals the friction limit, for example 0.25 against 0.25 at
            // (4, 4), so rounding decides whether the cube moves and nothing can be expected of
            // it.
            if (i == j) continue;
            const float moved = friction->body[i][j]->transform()->position().x - start[i][j].x;
            if (i > j)
                EXPECT_GT(moved, 0.05f) << "body " << i << "," << j << " slides";
            else
                EXPECT_LT(std::fabs(moved), 0.005f) << "body " << i << "," << j << " holds";
        }
}

class BuggyTest : public DemoTest {
protected:
    // Belongs to the loaded scene, so it is valid only until another scene is loaded.
    Buggy1* buggy = nullptr;
    void SetUp() override {
        DemoTest::SetUp();
        Load("buggy");
        Step(100);  // settled on its springs
        buggy = Object::FindFirst<Buggy1>();
    }
};

TEST_F(BuggyTest, WithoutArrowsTheDrivenWheelsBrake) {
    // A target speed of zero with a small force limit makes the wheel motor act as a brake.
    for (auto& joint : buggy->drivingWheels) {
        EXPECT_EQ(0.0f, joint->limot1.vel);
        EXPECT_FLOAT_EQ(0.1f, joint->limot1.fmax);
    }
    // These are the usual formulas for a spring and damper, erp = h k / (h k + d) and cfm = 1 / (h
    // k + d), with k = 200 and d = 10. Both depend on the step length, so they have to be worked
    // out again when h changes.
    const float h2 = h * 200;
    for (GVHinge2* joint : Object::FindAll<GVHinge2>()) {
        EXPECT_FLOAT_EQ(h2 / (h2 + 10), joint->susp_erp);
        EXPECT_FLOAT_EQ(1 / (h2 + 10), joint->susp_cfm);
    }
    EXPECT_LT(buggy->chassis->velocities.current.linear.magnitude(), 0.01f) << "it stands still";
    ExpectAllFinite();
}

// The up arrow stays down for the whole test, so steering is checked on a moving buggy. The wheels
// may miss the 30 degrees by 3, because a motor turns them under load.
TEST_F(BuggyTest, UpDrivesItForwardAndLeftSteers) {
    const Vector3 start = buggy->chassis->transform()->position();
    ScriptedInput::PressKey(KeyCode::UpArrow);
    Step(2);
    for (auto& joint : buggy->drivingWheels) {
        EXPECT_FLOAT_EQ(-573.0f, joint->limot1.vel);
        EXPECT_FLOAT_EQ(1.0f, joint->limot1.fmax);
    }
    engine::Transform* view = engine::Camera::main()->transform();
    const Vector3 viewPoint = view->position();
    Step(100);
    EXPECT_GT((buggy->chassis->transform()->position() - start).magnitude(), 1.0f);
    EXPECT_EQ(viewPoint, view->position()) << "the arrows drive the buggy, not the camera";
    const Vector3 toBuggy = (buggy->chassis->transform()->position() - viewPoint).normalized();
    // A dot product of 0.999 allows the view to be about 2.5 degrees off the chassis.
    EXPECT_GT(Vector3::Dot(view->forward(), toBuggy), 0.999f) << "the camera follows it with its eyes";
    ScriptedInput::PressKey(KeyCode::LeftArrow);
    Step(30);
    for (auto& joint : buggy->steeringWheels) EXPECT_NEAR(30, joint->MeasureHinge2Angle(), 3);
    // Both arrows: back to straight ahead.
    ScriptedInput::PressKey(KeyCode::RightArrow);
    Step(30);
    for (auto& joint : buggy->steeringWheels) {
        EXPECT_NEAR(0, joint->MeasureHinge2Angle(), 2);
        EXPECT_EQ(-60, joint->limot0.lostop);
        EXPECT_EQ(60, joint->limot0.histop);
    }
    ExpectAllFinite();
}

TEST_F(BuggyTest, SpaceHoldsItOneUnitUpLevelAndAtRest) {
    buggy->chassis->transform()->setRotation(engine::Quaternion::Euler(20, 45, 10));
    ScriptedInput::PressKey(KeyCode::Space);
    // The checks run on every frame, because the key must hold the buggy in place for as long as
    // it is down and not just lift it once. Only the tilt is checked; the 45 degree yaw may
    // remain.
    for (int i = 0; i < 20; ++i) {
        Step();
        const engine::Transform* t = buggy->chassis->transform();
        EXPECT_FLOAT_EQ(1.0f, t->position().y);
        EXPECT_GT(Vector3::Dot(t->up(), Vector3::up), 0.9999f) << "level";
        EXPECT_EQ(Vector3::zero, buggy->chassis->velocities.current.linear);
    }
    ScriptedInput::ReleaseKey(KeyCode::Space);
    Step(100);
    EXPECT_LT(buggy->chassis->transform()->position().y, 0.5f) << "it drops back onto its wheels";
    ExpectAllFinite();
}

TEST_F(BuggyTest, TabCyclesTheViews) {
    // The loop uses 1 - expected as the index of the other camera, which works only with exactly
    // two.
    ASSERT_EQ(2u, buggy->cameras.size());
    EXPECT_TRUE(buggy->cameras[0]->enabled());
    EXPECT_FALSE(buggy->cameras[1]->enabled());
    for (int expected : {1, 0, 1}) {
        Press(KeyCode::Tab);
        EXPECT_EQ(expected, buggy->cameraId);
        EXPECT_TRUE(buggy->cameras[expected]->enabled());
        EXPECT_FALSE(buggy->cameras[1 - expected]->enabled());
    }
}

// Calls contactSetup directly on a contact made by hand, so only the normal and the wheel's
// rotation matter. The same contact is used twice, so the second call must also replace the zero
// left by the first.
TEST_F(BuggyTest, TheWheelsFirstFrictionDirectionFollowsTheirUpAxis) {
    GVContact contact;
    contact.contactGeom.normal = Vector3(0, 1, 0);
    GVCollider* wheel = buggy->drivingWheels[0]->body1->GetComponent<GVCollider>();
    wheel->transform()->setRotation(engine::Quaternion::Euler(0, 0, 0));
    buggy->contactSetup(wheel, &contact);
    EXPECT_EQ(Vector3::zero, contact.contactInfo.fdir1) << "up along the normal: no direction";
    // Tilted 30 degrees about x: the direction in the ground plane closest to the wheel's up.
    wheel->transform()->setRotation(engine::Quaternion::Euler(30, 0, 0));
    // Tilted by 30 degrees, the up axis is about (0, 0.87, 0.5). Dropping y leaves (0, 0, 0.5),
    // and normalising gives (0, 0, 1). In the upright case above nothing would remain to
    // normalise, so the direction stays zero.
    Vector3 level = wheel->transform()->up();
    level.y = 0;
    buggy->contactSetup(wheel, &contact);
    EXPECT_EQ(level.normalized(), contact.contactInfo.fdir1);
    EXPECT_NEAR(1, contact.contactInfo.fdir1.magnitude(), 1e-5f);
}

}  // namespace
