/*
 * Pins down the pool's contract: when it grows, which copy it hands out, what its messages reach
 * and when copies leave it. The static calls work on the manager that Instance() returns, and each
 * template has at most one pool there, with a growth rule that is kept apart from the copies.
 * Spawn makes the pool if needed, hands out a free copy or returns null; Despawn makes the copy
 * free again. The second half adds DespawnObject, which delays that return while an effect winds
 * down.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/DespawnObject.h"
#include "game/PoolManager.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

/// Counts the pool's messages on the object it sits on.
class MessageProbe : public Behaviour {
    ENGINE_COMPONENT(MessageProbe, Behaviour)
public:
    int spawns = 0;
    int despawns = 0;
    void OnSpawn() { ++spawns; }
    void OnDespawn() { ++despawns; }
    // Pairs each handler with the name it is called by. A handler missing from the table would
    // leave its counter at 0.
    static void DeclareMethods(MethodTable<MessageProbe>& m) {
        m.Add("OnSpawn", &MessageProbe::OnSpawn);
        m.Add("OnDespawn", &MessageProbe::OnDespawn);
    }
};

class PoolManagerTest : public GameTest {
protected:
    // Each call gives a new template, and so a pool and a rule of its own, even though the name
    // repeats.
    SceneObject* Cube() { return Template("Cube"); }
    // The amount, growth and limit matter only when the call makes the pool or its rule. On a
    // template already known they are ignored, so later calls in the tests may leave them at their
    // defaults. A limit of -1 means no limit.
    static SceneObject* SpawnAt(SceneObject* t, int amount = 2, bool grow = true, int limit = -1) {
        return PoolManager::Spawn(t, Vector3(1, 2, 3), Quaternion::identity, amount, grow, limit);
    }
    /// A growth rule as the scene lists it: growth allowed, limited to `limit`.
    static void LimitRule(SceneObject* t, int limit) {
        // The pool's amount and preloading stay at their defaults, so the rule alone makes no
        // copies.
        PoolProperty rule;
        rule.obj = t;
        rule.limitGrowth = true;
        rule.limit = limit;
        PoolManager::Instance()->poolObjectsProperties.push_back(rule);
    }
};

TEST_F(PoolManagerTest, GrowthFollowsTheRuleOfTheCallThatMadeThePool) {
    struct Case {
        const char* what;
        std::function<void(SceneObject*)> makePool;  ///< null: the first Spawn makes it
        int amount;
        bool grow;
        int limit;
        int handedOut;   ///< spawns that succeed before the first refusal
        int finalCount;  ///< copies in the pool then
    };
    // The loop below stops at 12 hand-outs, so 12 in the table means that no spawn was refused.
    // For the limit of 3: two spawns use the first fill, the third grows the pool to 3 and the
    // fourth gets null.
    const Case cases[] = {
        {"defaults: a pool of 2 growing without bound", nullptr, 2, true, -1, 12, 12},
        {"CreatePool registers no rule: never grows", [](SceneObject* t) { PoolManager::CreatePool(t, 10); }, 2, true,
         -1, 10, 10},
        {"growth off", nullptr, 2, false, -1, 2, 2},
        {"a limited pool grows to its limit and stops", nullptr, 2, true, 3, 3, 3},
        {"limit 0 keeps the first fill and never grows", nullptr, 2, true, 0, 2, 2},
        {"a first fill above the limit is kept whole and never grows", nullptr, 5, true, 3, 5, 5},
        {"a scene rule with the limit on and the default limit 0", [](SceneObject* t) { LimitRule(t, 0); }, 2,
         true, -1, 2, 2},
        {"CreatePool under a limited scene rule makes its whole amount",
         [](SceneObject* t) {
             // The limit restrains growth only, not the first fill: all 10 copies are made under a
             // limit of 3, and the eleventh spawn is refused.
             LimitRule(t, 3);
             PoolManager::CreatePool(t, 10);
         },
         2, true, -1, 10, 10},
        {"amount 0 with growth makes an empty pool that grows", nullptr, 0, true, -1, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* t = Cube();
        if (c.makePool) c.makePool(t);
        // Nothing is despawned on the way, so each spawn needs another copy. The cap of 12 ends
        // the loop for pools that never refuse.
        int handed = 0;
        while (handed < 12 && SpawnAt(t, c.amount, c.grow, c.limit)) ++handed;
        EXPECT_EQ(handed, c.handedOut);
        EXPECT_EQ(PoolManager::GetObjectCountInPool(t), c.finalCount);
        // Copies handed out stay active, so this equals the successful spawns, while the count
        // above includes copies still waiting.
        EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(t), c.handedOut);
    }
}

TEST_F(PoolManagerTest, DefaultPoolOfTwoGrowsToThreeAndReusesDespawnedCopies) {
    SceneObject* t = Cube();
    SceneObject* a = SpawnAt(t);
    ASSERT_NE(a, nullptr);
    // The first spawn fills the pool to its whole amount, so there are two copies although only
    // one is out.
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
    // Copies live under the manager's object, not at the scene's root.
    EXPECT_EQ(a->transform()->parent(), PoolManager::Instance()->transform());
    SceneObject* b = SpawnAt(t);
    SceneObject* c = SpawnAt(t);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 3);
    EXPECT_TRUE(a != b && b != c && a != c);

    PoolManager::Despawn(b);
    EXPECT_FALSE(b->activeSelf());
    // The copy in the middle is the only free one, and the total staying at 3 confirms that
    // nothing was added.
    EXPECT_EQ(SpawnAt(t), b) << "the first free copy in creation order is reused";
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 3);
}

TEST_F(PoolManagerTest, LimitedPoolRefusesUntilACopyIsDespawned) {
    SceneObject* t = Cube();
    SceneObject* first = SpawnAt(t, 2, true, 3);
    SpawnAt(t, 2, true, 3);
    SpawnAt(t, 2, true, 3);
    // Two copies from the first fill and one grown reach the limit of 3, so the fourth request
    // gets null rather than a copy still in use.
    EXPECT_EQ(SpawnAt(t, 2, true, 3), nullptr);
    EXPECT_EQ(SpawnAt(t, 2, true, -1), nullptr) << "later arguments do not change the rule";
    PoolManager::Despawn(first);
    EXPECT_EQ(SpawnAt(t), first);
}

TEST_F(PoolManagerTest, MessagesReachTheCopyAndItsChildren) {
    // The probes sit at three depths, root, child and grandchild, so a message sent only to direct
    // children would miss the last.
    SceneObject* t = Template("Bear", [](SceneObject& root) {
        root.AddComponent<MessageProbe>();
        SceneObject* child = SceneObject::Create("Head", root.transform());
        child->AddComponent<MessageProbe>();
        SceneObject::Create("Ear", child->transform())->AddComponent<MessageProbe>();
    });
    SceneObject* copy = SpawnAt(t);
    // Collected while the copy is active. Despawning deactivates the objects without destroying
    // them, so these pointers still serve for the second check.
    auto probes = copy->GetComponentsInChildren<MessageProbe>(true);
    ASSERT_EQ(probes.size(), 3u);
    for (auto* p : probes) EXPECT_EQ(p->spawns, 1);
    PoolManager::Despawn(copy);
    for (auto* p : probes) EXPECT_EQ(p->despawns, 1);
    EXPECT_FALSE(copy->activeSelf()) << "no despawner: deactivated in the same call";
}

TEST_F(PoolManagerTest, SpawnStartLeavesTheCopyInactiveUntilSpawnEnd) {
    SceneObject* t = Template("Cube", [](SceneObject& root) { root.AddComponent<MessageProbe>(); });
    SceneObject* started = PoolManager::SpawnStart(t, Vector3(0, 5, 0), Quaternion::identity, 10);
    ASSERT_NE(started, nullptr);
    // The point of the two-step spawn: the copy can be changed here before it becomes active and
    // receives OnSpawn.
    started->transform()->setLocalScale(Vector3(2, 2, 2));
    EXPECT_FALSE(started->activeSelf());
    EXPECT_EQ(started->GetComponent<MessageProbe>()->spawns, 0);
    // SpawnStart reserves nothing. A caller must finish with SpawnEnd before anything else spawns
    // from the same template, or both end up holding one copy.
    EXPECT_EQ(SpawnAt(t), started) << "a copy not yet completed still counts as free";

    SceneObject* other = PoolManager::SpawnStart(t, Vector3::zero, Quaternion::identity);
    PoolManager::SpawnEnd(other);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(other->GetComponent<MessageProbe>()->spawns, 1);
    // Both calls accept null and do nothing visible; the test asks only that they return.
    PoolManager::SpawnEnd(nullptr);
    PoolManager::Despawn(nullptr);
}

TEST_F(PoolManagerTest, UnknownAndMissingTemplates) {
    SceneObject* t = Cube();
    // -1 stands for a template without a pool, as distinct from 0 for a pool that has been
    // emptied.
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), -1);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(t), -1);
    EXPECT_TRUE(PoolManager::GetPool(t).empty());
    EXPECT_FALSE(PoolManager::DestroyPool(t));
    EXPECT_FALSE(PoolManager::DestroyPool(nullptr));
    EXPECT_EQ(SpawnAt(nullptr), nullptr);
    PoolManager::CreatePool(nullptr, 3);
    // Neither the queries nor the calls with a null template may register a pool as a side effect.
    EXPECT_EQ(PoolManager::GetPoolCount(), 0);
}

TEST_F(PoolManagerTest, DestroyPoolForgetsThePoolButKeepsTheRule) {
    SceneObject* a = Cube();
    SceneObject* b = Cube();
    PoolManager::CreatePool(a, 3);
    // This first spawn records growth off as the rule for b, which matters again at the end of the
    // test.
    SpawnAt(b, 2, false);
    ASSERT_EQ(PoolManager::GetPoolCount(), 2);
    // Handles read as null once their object is destroyed, where plain pointers would dangle.
    std::vector<Handle<SceneObject>> copies;
    for (SceneObject* copy : PoolManager::GetPool(b)) copies.emplace_back(copy);
    EXPECT_TRUE(PoolManager::DestroyPool(b));
    EXPECT_EQ(PoolManager::GetPoolCount(), 1);
    EXPECT_EQ(PoolManager::GetPooledObjects(), std::vector<SceneObject*>{a});
    EXPECT_EQ(PoolManager::GetObjectCountInPool(b), -1);
    // The pool is forgotten at once, but its copies are checked only after a frame, when their
    // destruction has been carried out.
    Frames(1);
    for (auto& copy : copies) EXPECT_EQ(copy.get(), nullptr);

    // The amount comes from this call, giving one copy instead of the earlier two, but the request
    // for growth is overruled by the rule already recorded.
    SpawnAt(b, 1, true);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(b), 1);
    EXPECT_EQ(SpawnAt(b, 1, true), nullptr) << "the first rule (growth off) still governs the new pool";
}

// Four copies show each outcome: the first stays out, the second is used and returned, and the
// last two are never touched. After 5.5 s the second is handed out and returned again, which
// renews its age, so only the two untouched ones are old enough to be collected and 2 of 4 remain.
TEST_F(PoolManagerTest, CollectorRemovesIdleFreeCopiesAndSparesHandedOutOnes) {
    SceneObject* t = Cube();
    PoolManager::CreatePool(t, 4);
    Handle<SceneObject> out = SpawnAt(t);
    Frames(1);
    Handle<SceneObject> recent = SpawnAt(t);
    PoolManager::Despawn(recent);
    PoolManager::GarbageCollector(5);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 4) << "nothing idle for more than 5 s yet";

    Runtime::RunFor(5.5f);
    Handle<SceneObject> fresh = SpawnAt(t);  // the despawned copy, handed out again: fresh
    PoolManager::Despawn(fresh);
    PoolManager::GarbageCollector(0);  // 0: the cycle time (5 s)
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 2);
    auto left = PoolManager::GetPool(t);
    EXPECT_EQ(left[0], out.get()) << "a copy handed out is never collected, however old";
    EXPECT_EQ(left[1], fresh.get());
}

TEST_F(PoolManagerTest, PeriodicCollectorAndPreloadRunFromTheScenesManager) {
    SceneObject* t = Cube();
    SceneObject* go = SceneObject::Create("Pools");
    auto* manager = go->AddComponent<PoolManager>();
    manager->isGarbageCollector = true;
    // Serves both as the time between collections and as the age a free copy must pass. The 4.5 s
    // run below covers two cycles, long enough for copies idle since the first frame to go.
    manager->garbageCycletime = 2;
    PoolProperty rule;
    rule.obj = t;
    rule.poolAmount = 3;
    rule.preLoadAtStart = true;
    manager->poolObjectsProperties.push_back(rule);
    // A manager already in the scene is taken as the instance, so its rules and settings govern
    // the static calls.
    EXPECT_EQ(PoolManager::Instance(), manager);
    Frames(1);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 3);
    Runtime::RunFor(4.5f);
    // Collecting the last copy leaves the pool registered: it reports 0, not -1.
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 0);
    EXPECT_NE(SpawnAt(t), nullptr) << "the scene's rule lets the emptied pool grow again";
}

TEST_F(PoolManagerTest, InstanceIsCreatedOnFirstUseAndASecondManagerKeepsItsOwnRegistry) {
    PoolManager* made = PoolManager::Instance();
    EXPECT_EQ(made->sceneObject()->name(), "PoolManager");
    EXPECT_FALSE(made->isGarbageCollector);
    // Create does not replace an existing instance; it returns the same one.
    EXPECT_EQ(PoolManager::Create(), made);

    SceneObject* t = Cube();
    auto* second = SceneObject::Create("Other")->AddComponent<PoolManager>();
    PoolProperty rule;
    rule.obj = t;
    rule.poolAmount = 2;
    rule.preLoadAtStart = true;
    second->poolObjectsProperties.push_back(rule);
    Frames(1);
    // The second manager preloads into its own list, where the template has index 0. The static
    // calls still ask the first manager, which knows nothing of it and answers -1.
    EXPECT_EQ(second->FindPoolObjectIndex(t), 0);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), -1);
}

TEST_F(PoolManagerTest, CopiesDestroyedFromOutsideLeaveThePool) {
    SceneObject* t = Cube();
    SceneObject* a = SpawnAt(t, 2, true, 2);
    SpawnAt(t, 2, true, 2);
    // Destroyed at once and without telling the pool, which must drop the dead entry by itself.
    // One copy is then left under a limit of 2, so there is room to grow by one.
    Object::DestroyImmediate(a);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 1);
    EXPECT_NE(SpawnAt(t, 2, true, 2), nullptr) << "the limited pool may make up for the lost copy";
}

// --- the despawner ---

class DespawnObjectTest : public PoolManagerTest {};

TEST_F(DespawnObjectTest, ForcedDespawnDeactivatesOnTheFirstFrameAfterItsWait) {
    SceneObject* t = Template("Fx", [](SceneObject& root) {
        // Kinematic in the template, so the check after the spawn proves that the despawner
        // switched it off.
        root.AddComponent<Rigidbody>()->setIsKinematic(true);
        root.AddComponent<DespawnObject>();
    });
    SceneObject* copy = SpawnAt(t);
    auto* body = copy->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic()) << "a spawned copy moves under physics";
    PoolManager::Despawn(copy);
    EXPECT_TRUE(copy->activeSelf()) << "a despawner deactivates its object itself";
    // The pool holds two copies, so this spawn succeeds with the other one. Being despawned is not
    // enough to be free; the copy must have finished winding down.
    EXPECT_EQ(SpawnAt(t) == copy, false) << "still winding down: not free";
    // The first frame begins the wait and freezes the body, and the second deactivates the object.
    Frames(1);
    EXPECT_TRUE(copy->GetComponent<DespawnObject>()->waitDespawn);
    EXPECT_TRUE(body->isKinematic()) << "held still while it winds down";
    Frames(1);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(DespawnObjectTest, LifetimeHandsTheCopyBackAndDisablingCancelsIt) {
    SceneObject* t = Template("Fx", [](SceneObject& root) { root.AddComponent<DespawnObject>()->lifeTime = 1.0f; });
    SceneObject* copy = SpawnAt(t);
    Runtime::RunFor(0.9f);
    EXPECT_TRUE(copy->activeSelf());
    // 1.2 s in total: the lifetime ends at 1 s and the rest leaves time for the wind-down.
    Runtime::RunFor(0.3f);
    EXPECT_FALSE(copy->activeSelf());

    SceneObject* again = SpawnAt(t);
    ASSERT_EQ(again, copy);
    // A lifetime call left pending could otherwise end the copy's next use too early, as the same
    // object is handed out again.
    PoolManager::Despawn(again);  // handed back early: the pending lifetime call goes with the deactivation
    Frames(3);
    ASSERT_FALSE(again->activeSelf());
    EXPECT_FALSE(again->GetComponent<DespawnObject>()->IsCallPending());
}

TEST_F(DespawnObjectTest, ParticlesAndSoundHoldTheWindDownBack) {
    SceneObject* t = Template("Fx", [](SceneObject& root) {
        auto* d = root.AddComponent<DespawnObject>();
        // Without force, the copy stays until its particles and sound have ended. The sound of 2 s
        // outlasts the particles of 1 s, so it decides: at 1.7 s the copy is still active, at 2.2
        // s it is not.
        d->forceDespawn = false;
        auto* ps = root.AddComponent<ParticleSystem>();
        ps->startLifetime = 1.0f;
        auto* audio = root.AddComponent<AudioSource>();
        audio->clip = std::make_shared<AudioClip>(AudioClip{"boom", 2.0f});
    });
    SceneObject* copy = SpawnAt(t);
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
    Runtime::RunFor(1.0f);
    PoolManager::Despawn(copy);
    Runtime::RunFor(0.7f);
    EXPECT_TRUE(copy->activeSelf()) << "the sound runs until 2 s after the spawn";
    Runtime::RunFor(0.5f);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->GetComponent<ParticleSystem>()->IsAlive());
}

TEST_F(DespawnObjectTest, DetachedChildKeepsTheCopyBusyUntilItReturns) {
    SceneObject* t = Template("Fx", [](SceneObject& root) {
        root.AddComponent<DespawnObject>();
        SceneObject* spark = SceneObject::Create("Spark", root.transform());
        spark->transform()->setLocalPosition(Vector3(0, 1, 0));
        auto* d = spark->AddComponent<DespawnObject>();
        d->isChild = true;
        d->forceDespawn = false;
        spark->AddComponent<ParticleSystem>()->startLifetime = 0.5f;
    });
    // One copy and no growth, so a later spawn can return only this copy or null, which shows
    // directly whether it counts as free.
    SceneObject* copy = SpawnAt(t, 1, false);
    // Fetched now because the child leaves the copy during the wind-down and could not be reached
    // through it then.
    Transform* spark = copy->transform()->GetChild(0);
    PoolManager::Despawn(copy);
    Frames(2);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(spark->parent(), nullptr) << "the child winds down on its own";
    EXPECT_TRUE(spark->sceneObject()->activeSelf());
    // The root is already inactive, but reusing it now would hand out a copy lacking its child.
    EXPECT_EQ(SpawnAt(t, 1, false), nullptr) << "its detached child still winds down";

    Runtime::RunFor(0.6f);
    EXPECT_EQ(spark->parent(), copy->transform());
    // The child returns to the offset it had in the template, so repeated use does not move it
    // away from its parent.
    EXPECT_EQ(spark->localPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(spark->sceneObject()->activeSelf());
    EXPECT_EQ(SpawnAt(t, 1, false), copy);
    EXPECT_TRUE(spark->sceneObject()->activeSelf()) << "a root activates its direct children on spawn";
}

}  // namespace
