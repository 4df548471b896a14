/*
 * Follows a prize through the pool and checks what GifSet does at each stage: the level, tag and
 * layer it sets, the strategy it picks by type, and the state it resets when the prize is handed
 * out again. Prize builds a template with a body, a collider and a child renderer, and SpawnOne
 * takes copies of it from PoolManager. All of the templates in one test share a single material,
 * so a highlight written to the wrong place would show.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GifSet.h"
#include "game/PoolManager.h"
#include "game/RandSpawn.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class PrizeTest : public GameTest {
protected:
    SceneObject* Prize(GifSet::GifLevel level, GifSet::GifType type = GifSet::GifType::Static) {
        return Template("Bear", [this, level, type](SceneObject& root) {
            auto* body = root.AddComponent<Rigidbody>();
            body->setIsKinematic(true);
            root.AddComponent<BoxCollider>();
            SceneObject* skin = SceneObject::Create("Skin", root.transform());
            skin->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
            auto* gif = root.AddComponent<GifSet>();
            gif->giflevel = level;
            gif->gifType = type;
        });
    }
    SceneObject* SpawnOne(SceneObject* t) { return PoolManager::Spawn(t, Vector3(0, 5, 0), Quaternion::identity); }
    std::shared_ptr<Material> shared = std::make_shared<Material>("Plush");
};

TEST_F(PrizeTest, LevelsTagAndLayer) {
    // Settings from 1 to 8 become levels counted from 0, so 5 gives 4. Values outside that range,
    // here 0, 9 and -3, fall back to level 0.
    const std::pair<int, int> levels[] = {{1, 0}, {2, 1}, {5, 4}, {8, 7}, {0, 0}, {9, 0}, {-3, 0}};
    for (auto [set, expected] : levels) {
        SCOPED_TRACE(set);
        SceneObject* copy = SpawnOne(Prize(static_cast<GifSet::GifLevel>(set)));
        auto* gif = copy->GetComponent<GifSet>();
        EXPECT_EQ(gif->getlevel(), expected);
        EXPECT_EQ(copy->tag(), "bear");
        EXPECT_EQ(copy->layer(), 8);
    }
}

TEST_F(PrizeTest, StrategyRunsOnceBeforeTheFirstHandOut) {
    struct Case {
        int type;
        const char* logged;
        bool hasStrategy;
    };
    // A null text means that no message is checked. Type 2 logs its message but sets no strategy,
    // and 7, which is no listed type, is treated as static.
    const Case cases[] = {{0, nullptr, true},
                          {1, "AniGif state", true},
                          {2, "Entered flee or hide state", false},
                          {7, "Static state", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        SceneObject* t = Prize(GifSet::GifLevel::three, static_cast<GifSet::GifType>(c.type));
        SceneObject* copy = SpawnOne(t);
        Frames(1);
        // Returned and handed out a second time, so a strategy run on every spawn would log twice
        // and fail the count of 1 below.
        PoolManager::Despawn(copy);
        ASSERT_EQ(SpawnOne(t), copy);
        Frames(1);
        auto* gif = copy->GetComponent<GifSet>();
        EXPECT_EQ(gif->Setgif != nullptr, c.hasStrategy);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        EXPECT_EQ(log.Count("AniGif"), c.type == 1 ? 2 : 0) << "\"AniGif state\" and the strategy's \"AniGif\"";
        EXPECT_EQ(gif->getlevel(), 2) << "the level travels with the copy";
    }
}

TEST_F(PrizeTest, HandOutsKeepTheLiveCountAndTheBodyAndClearTheScoredFlag) {
    // The live count is static and outlasts a test, so it starts from a known value here.
    RandSpawn::NimkinNum = 0;
    SceneObject* t = Prize(GifSet::GifLevel::one);
    SceneObject* copy = SpawnOne(t);
    auto* gif = copy->GetComponent<GifSet>();
    auto* body = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(RandSpawn::NimkinNum, 1);
    EXPECT_FALSE(body->isKinematic()) << "it falls into the pile";
    gif->setDirty(true);

    PoolManager::Despawn(copy);
    // The count follows hand-outs, not existing copies: the despawned prize is still in the pool
    // but no longer counted.
    EXPECT_EQ(RandSpawn::NimkinNum, 0);
    EXPECT_TRUE(body->isKinematic());
    // The scored flag outlives the despawn; it is the next hand-out that clears it.
    EXPECT_TRUE(gif->Dirty());

    ASSERT_EQ(SpawnOne(t), copy);
    EXPECT_FALSE(gif->Dirty()) << "a pooled prize scores on every landing";
    EXPECT_EQ(RandSpawn::NimkinNum, 1);
}

TEST_F(PrizeTest, HighlightFadesThroughTheRenderersOwnPropertyBlock) {
    SceneObject* t = Prize(GifSet::GifLevel::one);
    SceneObject* a = SpawnOne(t);
    // A second prize with the same material, left without a highlight for comparison.
    SceneObject* b = SpawnOne(t);
    Frames(1);
    auto* gif = a->GetComponent<GifSet>();
    auto* renderer = a->GetComponentInChildren<Renderer>();
    ASSERT_EQ(gif->RR.get(), renderer) << "the first renderer among the children";
    MaterialOverrides block;
    renderer->GetPropertyBlock(block);
    EXPECT_LT(block.GetFloat("_AniChange"), 0.0f) << "the first frame writes a small negative value once";
    // Counting writes catches what the value cannot show: a block rewritten every frame with the
    // same number.
    int writes = renderer->propertyBlockWrites();
    Frames(5);
    EXPECT_EQ(renderer->propertyBlockWrites(), writes) << "nothing more below 0";

    // The value falls by 3 a second: 1.5 is down to 0.75 after 0.25 s and passes 0 at 0.5 s, so it
    // is negative by 0.55 s. The tolerance of 0.06 equals 0.02 s of fading.
    gif->setReducetime(1.5f);
    Runtime::RunFor(0.25f);
    renderer->GetPropertyBlock(block);
    EXPECT_NEAR(block.GetFloat("_AniChange"), 0.75f, 0.06f);
    Runtime::RunFor(0.3f);
    EXPECT_LT(gif->reducetime(), 0.0f);
    EXPECT_FALSE(shared->HasProperty("_AniChange")) << "the shared material is never touched";
    MaterialOverrides other;
    b->GetComponentInChildren<Renderer>()->GetPropertyBlock(other);
    EXPECT_LT(other.GetFloat("_AniChange"), 0.0f);
}

}  // namespace
