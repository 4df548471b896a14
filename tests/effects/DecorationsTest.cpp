/*
 * Runs small scene effects frame by frame and checks where they leave their objects: a timed hide,
 * a pooled effect that returns itself, a colour chase over renderers and a shadow plane that
 * settles on the surface below it. The timed tests use a fixed frame length, so a delay becomes a
 * count of whole frames. Components are configured through their fields before the frames that use
 * them. ShadowPlaneTest adds box slabs as surfaces for the shadow to land on.
 */
#include <gtest/gtest.h>

#include "effects/KwoMeshInsColor.h"
#include "effects/Mebo_AutoDestructShuriken_coro.h"
#include "effects/SelfDisp.h"
#include "effects/SoildShadowPlane.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/PoolManager.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class DecorationsTest : public GameTest {};

// Seconds per frame. A delay ends in the first frame that reaches it: 0.35 s in the fourth, 0.25 s
// in the third.
constexpr float kFrame = 0.1f;

TEST_F(DecorationsTest, SelfDispHidesItsObjectAfterEachShowing) {
    SceneObject* go = SceneObject::Create("Hint");
    // Kept inactive until lesstime is set, because the activation is what loads the count from it.
    go->SetActive(false);
    auto* d = go->AddComponent<SelfDisp>();
    d->lesstime = 0.35f;
    go->SetActive(true);
    // Three frames make 0.3 s, short of 0.35; the fourth makes 0.4 s and hides the object.
    Frames(3, kFrame);
    EXPECT_TRUE(go->activeSelf());
    Frames(1, kFrame);
    EXPECT_FALSE(go->activeSelf());

    go->SetActive(true);
    // The activation itself puts the count back to the full 0.35, before another frame has run.
    EXPECT_FLOAT_EQ(d->lesstimet, 0.35f);
    Frames(3, kFrame);
    EXPECT_TRUE(go->activeSelf()) << "the count starts again with each showing";
    Frames(1, kFrame);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(DecorationsTest, PooledEffectReturnsAfterTheFullDelayOfItsLatestEnable) {
    SceneObject* effect =
        Template("Shuriken", [](SceneObject& g) { g.AddComponent<Mebo_AutoDestructShuriken_coro>(); });
    SceneObject* copy = PoolManager::Spawn(effect, Vector3::zero, Quaternion::identity, 1);
    ASSERT_NE(copy, nullptr);
    Frames(3, kFrame);
    // Switching off and on after 0.3 s must drop the wait under way and begin a new one. Four
    // frames later 0.7 s have passed since the spawn but only 0.4 s since the enable, so the copy
    // must still show; by 0.6 s after the enable it must be gone.
    copy->SetActive(false);
    copy->SetActive(true);
    Frames(4, kFrame);
    EXPECT_TRUE(copy->activeSelf()) << "the first wait was cancelled by the disable";
    Frames(2, kFrame);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(PoolManager::GetObjectCountInPool(effect), 1);
    EXPECT_EQ(PoolManager::Spawn(effect, Vector3::zero, Quaternion::identity, 1), copy) << "back in its pool";
}

TEST_F(DecorationsTest, InsColorChaseMovesHighlightAndLightDownTheRenderers) {
    SceneObject* root = SceneObject::Create("Cabinet");
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
        // Renderer 0 sits on the root itself and the others on its children. Each stands at an x
        // equal to its index, so the light's x tells which renderer it is over.
        SceneObject* bulb = i == 0 ? root : SceneObject::Create("Bulb" + std::to_string(i), root->transform());
        bulb->transform()->setPosition(Vector3(static_cast<float>(i), 0, 0));
        renderers.push_back(bulb->AddComponent<MeshRenderer>());
    }
    SceneObject* light = SceneObject::Create("Flash");
    auto* chase = root->AddComponent<KwoMeshInsColor>();
    chase->FlashLight = light->transform();
    chase->speed = 0.25f;

    // Reads the colours back from the property blocks and returns the index of the renderer in
    // AColor, or -1 if there is none. The rest must be in BColor, so a highlight left behind by an
    // earlier tick fails here.
    auto highlighted = [&] {
        int found = -1;
        for (int i = 0; i < 4; ++i) {
            MaterialOverrides block;
            renderers[static_cast<size_t>(i)]->GetPropertyBlock(block);
            if (block.GetColor("_Color") == chase->AColor) {
                EXPECT_EQ(found, -1) << "one highlight only";
                found = i;
            } else {
                EXPECT_EQ(block.GetColor("_Color"), chase->BColor);
            }
        }
        return found;
    };
    // Light over renderer, highlighted renderer, tick by tick: 3, 2, 1, then 1 stays while 0 is lit, then 3.
    const int lightAt[] = {3, 2, 1, 1, 3, 2};
    // Six ticks take in the wrap from renderer 0 back to 3 and one step past it.
    const int litAt[] = {3, 2, 1, 0, 3, 2};
    // One frame passes before the count begins; from then on the chase must move one step for
    // every three frames.
    Frames(1, kFrame);
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        Frames(3, kFrame);  // 0.25 s rounded up to whole frames
        EXPECT_EQ(highlighted(), litAt[tick]);
        EXPECT_EQ(light->transform()->position(), Vector3(static_cast<float>(lightAt[tick]), 0, 0.015f));
    }
}

