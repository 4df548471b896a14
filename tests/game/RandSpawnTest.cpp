/*
 * Runs RandSpawn through simulated time and checks what it spawned through the pool counts and the
 * static counter NimkinNum. Prize and Area make the templates and trigger boxes, and Spawner wires
 * them to a component before activating it. Spawning begins after one second and repeats every
 * tenth of a second, limited by the pool size of each template and by a shared cap of 30.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/GifSet.h"
#include "game/PoolManager.h"
#include "game/RandSpawn.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class RandSpawnTest : public GameTest {
protected:
    SceneObject* Prize() {
        return Template("Bear", [](SceneObject& root) { root.AddComponent<GifSet>(); });
    }
    // The position is the middle of the box: centre (1, 2, 3) with size (2, 1, 4) spans x 0 to 2
    // and z 1 to 5.
    Transform* Area(Vector3 center, Vector3 size) {
        SceneObject* go = SceneObject::Create("Area");
        go->transform()->setPosition(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize(size);
        return go->transform();
    }
    // The amount is the number of pooled copies for each template, which also bounds how many of
    // it can be live.
    RandSpawn* Spawner(std::vector<SceneObject*> prizes, std::vector<Transform*> areas, int amount = 10) {
        SceneObject* go = SceneObject::Create("Spawner");
        go->SetActive(false);
        auto* spawner = go->AddComponent<RandSpawn>();
        for (auto* p : prizes) spawner->prefabs.emplace_back(p);
        for (auto* a : areas) spawner->address.emplace_back(a);
        spawner->amount = amount;
        go->SetActive(true);
        return spawner;
    }
    static int Live(SceneObject* t) { return PoolManager::GetActiveObjectCountInPool(t); }
};

TEST_F(RandSpawnTest, FirstSpawnAfterOneSecondThenEveryTenthOfASecond) {
    // A value other than 0 makes the reset visible.
    RandSpawn::NimkinNum = 7;
    SceneObject* t = Prize();
    Spawner({t}, {Area(Vector3(0, 2, 0), Vector3(2, 1, 4))});
    EXPECT_EQ(RandSpawn::NimkinNum, 0) << "reset by the spawner";
    EXPECT_EQ(PoolManager::GetObjectCountInPool(t), 10) << "the pools are made at creation";
    // Steps of 0.01 s bracket the spawn times: none by 0.95 s, one by 1.05 s, and six by 1.55 s
    // (1.0, 1.1, up to 1.5).
    Runtime::RunFor(0.95f, 0.01f);
    EXPECT_EQ(RandSpawn::NimkinNum, 0);
    Runtime::RunFor(0.1f, 0.01f);
    EXPECT_EQ(RandSpawn::NimkinNum, 1);
    Runtime::RunFor(0.5f, 0.01f);
    EXPECT_EQ(RandSpawn::NimkinNum, 6);
}

TEST_F(RandSpawnTest, SpawnPointsLieInTheAreaAtItsCentreHeight) {
    SceneObject* t = Prize();
    Spawner({t}, {Area(Vector3(1, 2, 3), Vector3(2, 1, 4))}, 20);
    Runtime::RunFor(3.0f);
    auto copies = PoolManager::GetPool(t);
    ASSERT_EQ(Live(t), 20);
    // Both start outside the area, so the first copy replaces them.
    float minX = 99, maxX = -99;
    for (SceneObject* copy : copies) {
        Vector3 p = copy->transform()->position();
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_GE(p.z, 1.0f);
        EXPECT_LE(p.z, 5.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 1.0f) << "spread over the area";
}

TEST_F(RandSpawnTest, AtMostThirtyLivePrizesAndExhaustedPoolsAreSkipped) {
    SceneObject* a = Prize();
    SceneObject* b = Prize();
    SceneObject* c = Prize();
    Spawner({a, b, c}, {Area(Vector3(0, 2, 0), Vector3(2, 1, 2)), Area(Vector3(5, 2, 0), Vector3(2, 1, 2))});
    // Three pools of 10 add up to exactly the cap of 30. Twelve seconds hold over 100 spawn times,
    // so the total is reached even if many of them yield nothing.
    Runtime::RunFor(12.0f);
    EXPECT_EQ(RandSpawn::NimkinNum, 30);
    EXPECT_EQ(Live(a) + Live(b) + Live(c), 30);
    EXPECT_EQ(Live(a), 10) << "each template gives at most its 10 copies";

}

TEST_F(RandSpawnTest, CapCountsEveryLivePrizeOfTheScene) {
    SceneObject* t = Prize();
    Spawner({t}, {Area(Vector3(0, 2, 0), Vector3(2, 1, 2))});
    // Set after Spawner, which resets the counter to 0.
    RandSpawn::NimkinNum = 29;  // as if 29 other prizes were live
    Runtime::RunFor(1.05f);
    EXPECT_EQ(RandSpawn::NimkinNum, 30) << "29 live: one more";
    EXPECT_EQ(Live(t), 1);
    // The pool still has nine free copies, so only the cap can hold spawning back.
    Runtime::RunFor(1.0f);
    EXPECT_EQ(Live(t), 1) << "30 live: none";

    PoolManager::Despawn(PoolManager::GetPool(t)[0]);
    EXPECT_EQ(RandSpawn::NimkinNum, 29);
    // Long enough for one spawn time; if a second falls inside, it finds 30 live again.
    Runtime::RunFor(0.15f);
    EXPECT_EQ(RandSpawn::NimkinNum, 30) << "one taken back, one spawned within 0.1 s";
    EXPECT_EQ(Live(t), 1);
}

TEST_F(RandSpawnTest, NothingToSpawnWithoutAreasTemplatesOrColliders) {
    SceneObject* t = Prize();
    // Each spawner lacks one thing: templates, areas, or a collider on its area. Two seconds take
    // all three past their first spawn time.
    Spawner({}, {Area(Vector3::zero, Vector3::one)});
    Spawner({t}, {});
    Spawner({t}, {SceneObject::Create("NoCollider")->transform()});
    Runtime::RunFor(2.0f);
    EXPECT_EQ(Live(t), 0);
}

}  // namespace
