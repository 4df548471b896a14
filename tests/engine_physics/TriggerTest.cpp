#include <cmath>
#include <random>

#include "engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class TriggerTest : public PhysicsTest {
protected:
    /// A kinematic body carrying a trigger box, with a log.
    SceneObject* KinematicTrigger(const std::string& name, Vector3 position, Vector3 size) {
        SceneObject* go = StaticBox(name, position, size);
        go->GetComponent<BoxCollider>()->setIsTrigger(true);
        go->AddComponent<Rigidbody>()->setIsKinematic(true);
        go->AddComponent<ContactLog>();
        return go;
    }
    /// A sphere trigger on a new object `name`, reporting by its bounds or by its shape.
    SphereCollider* TriggerBall(const std::string& name, bool byBounds = true) {
        auto* sphere = SceneObject::Create(name)->AddComponent<SphereCollider>();
        sphere->setIsTrigger(true);
        sphere->setTriggerByBounds(byBounds);
        return sphere;
    }
};

TEST_F(TriggerTest, KinematicTriggerReportsASleepingBodyEveryStepAndItsExit) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* box = DynamicBox("Box", {0, 0.6f, 0});
    auto* boxLog = box->AddComponent<ContactLog>();
    SceneObject* head = KinematicTrigger("Head", {0, 0.5f, 0}, {2, 2, 2});
    auto* headLog = head->GetComponent<ContactLog>();
    Steps(200);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(headLog->Count("TriggerEnter", "Box"), 1);
    EXPECT_EQ(boxLog->Count("TriggerEnter", "Head"), 1);
    EXPECT_EQ(headLog->Count("TriggerStay", "Box"), 199);  // every step after the first
    headLog->events.clear();
    boxLog->events.clear();
    Steps(10);
    EXPECT_EQ(headLog->Count("TriggerStay", "Box"), 10);
    EXPECT_EQ(boxLog->Count("TriggerStay", "Head"), 10);
    EXPECT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());  // a trigger does not wake what it touches
    headLog->events.clear();
    boxLog->events.clear();
    head->transform()->setPosition({5, 0.5f, 0});
    Steps(5);
    EXPECT_EQ(headLog->Count("TriggerExit", "Box"), 1);
    EXPECT_EQ(boxLog->Count("TriggerExit", "Head"), 1);
    EXPECT_EQ(headLog->Count("TriggerStay", "Box"), 0);
    EXPECT_EQ(headLog->Count("TriggerStay", "Floor"), 5);  // the floor is still inside the trigger
}