TEST_F(DecorationsTest, InsColorChaseWithoutRenderersOrLightTicksHarmlessly) {
    SceneObject* go = SceneObject::Create("Empty");
    auto* chase = go->AddComponent<KwoMeshInsColor>();
    Frames(10, kFrame);
    EXPECT_EQ(chase->AddTime, 10.0f) << "a tick each frame of 0.1 s";
    // With no renderers to step through, the index stays at -1 however many ticks pass.
    EXPECT_EQ(chase->j, -1);
}

class ShadowPlaneTest : public DecorationsTest {
protected:
    // Makes a square box 0.2 thick whose upper face lies at height top, by placing the centre half
    // the thickness lower. The table with top 0.8 and size 2 has its centre at 0.7 and reaches
    // from -1 to 1 in x and z.
    static SceneObject* Slab(const char* name, float top, float size) {
        SceneObject* go = SceneObject::Create(name);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(Vector3(size, 0.2f, size));
        go->transform()->setPosition(Vector3(0, top - 0.1f, 0));
        return go;
    }
};

TEST_F(ShadowPlaneTest, BlobShadowLiesOnTheHighestSurfaceBelowItsCaster) {
    Slab("Floor", 0.0f, 20.0f);
    Slab("Table", 0.8f, 2.0f);
    SceneObject* prize = SceneObject::Create("Prize");
    prize->transform()->setPosition(Vector3(0.3f, 2.0f, 0.2f));
    auto* body = prize->AddComponent<BoxCollider>();
    body->setSize(Vector3(0.5f, 0.5f, 0.5f));
    // The caster shares the prize's position, inside the prize's box, which spans 1.75 to 2.25 in
    // height. The search downwards therefore meets that box before the table.
    SceneObject* caster = SceneObject::Create("Caster", prize->transform());
    SceneObject* shadow = SceneObject::Create("Shadow", prize->transform());
    auto* plane = shadow->AddComponent<SoildShadowPlane>();
    plane->castingPoint = caster->transform();
    Frames(1);

    EXPECT_EQ(shadow->transform()->parent(), prize->transform());
    // The plane rests 0.02 above the surface it finds: 0.8 + 0.02 on the table, 0 + 0.02 on the
    // floor.
    EXPECT_NEAR(shadow->transform()->position().y, 0.82f, 1e-4f) << "the prize's own box is skipped";
    EXPECT_NEAR(shadow->transform()->position().x, 0.3f, 1e-5f);
    EXPECT_LT(Vector3::Distance(shadow->transform()->forward(), Vector3::up), 1e-4f);

    // At x = 5 the prize is past the table's edge at 1 but still over the floor, which reaches to
    // 10.
    prize->transform()->setPosition(Vector3(5.0f, 2.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(shadow->transform()->position().y, 0.02f, 1e-4f) << "off the table it falls to the floor";
}

TEST_F(ShadowPlaneTest, WithoutCastingPointOrSurfaceThePlaneStaysPut) {
    SceneObject* shadow = SceneObject::Create("Lonely");
    shadow->transform()->setPosition(Vector3(1, 2, 3));
    shadow->AddComponent<SoildShadowPlane>();
    SceneObject* caster = SceneObject::Create("Caster");
    caster->transform()->setPosition(Vector3(4, 5, 6));
    SceneObject* other = SceneObject::Create("Other");
    // This plane has a caster but no collider below it, so it moves from where it was created to
    // the caster; the first plane has no caster and keeps its own position.
    other->AddComponent<SoildShadowPlane>()->castingPoint = caster->transform();
    Frames(2);
    EXPECT_EQ(shadow->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(other->transform()->position(), Vector3(4, 5, 6)) << "nothing below: it stays at the caster";
}

}  // namespace
