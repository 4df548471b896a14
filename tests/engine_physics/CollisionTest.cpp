/*
 * Checks what colliding objects report and which pairs collide at all. The scenes attach a
 * ContactLog to an object, run the simulation and then read the recorded Enter, Stay and Exit
 * events, or let its onEvent hook act in the middle of a callback. Both sides of a contact are
 * told, with normal and relative velocity seen from the receiver. Other tests judge by where the
 * bodies end up, as with materials, ignored layers and copies.
 */
#include "engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, AStaticFloorHearsTheBodyThatLandsOnIt) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<ContactLog>();
    SceneObject* box = DynamicBox("Box", {0, 2.5f, 0});
    auto* boxLog = box->AddComponent<ContactLog>();
    // Six seconds cover the fall, the settling and falling asleep, which the checks on Stay below
    // depend on.
    Steps(300);
    ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
    const Event& hit = floorLog->events[0];
    EXPECT_EQ(hit.other, "Box");
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);  // from the box toward the floor, which receives it
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, floor->GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider, box->GetComponent<Collider>());
    }
    // The box fell 2 m: about 6.3 m/s downward, seen from the floor.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.0f), 0.3f);
    ASSERT_EQ(boxLog->Count("CollisionEnter", "Floor"), 1);
    // The box receives the same contact with both signs turned: the normal points up from the
    // floor, and the floor approaches it at +6.3 m/s.
    EXPECT_NEAR(boxLog->events[0].contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(boxLog->events[0].relativeVelocity.y, std::sqrt(2 * 9.81f * 2.0f), 0.3f);
    // Stay while awake, then quiet once asleep; no Exit while resting.
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    int stays = floorLog->Count("CollisionStay");
    EXPECT_GT(stays, 10);
    Steps(20);
    EXPECT_EQ(floorLog->Count("CollisionStay"), stays);
    EXPECT_EQ(floorLog->Count("CollisionExit"), 0);
    // Moving a sleeping box away must still end the contact, so each side gets its one Exit
    // although no collision pushed them apart.
    box->transform()->setPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(floorLog->Count("CollisionExit", "Box"), 1);
    EXPECT_EQ(boxLog->Count("CollisionExit", "Floor"), 1);
}

TEST_F(CollisionTest, CallbacksGoToTheBodysObjectToo) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* body = SceneObject::Create("Body");
    body->transform()->setPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    auto* bodyLog = body->AddComponent<ContactLog>();
    // The parent has the Rigidbody but no collider, and this child has the collider, so a landing
    // concerns two objects and each must hear it once.
    SceneObject* part = StaticBox("Part", {0, 1, 0}, {1, 1, 1});
    part->transform()->SetParent(body->transform());
    auto* partLog = part->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(bodyLog->Count("CollisionEnter", "Floor"), 1);
    EXPECT_EQ(partLog->Count("CollisionEnter", "Floor"), 1);
}

