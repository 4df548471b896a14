/*
 * Exercises how a world keeps track of its colliders, bodies, joints, contacts and pools. Most
 * tests build a scene and run one frame so that pending objects get initialised. They then report
 * touches by hand, which creates collision records and contact links at once, and run another
 * frame to solve and clear them. Several tests depend on what happens between two frames, so
 * adding or moving a Frames call changes what they prove.
 */
#include <vector>

#include "WorldFixture.h"
#include "engine/core/LayerMask.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVProfiler.h"
#include "physics/dynamics/GVResetScale.h"

using engine::SceneObject;
using engine::LogCapture;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

TEST_F(WorldTest, ASecondWorldIsReportedAndIgnored) {
    auto* first = MakeWorld();
    LogCapture log;
    auto* second = MakeWorld();
    EXPECT_TRUE(log.Contains("Got a second instance of the class GV.GVEngine"));
    EXPECT_EQ(first, GVEngine::Instance());
    EXPECT_NE(first, second);
}

TEST_F(WorldTest, LayersMustCarryTheirNames) {
    {
        LogCapture log;
        MakeWorld();
        EXPECT_TRUE(log.Contains("Layer 8 is used by GVEngine and should be named Static"));
        EXPECT_TRUE(log.Contains("Layer 9 is used by GVEngine and should be named Dynamic"));
    }
    // The second half needs a fresh runtime, or its world would be a second instance.
    engine::Runtime::Reset();
    engine::LayerMask::SetLayerName(8, "Static");
    engine::LayerMask::SetLayerName(9, "Dynamic");
    LogCapture log;
    MakeWorld();
    // Layer names are shared state, so they are put back before later tests run.
    engine::LayerMask::ResetNames();
    EXPECT_FALSE(log.Contains("is used by GVEngine"));
}

TEST_F(WorldTest, AddingAWorldAddsItsCompanions) {
    auto* world = MakeWorld();
    ASSERT_NE(nullptr, world->GetComponent<GVSurfaceParameters>());
    EXPECT_EQ(world->GetComponent<GVSurfaceParameters>(), world->defaultSurfaceParameters.get());
    EXPECT_NE(nullptr, world->GetComponent<GVProfiler>());
}

TEST_F(WorldTest, SurfaceParametersLogTheirModeAtTheFirstFrame) {
    LogCapture log;
    auto* world = MakeWorld();
    // The mode is set after the component was added but before its first frame, so the logged
    // value shows that the message is written at the first frame and not on creation.
    world->GetComponent<GVSurfaceParameters>()->mode = GVSurfaceParameters::Rolling | GVSurfaceParameters::AxisDependant;
    Frames(1);
    EXPECT_TRUE(log.Contains("GVSurfaceParameters Start, Mode 00000401"));
}

TEST_F(WorldTest, NumIterationsWritesTheSolverSetting) {
    auto* world = MakeWorld();
    // The public field and the accessors must agree in both directions.
    world->numIterations = 10;
    EXPECT_EQ(10, world->NumIterations());
    world->setNumIterations(12);
    EXPECT_EQ(12, world->numIterations);
}

TEST_F(WorldTest, PairTableGrowsAtTheDocumentedIdsAndKeepsItsStamps) {
    auto* world = MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.4f, 0});
    Frames(1);
    ReportTouches(ground, {ball});
    ASSERT_EQ(1u, world->collisions.size());
    const int ids[] = {100, 150, 225, 337};
    const int sides[] = {150, 225, 337, 505};
    std::vector<TestBall*> extra;
    // The ground and the ball hold ids 0 and 1, so the next collider gets 2. The side grows by
    // half, rounded down: 150 to 225, 225 to 337 (from 337.5), 337 to 505 (from 505.5). From the
    // second entry on, the id that triggers growth equals the side before it, the first index that
    // no longer fits.
    for (int k = 0, next = 2; k < 4; ++k) {
        for (; next <= ids[k]; ++next) extra.push_back(SceneObject::Create("Extra")->AddComponent<TestBall>());
        EXPECT_EQ(ids[k], extra.back()->colliderId);
        EXPECT_EQ(sides[k], world->collisionTableSize());
    }
    // No frame has run since the first report, so the stamp of this pair must have survived four
    // growths. A lost stamp would let a second record through.
    ReportTouches(ground, {ball});
    EXPECT_EQ(1u, world->collisions.size()) << "the pair was handled in this step already";
}

TEST_F(WorldTest, RepeatedReportsOfOnePairMakeOneRecordPerStep) {
    auto* world = MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.4f, 0});
    Frames(1);
    ReportTouches(ground, {ball});
    // The same pair reported from the other side must find the same stamp.
    ground->registerCollision(ball->sceneObject());
    ReportTouches(ground, {ball});
    ASSERT_EQ(1u, world->collisions.size());
    EXPECT_EQ(ground, world->collisions[0]->col0.get()) << "the ground handles the pair whoever reports it";
    EXPECT_EQ(1u, ball->contactNodes.size());
    Frames(1);
    EXPECT_TRUE(world->collisions.empty());
    EXPECT_TRUE(ball->contactNodes.empty());
    // The frame has started a new step, so the old stamp no longer holds the pair back.
    ReportTouches(ground, {ball});
    EXPECT_EQ(1u, world->collisions.size());
}