TEST_F(TriggerTest, StaticTriggersReportStaticAndSleepingColliders) {
    SceneObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<ContactLog>();
    SceneObject* zone = StaticBox("Zone", {0.5f, 0, 0}, {1, 1, 1});
    zone->GetComponent<Collider>()->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter", "Wall"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay", "Wall"), 2);
    EXPECT_EQ(wallLog->Count("TriggerStay", "Zone"), 2);
    // A static trigger moved by its transform, away and back.
    zone->transform()->setPosition({3, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerExit", "Wall"), 1);
    zone->transform()->setPosition({0, 0.5f, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter", "Wall"), 2);
}

TEST_F(TriggerTest, TheLayerMatrixDecidesWhichPairsReport) {
    SceneObject* box = StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    box->setLayer(9);
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->setLayer(8);
    zone->GetComponent<Collider>()->setIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::GetLayerCollisionMask(8) & (1 << 9), 0);
    Steps(3);
    EXPECT_TRUE(log->events.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter", "Box"), 1);
    // Moving an object to an ignored layer ends the pair.
    box->setLayer(10);
    Physics::IgnoreLayerCollision(8, 10);
    Steps(1);
    EXPECT_EQ(log->Count("TriggerExit", "Box"), 1);
}

TEST_F(TriggerTest, IgnoredPairsAndOneBodysOwnCollidersDoNotReport) {
    SceneObject* body = DynamicBox("Body", {0, 0, 0});
    body->GetComponent<Rigidbody>()->setUseGravity(false);
    auto* bodyLog = body->AddComponent<ContactLog>();
    SceneObject* sensor = SceneObject::Create("Sensor", body->transform());
    sensor->AddComponent<SphereCollider>()->setIsTrigger(true);
    SceneObject* other = StaticBox("Other", {0, 0.5f, 0}, {1, 1, 1});
    other->GetComponent<Collider>()->setIsTrigger(true);
    Physics::IgnoreCollision(other->GetComponent<Collider>(), body->GetComponent<Collider>());
    Steps(3);
    // The sensor reports the other trigger; neither the body's own box nor the ignored pair reports.
    EXPECT_EQ(bodyLog->Count("TriggerStay", "Other"), 2);
    EXPECT_EQ(bodyLog->Count("TriggerEnter", "Other"), 1);
    EXPECT_EQ(bodyLog->Count("TriggerEnter", "Sensor"), 0);
    EXPECT_EQ(bodyLog->Count("TriggerEnter", "Body"), 0);
    EXPECT_TRUE(Physics::GetIgnoreCollision(body->GetComponent<Collider>(), other->GetComponent<Collider>()));
}

TEST_F(TriggerTest, LeavingTheSimulationEndsTheOverlapWithAnExit) {
    SceneObject* zone = KinematicTrigger("Zone", {0, 0, 0}, {3, 3, 3});
    auto* log = zone->GetComponent<ContactLog>();
    SceneObject* prize = DynamicBox("Prize", {0, 0, 0});
    prize->GetComponent<Rigidbody>()->setUseGravity(false);
    SceneObject* gone = DynamicBox("Gone", {0.5f, 0, 0});
    gone->GetComponent<Rigidbody>()->setUseGravity(false);
    Steps(2);
    prize->SetActive(false);
    Object::DestroyImmediate(gone);
    Steps(1);
    // The deactivated collider is still there to be named; the destroyed one is not.
    EXPECT_EQ(log->Count("TriggerExit", "Prize"), 1);
    EXPECT_EQ(log->Count("TriggerExit", "Gone"), 0);
    prize->SetActive(true);
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter", "Prize"), 2);
}

TEST_F(TriggerTest, DisabledComponentsStillReceiveTriggerReports) {
    SceneObject* zone = KinematicTrigger("Zone", {0, 0, 0}, {3, 3, 3});
    auto* log = zone->GetComponent<ContactLog>();
    log->setEnabled(false);
    StaticBox("Thing", {0, 0, 0}, {1, 1, 1});
    Steps(2);
    EXPECT_EQ(log->Count("TriggerEnter", "Thing"), 1);
    EXPECT_EQ(log->fixedUpdates, 0);
}

TEST_F(TriggerTest, AHandlerMayDestroyEitherSideDuringTheReports) {
    SceneObject* zone = KinematicTrigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* log = zone->GetComponent<ContactLog>();
    for (int i = 0; i < 4; ++i) {
        SceneObject* thing = DynamicBox("Thing" + std::to_string(i), {0.5f * i - 1, 0, 0}, {0.4f, 0.4f, 0.4f});
        thing->GetComponent<Rigidbody>()->setUseGravity(false);
        thing->AddComponent<ContactLog>();
    }
    log->onEvent = [zone](const Event& e, const Collision*) {
        if (e.what != "TriggerEnter") return;
        if (e.other == "Thing1") Object::DestroyImmediate(SceneObject::Find("Thing1"));
        if (e.other == "Thing2") SceneObject::Find("Thing2")->SetActive(false);
        if (e.other == "Thing3") Object::DestroyImmediate(zone);
    };
    Steps(3);
    // The zone heard Thing0 to Thing3 enter, then was gone: no more reports anywhere.
    EXPECT_EQ(SceneObject::Find("Zone"), nullptr);
    EXPECT_EQ(SceneObject::Find("Thing1"), nullptr);
    EXPECT_EQ(SceneObject::Find("Thing0")->GetComponent<ContactLog>()->Count("TriggerEnter", "Zone"), 1);
    EXPECT_EQ(SceneObject::Find("Thing3")->GetComponent<ContactLog>()->Count("TriggerEnter", "Zone"), 0);
    EXPECT_EQ(SceneObject::Find("Thing0")->GetComponent<ContactLog>()->Count("TriggerStay", "Zone"), 0);
}

TEST_F(TriggerTest, ATriggerByBoundsReportsWhatItsBoxMeetsWithoutTestingTheShapes) {
    // A ball of radius 0.5 and small boxes off its corner: the boxes meet, the shapes do not.
    auto ball = [this](const char* name, Vector3 at, bool byBounds) {
        SceneObject* go = TriggerBall(name, byBounds)->sceneObject();
        go->transform()->setPosition(at);
        return go->AddComponent<ContactLog>();
    };
    auto* exact = ball("Exact", {0, 0, 0}, false);
    auto* bounds = ball("Bounds", {10, 0, 0}, true);
    StaticBox("NearExact", {0.6f, 0.6f, 0}, {0.3f, 0.3f, 0.3f});
    SceneObject* near = StaticBox("NearBounds", {10.6f, 0.6f, 0}, {0.3f, 0.3f, 0.3f});
    // A body of two parts, one of them off the ball's lower corner, the other far below.
    SceneObject* body = SceneObject::Create("Body");
    body->transform()->setPosition({10, -3, 0});
    body->AddComponent<Rigidbody>()->setUseGravity(false);
    for (auto [name, y] : {std::pair{"PartNear", 2.4f}, {"PartFar", 0.0f}}) {
        SceneObject* part = SceneObject::Create(name, body->transform());
        part->transform()->setLocalPosition({0.6f, y, 0});
        part->AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
    }
    Steps(2);
    EXPECT_EQ(exact->Count("TriggerEnter", "NearExact"), 0);
    EXPECT_EQ(bounds->Count("TriggerEnter", "NearBounds"), 1);
    EXPECT_EQ(bounds->Count("TriggerStay", "NearBounds"), 1);
    EXPECT_EQ(bounds->Count("TriggerEnter", "PartNear"), 1);
    EXPECT_EQ(bounds->Count("TriggerEnter", "PartFar"), 0);
    near->transform()->setPosition({12, 0.6f, 0});
    Steps(1);
    EXPECT_EQ(bounds->Count("TriggerExit", "NearBounds"), 1);
}

TEST_F(TriggerTest, ATriggerThatStopsReportingByBoundsHasItsShapesTestedAgain) {
    // The shapes overlap: the pair stays through both switches, each of which rebuilds the trigger.
    SphereCollider* sphere = TriggerBall("Ball");
    auto* log = sphere->sceneObject()->AddComponent<ContactLog>();
    StaticBox("Box", {0.5f, 0, 0}, {0.4f, 0.4f, 0.4f});
    Steps(2);
    EXPECT_EQ(log->Count("TriggerEnter", "Box"), 1);
    sphere->setTriggerByBounds(false);
    Steps(2);
    sphere->setTriggerByBounds(true);
    Steps(2);
    EXPECT_EQ(log->Count("TriggerExit", "Box"), 0);
    EXPECT_EQ(log->Count("TriggerStay", "Box"), 5);
}

TEST_F(TriggerTest, AMovingTriggerByBoundsReportsWhenItsOwnBoxMeets) {
    // The broad phase holds a box grown ahead of the trigger's motion; reports still follow the trigger's own box.
    SphereCollider* sphere = TriggerBall("Ball");
    SceneObject* ball = sphere->sceneObject();
    auto* log = ball->AddComponent<ContactLog>();
    StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    // Both boxes padded by 0.02: they meet once the centre is within 1.04 of the box's.
    int entered = -1;
    for (int k = 0; k <= 25 && entered < 0; ++k) {
        ball->transform()->setPosition({-3.0f + 0.1f * static_cast<float>(k), 0, 0});
        Steps(1);
        if (log->Count("TriggerEnter", "Box") > 0) entered = k;
    }
    EXPECT_EQ(20, entered);
}

namespace {

int g_stays = 0;

class CountStays : public Behaviour {
    ENGINE_COMPONENT(CountStays, Behaviour)
public:
    void OnTriggerStay(Collider*) override { ++g_stays; }
};

ENGINE_REGISTER_COMPONENT(CountStays);

}  // namespace

TEST_F(TriggerTest, APileUpKeepsAtMostTheBoundOnPairsWithOneWarning) {
    // 725 triggers at one point meet in 262,450 pairs, just past the bound of 262,144.
    LogCapture log;
    for (int i = 0; i < 725; ++i) {
        TriggerBall("Pile")->sceneObject()->AddComponent<CountStays>();
    }
    Steps(2);
    g_stays = 0;
    Steps(1);
    EXPECT_EQ(2 * 262144, g_stays) << "each kept pair reported on both sides";
    EXPECT_EQ(1, log.Count("pairs of colliders overlap"));
}

TEST_F(TriggerTest, TriggersByBoundsReportThePairsWhoseBoxesMeetWhateverTheirSizesAndPlaces) {
    // Balls of mixed sizes, many of them large, crowded near the origin and in a cluster far off: the pairs
    // reported must be those whose padded boxes meet (by 0.02 each), as worked out here one pair at a time.
    struct Ball {
        std::string name;
        Vector3 at;
        float radius;
        ContactLog* log;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Ball> balls;
    for (int i = 0; i < 300; ++i) {
        const float radius = i % 5 == 0 ? 1.0f + 3.0f * unit(random) : 0.05f + 0.25f * unit(random);
        const Vector3 base = i % 10 == 3 ? Vector3{5000, -3000, 200} : Vector3{};
        const Vector3 at = base + Vector3{12 * unit(random) - 6, 12 * unit(random) - 6, 12 * unit(random) - 6};
        SphereCollider* sphere = TriggerBall("Ball" + std::to_string(i));
        sphere->setRadius(radius);
        SceneObject* go = sphere->sceneObject();
        go->transform()->setPosition(at);
        balls.push_back({go->name(), at, radius, go->AddComponent<ContactLog>()});
    }
    Steps(1);
    int meeting = 0, checked = 0;
    for (const Ball& a : balls)
        for (const Ball& b : balls) {
            if (&a == &b) continue;
            const float reach = a.radius + b.radius + 0.04f;
            const Vector3 gap = a.at - b.at;
            bool meets = true, close = false;
            for (float d : {gap.x, gap.y, gap.z}) {
                meets = meets && std::fabs(d) <= reach;
                close = close || std::fabs(std::fabs(d) - reach) < 0.01f;
            }
            if (close) continue;
            ++checked;
            meeting += meets;
            EXPECT_EQ(meets ? 1 : 0, a.log->Count("TriggerEnter", b.name)) << a.name << " and " << b.name;
        }
    EXPECT_GT(meeting, 1000);
    EXPECT_GT(checked, 80000);
}