TEST_F(CollisionTest, AHandlerMayDeactivateOrDestroyTheOtherObject) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<ContactLog>();
    SceneObject* a = DynamicBox("A", {-2, 1, 0});
    DynamicBox("B", {2, 1, 0});
    auto* aLog = a->AddComponent<ContactLog>();
    // The hook runs while the step's events are still being handed out, so the engine must cope
    // with objects that vanish before their own turn.
    floorLog->onEvent = [](const Event& e, const Collision* c) {
        // Switching A off brings an Exit event of its own to this log, so anything but Enter has
        // to be let through untouched.
        if (e.what != "CollisionEnter") return;
        if (e.other == "A") c->sceneObject()->SetActive(false);
        if (e.other == "B") Object::DestroyImmediate(c->sceneObject());
    };
    Steps(60);
    EXPECT_FALSE(a->activeSelf());
    // Both boxes fall the same 0.5 m and land together. Removing one inside a callback must not
    // swallow the floor's event for the other, so two are expected.
    EXPECT_EQ(floorLog->Count("CollisionEnter"), 2);
    // A was deactivated before its own callback of that step: it heard nothing.
    EXPECT_EQ(aLog->Count("CollisionEnter"), 0);
    EXPECT_EQ(floorLog->Count("CollisionExit", "A"), 1);
    a->SetActive(true);
    Steps(60);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(CollisionTest, ReportsComeInTheOrderTheCollidersWereEnabled) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<ContactLog>();
    // Created in this order, placed in another.
    for (const char* name : {"C", "A", "B"}) {
        // By position, as by name, the order would be A, B, C. The boxes are created as C, A, B
        // and all land in the same step, so only the order of enabling gives the expected list.
        float x = name[0] == 'A' ? -4.0f : name[0] == 'B' ? 0.0f : 4.0f;
        DynamicBox(name, {x, 1, 0});
    }
    Steps(40);
    std::vector<std::string> enters;
    for (auto& e : floorLog->events)
        if (e.what == "CollisionEnter") enters.push_back(e.other);
    EXPECT_EQ(enters, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(CollisionTest, KinematicAndStaticCollidersMakeNoContacts) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* log = floor->AddComponent<ContactLog>();
    // At 0.4 the box reaches 0.1 m into the floor. The overlap is certain, so an empty log shows
    // that the pair is left out, not that it missed.
    SceneObject* k = DynamicBox("K", {0, 0.4f, 0});
    k->GetComponent<Rigidbody>()->setIsKinematic(true);
    Steps(5);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(CollisionTest, MaterialsMixFrictionAndBounce) {
    auto slide = [this](float friction) {
        // Each call needs a world of its own, since the floor and box of the previous one would be
        // in the way.
        Runtime::Reset();
        SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {100, 1, 10});
        // Floor and box get the same value, so that averaging the two, or taking the smaller or
        // larger, leaves it as it is.
        floor->GetComponent<Collider>()->material.dynamicFriction = friction;
        SceneObject* box = DynamicBox("Box", {0, 0.5f, 0});
        box->GetComponent<Collider>()->material.dynamicFriction = friction;
        box->GetComponent<Rigidbody>()->setVelocity({5, 0, 0});
        Steps(100);
        return box->transform()->position().x;
    };
    float slippery = slide(0.0f);
    float rough = slide(0.6f);
    // Without friction, 5 m/s for 2 s gives 10 m, less a margin.
    EXPECT_GT(slippery, 9.0f);
    // Friction 0.6 stops 5 m/s within 5² / (2 · 0.6 · 9.81) ≈ 2.1 m.
    EXPECT_NEAR(rough, 2.1f, 0.3f);

    Runtime::Reset();
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->GetComponent<Collider>()->material.bounciness = 1.0f;
    SceneObject* ball = DynamicSphere("Ball", {0, 3, 0});
    ball->GetComponent<Collider>()->material.bounciness = 1.0f;
    float top = 0.0f;
    // A fall of even the full 3 m takes less than 0.8 s, so after 1.2 s the first bounce is over.
    // Measuring earlier would count the release height of 3 as the top and pass without any
    // bounce.
    Steps(60);
    for (int i = 0; i < 80; ++i) {
        Steps(1);
        top = std::max(top, ball->transform()->position().y);
    }
    EXPECT_GT(top, 2.0f);
}

TEST_F(CollisionTest, IgnoredPairsAndIgnoredLayersPassThrough) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* ghost = DynamicBox("Ghost", {-2, 1, 0});
    Physics::IgnoreCollision(ghost->GetComponent<Collider>(), floor->GetComponent<Collider>());
    // A compound whose foot is on a layer the floor ignores stands on its other part.
    SceneObject* body = DynamicBox("Body", {2, 3, 0});
    SceneObject* foot = StaticBox("Foot", {2, 1.5f, 0}, {1, 1, 1});
    foot->transform()->SetParent(body->transform());
    foot->setLayer(12);
    Physics::IgnoreLayerCollision(0, 12);
    Steps(100);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    // The foot hangs 1.5 m below the body. If it met the floor, the body would stop at 2; since it
    // passes through, the body lands on its own box at 0.5.
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.03f);
    // The last argument defaults to ignoring the pair; false takes that back.
    Physics::IgnoreCollision(ghost->GetComponent<Collider>(), floor->GetComponent<Collider>(), false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ghost->GetComponent<Collider>(), floor->GetComponent<Collider>()));
}

TEST_F(CollisionTest, CopiesOfABodyAreBodiesOfTheirOwn) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* original = DynamicBox("Crate", {0, 1, 0});
    SceneObject* copy = Object::Instantiate(original, {3, 2, 0}, Quaternion::identity);
    Steps(100);
    EXPECT_NEAR(original->transform()->position().x, 0.0f, 0.01f);
    EXPECT_NEAR(copy->transform()->position().x, 3.0f, 0.01f);
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.03f);
    // The copied collider must look up the body on its own object. If it kept the original's, the
    // two crates would move as one.
    EXPECT_NE(copy->GetComponent<Collider>()->attachedRigidbody(), original->GetComponent<Rigidbody>());
}

TEST_F(CollisionTest, StepsCannotRunFromInsideACallback) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    // A nested step would change the contacts that are being reported. The call is refused with a
    // logged message, and the outer step goes on.
    floor->AddComponent<ContactLog>()->onEvent = [](const Event&, const Collision*) { Physics::Simulate(0.02f); };
    // The gap of 0.1 m closes in about 0.14 s, or some 8 steps, so the callback comes well within
    // the 20 steps below.
    DynamicBox("Box", {0, 0.6f, 0});
    LogCapture log;
    Steps(20);
    EXPECT_TRUE(log.Contains("cannot run from inside a trigger or collision callback"));
}