TEST_F(WorldTest, OnCollisionIsRaisedOncePerPairAndStep) {
    MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.4f, 0});
    int raised = 0;
    // The event is raised inside the report itself, after the contact geometry has been filled in;
    // no frame runs between the reports and the final count.
    ball->onCollision.Add([&](GVCollision* c) {
        ++raised;
        EXPECT_EQ(1u, c->contactGeoms.size());
    });
    Frames(1);
    ReportTouches(ground, {ball});
    ReportTouches(ground, {ball});
    EXPECT_EQ(1, raised);
}

TEST_F(WorldTest, PairFilters) {
    auto* world = MakeWorld();
    auto* ground = MakeGround();
    auto* otherGround = MakeGround();
    auto* body = MakeBall("Ball", {0, 0.4f, 0});
    auto* child = SceneObject::Create("Child", body->transform())->AddComponent<TestBall>();
    Frames(1);
    otherGround->registerCollision(ground->sceneObject());
    // The child has no rigidbody of its own and belongs to the body above it, as the last check
    // confirms.
    body->GetComponent<TestBall>()->registerCollision(child->sceneObject());
    EXPECT_TRUE(world->collisions.empty()) << "two static colliders, or two colliders of one body";
    ground->setEnabled(false);
    body->GetComponent<TestBall>()->registerCollision(ground->sceneObject());
    EXPECT_TRUE(world->collisions.empty()) << "a disabled collider takes no part";
    EXPECT_EQ(body, child->gvRigidbody.get());
}

TEST_F(WorldTest, JoinedBodiesCollideOnlyWhenAllowed) {
    auto* world = MakeWorld();
    auto* a = MakeBall("A", {0, 0, 0});
    auto* b = MakeBall("B", {0, 0.5f, 0});
    // A joint with 0 rows links the two bodies without constraining them.
    auto* joint = SceneObject::Create("Joint")->AddComponent<TestJoint>();
    joint->body0 = a;
    joint->body1 = b;
    Frames(1);
    EXPECT_TRUE(GVRigidbody::AreConnected(a, b));
    EXPECT_TRUE(GVRigidbody::AreConnected(b, a));
    EXPECT_FALSE(GVRigidbody::AreConnected(a, nullptr));
    a->GetComponent<TestBall>()->registerCollision(b->sceneObject());
    EXPECT_TRUE(world->collisions.empty());
    world->collisionBetweenConnectedBodies = true;
    // Still the same step: a pair turned away because of its joint is not marked as handled, so it
    // can be recorded once the flag allows it.
    a->GetComponent<TestBall>()->registerCollision(b->sceneObject());
    EXPECT_EQ(1u, world->collisions.size()) << "no handler for ball-ball: a record without contacts";
    EXPECT_TRUE(world->collisions[0]->contactGeoms.empty());
}

// Each jump of the clock by 3.5 s makes a trim due in the next frame. The peak is counted anew
// after each trim: 6 contacts allow 9 and remove nothing, 3 allow 4 (from 4.5), and an idle period
// allows 0.
TEST_F(WorldTest, PoolsAreTrimmedToOneAndAHalfTimesTheirPeak) {
    auto* world = MakeWorld();
    auto* ground = MakeGround();
    std::vector<GVRigidbody*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(MakeBall("Ball", {i * 2.0f, 0.4f, 0}));
    Frames(1);
    for (auto* b : balls) ReportTouches(ground, {b});
    clock = 3.5;
    Frames(1);  // trim with a peak of 6: nothing to remove
    ASSERT_EQ(6u, world->collisionsPool.size());
    ASSERT_EQ(6u, world->contactsPool.size());
    EXPECT_EQ("Contact 005", world->contactsPool[5]->sceneObject()->name());
    for (int i = 0; i < 3; ++i) ReportTouches(ground, {balls[i]});
    clock = 7.0;
    Frames(1);
    EXPECT_EQ(4u, world->collisionsPool.size());
    EXPECT_EQ(4u, world->contactsPool.size());
    clock = 10.5;
    Frames(1);
    EXPECT_TRUE(world->collisionsPool.empty());
    EXPECT_TRUE(world->contactsPool.empty());
    // One more frame is run before the child count is checked, so that the removed objects are
    // gone.
    Frames(1);
    EXPECT_EQ(0, world->transform()->Find("Contacts")->childCount()) << "trimmed contact objects are destroyed";
    ReportTouches(ground, {balls[0]});
    // Names follow the index in the pool, so an emptied pool starts again at 000.
    EXPECT_EQ("Contact 000", world->contactsPool[0]->sceneObject()->name());
}

// Objects wait for the next frame to be initialised. Destroying them first must leave nothing
// behind that this frame would touch. The counters prove it for the ball and the joint; for the
// scale resetter the check is that the frame completes.
TEST_F(WorldTest, DestroyedBeforeThePendingPassIsSkipped) {
    MakeWorld();
    Frames(1);
    auto* ball = SceneObject::Create("Ball")->AddComponent<TestBall>();
    auto* body = MakeBody("Body", {0, 1, 0});
    auto* joint = SceneObject::Create("Joint")->AddComponent<TestJoint>();
    joint->body1 = body;
    joint->setEnabled(false);
    joint->setEnabled(true);  // attached and queued now
    auto* resetter = SceneObject::Create("Scaled")->AddComponent<GVResetScale>();
    resetter->transform()->setLocalScale({2, 2, 2});
    engine::Object::DestroyImmediate(ball->sceneObject());
    engine::Object::DestroyImmediate(resetter->sceneObject());
    engine::Object::DestroyImmediate(joint->sceneObject());
    Frames(1);
    EXPECT_EQ(0, TestBall::initCount);
    EXPECT_EQ(0, TestJoint::initCount);
}

TEST_F(WorldTest, AColliderOfNoWorldKeepsTheDefaultLayersAndIsIgnoredInPairs) {
    auto* orphan = SceneObject::Create("Orphan")->AddComponent<TestBall>();
    EXPECT_EQ(8, orphan->sceneObject()->layer());
    auto* parent = MakeBody("Parent", {0, 0, 0});
    orphan->transform()->SetParent(parent->transform());
    // Moving under a body switches the layer at once from static to dynamic, even without a world.
    EXPECT_EQ(9, orphan->sceneObject()->layer());
    orphan->setEnabled(false);
    orphan->setEnabled(true);
    // -1 means that no world has given out an id; re-enabling does not change that.
    EXPECT_EQ(-1, orphan->colliderId);

    auto* world = MakeWorld();
    auto* ground = MakeGround();
    Frames(1);
    // At y = 0 the orphan would overlap the ground by 0.5, so it is not the geometry that keeps
    // the pair out.
    ground->registerCollision(orphan->sceneObject());
    EXPECT_TRUE(world->collisions.empty());
}

TEST_F(WorldTest, ContactsOfADisabledBodyAreUnlinkedAtTheEndOfTheStep) {
    MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.4f, 0});
    Frames(1);
    // This disables the rigidbody, not its collider, so the report below still creates a contact
    // and links it.
    ball->setEnabled(false);
    ReportTouches(ground, {ball});
    ASSERT_EQ(1u, ball->contactNodes.size());
    Frames(1);
    EXPECT_TRUE(ball->contactNodes.empty());
}

TEST_F(WorldTest, AContactLeavingTheStepTakesItsLinksWithIt) {
    auto* world = MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.4f, 0});
    Frames(1);
    const struct {
        const char* how;
        void (*leave)(GVContact*);
    } cases[] = {{"disabled", [](GVContact* c) { c->setEnabled(false); }},
                 {"destroyed", [](GVContact* c) { engine::Object::DestroyImmediate(c->sceneObject()); }}};
    for (const auto& c : cases) {
        ReportTouches(ground, {ball});
        ASSERT_EQ(1u, ball->contactNodes.size()) << c.how;
        // The links must go at once, before any step gets to clean up.
        c.leave(world->contactsPool[0].get());
        EXPECT_TRUE(ball->contactNodes.empty()) << c.how;
        // Ends the step so that the next case can report the same pair again.
        Frames(1);
    }
}

TEST_F(WorldTest, ADisabledBodyDestroyedLeavesNoLinkNamingIt) {
    MakeWorld();
    auto* a = MakeBall("A", {0, 2, 0});
    auto* b = MakeBall("B", {0, 2.9f, 0});
    Frames(1);
    // The disabled body is still named by the link that the contact leaves on its partner.
    // Destroying it must clear that link, or a later step would follow it to a destroyed body.
    b->setEnabled(false);
    auto* contact = SceneObject::Create("Contact")->AddComponent<GVContact>();
    contact->body0 = a;
    contact->body1 = b;
    contact->AttachContact();
    ASSERT_EQ(1u, a->contactNodes.size());
    engine::Object::DestroyImmediate(b->sceneObject());
    EXPECT_TRUE(a->contactNodes.empty());
    Frames(1);
}

TEST_F(WorldTest, AColliderKeepsItsIdAcrossReEnabling) {
    MakeWorld();
    auto* a = SceneObject::Create("A")->AddComponent<TestBall>();
    auto* b = SceneObject::Create("B")->AddComponent<TestBall>();
    Frames(1);
    a->setEnabled(false);
    a->setEnabled(true);
    // Ids count up from 0 and are checked before the next frame, so the id was kept and not given
    // out anew.
    EXPECT_EQ(0, a->colliderId);
    EXPECT_EQ(1, b->colliderId);
    Frames(1);
    // Two initialisations in the first frame and one more for the re-enabled collider.
    EXPECT_EQ(3, TestBall::initCount) << "initialised again after re-enabling";
}

}  // namespace
