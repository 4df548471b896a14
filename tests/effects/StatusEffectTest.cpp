/*
 * Drives KwoStatusEffect, ScreenBlurBox and ScreenTexture through simulated frames and checks what
 * they leave in shader globals, materials, object pools and render targets. The tests build an
 * effect on an inactive object, configure it, activate it, then step time with Frames and read the
 * results. Cameras and blurs have to exist before the effect, because it looks the blur up while
 * it is being activated. Frame lengths such as 0.125 and 0.25 are exact in binary, so summed times
 * can be compared with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/EffectShaders.h"
#include "effects/KwoStatusEffect.h"
#include "effects/ScreenBlurBox.h"
#include "effects/ScreenTexture.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"
#include "game/PoolManager.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

// The helpers create scene objects and hand back raw pointers or handles; the scene owns the
// objects.
class StatusEffectTest : public GameTest {
protected:
    /// A status effect built inactive, configured, then activated (as a scene builds it).
    KwoStatusEffect* MakeEffect(const std::function<void(KwoStatusEffect&)>& configure) {
        // The object is inactive before the component is added, so the fields set by `configure`
        // are in place when activation runs the effect's startup. Pools and the blur reference can
        // be checked straight after this returns, without a frame.
        SceneObject* go = SceneObject::Create("StatusEffect");
        go->SetActive(false);
        auto* effect = go->AddComponent<KwoStatusEffect>();
        configure(*effect);
        go->SetActive(true);
        return effect;
    }

    static Camera* MakeCamera() {
        SceneObject* go = SceneObject::Create("Main Camera");
        // Five units back along z, so a box at the origin is in view.
        go->transform()->setPosition(Vector3(0, 0, -5));
        return go->AddComponent<Camera>();
    }

    static ScreenBlurBox* MakeBlur(Camera* camera) {
        auto* blur = camera->sceneObject()->AddComponent<ScreenBlurBox>();
        // Disabled up front, so a test decides when the fade starts: by calling the effect or by
        // enabling the blur directly.
        blur->setEnabled(false);
        // A fresh material for each blur, so the `_BlurScale` read back can only come from this
        // one.
        blur->material = std::make_shared<Material>("blur");
        return blur;
    }

    static std::vector<Handle<SceneObject>> Group(const char* name, int count) {
        std::vector<Handle<SceneObject>> group;
        // Names carry the index, so Group("active", 3) makes active0, active1 and active2. The
        // objects start active.
        for (int i = 0; i < count; ++i) group.emplace_back(SceneObject::Create(name + std::to_string(i)));
        return group;
    }

    static bool AllActive(const std::vector<Handle<SceneObject>>& group, bool active) {
        // Handles whose object is gone are skipped, so an empty or fully destroyed group passes
        // for either value of `active`.
        for (const auto& go : group)
            if (go && go->activeSelf() != active) return false;
        return true;
    }
};

TEST_F(StatusEffectTest, LightVolumeHoldsForTwoSecondsThenOneMoreAfterLightting) {
    MakeEffect([](KwoStatusEffect&) {});
    const float dt = 0.25f;
    // Seven frames of 0.25 s make 1.75 s, just short of the two seconds; the eighth reaches 2.0
    // and writes the 0.
    Frames(7, dt);
    EXPECT_EQ(Shader::GetGlobalFloat("LightVolume"), 1.0f);
    Frames(1, dt);
    EXPECT_EQ(Shader::GetGlobalFloat("LightVolume"), 0.0f) << "written 0 on the frame the time runs out";
    Frames(10, dt);
    // One write per frame for eight frames: seven of 1 and the closing 0. The ten idle frames must
    // add none, which the value alone could not show.
    EXPECT_EQ(Shader::GlobalWrites("LightVolume"), 8) << "then left alone";

    auto* effect = Object::FindFirst<KwoStatusEffect>();
    effect->Lightting();
    // Three frames make 0.75 s and the fourth completes the second, so four writes join the
    // earlier eight to give 12.
    Frames(3, dt);
    EXPECT_EQ(Shader::GetGlobalFloat("LightVolume"), 1.0f);
    Frames(1, dt);
    EXPECT_EQ(Shader::GetGlobalFloat("LightVolume"), 0.0f);
    Frames(4, dt);
    EXPECT_EQ(Shader::GlobalWrites("LightVolume"), 12) << "exactly one more second";
}

TEST_F(StatusEffectTest, ClawEventsSwitchEveryObjectOfGroupsOfAnyLength) {
    SceneObject* claw = SceneObject::Create("Crane");
    auto* engineComponent = claw->AddComponent<KwoClawEngine>();
    auto* animator = SceneObject::Create("Lights")->AddComponent<Animator>();
    auto activeobj = Group("active", 3);
    auto cancontol = Group("cancontrol", 1);
    auto lockcontol = Group("lock", 5);
    // The lock group starts hidden so that the lock event has something visible to do; the other
    // two groups start shown.
    for (auto& go : lockcontol) go->SetActive(false);
    // Destroyed before the groups are copied into the effect, so the effect receives a dead handle
    // in the middle of its list and must carry on to the third member.
    Object::DestroyImmediate(activeobj[1].get());  // a missing member is skipped
    MakeEffect([&](KwoStatusEffect& e) {
        e.At = animator;
        e.activeobj = activeobj;
        e.cancontol = cancontol;
        e.lockcontol = lockcontol;
    });
    // The claw reference is checked after a frame has run, and the events are raised only after
    // that, once the effect is listening.
    Frames(1);
    EXPECT_EQ(Object::FindFirst<KwoStatusEffect>()->SCE.get(), engineComponent);

    // No frame runs between the event and the checks: the handlers finish inside Invoke.
    engineComponent->lockAtion.Invoke(claw);
    EXPECT_TRUE(AllActive(activeobj, false));
    EXPECT_TRUE(AllActive(lockcontol, true));
    EXPECT_TRUE(AllActive(cancontol, true));
    EXPECT_TRUE(animator->IsTriggerSet("waring"));

    // The control event is not a plain reverse of the lock event. It shows `activeobj` and hides
    // `cancontol`, but leaves `lockcontol` as the lock event set it.
    engineComponent->controlAtion.Invoke(claw);
    EXPECT_TRUE(AllActive(activeobj, true));
    EXPECT_TRUE(AllActive(cancontol, false));
    EXPECT_TRUE(AllActive(lockcontol, true)) << "never hidden again by the effect";
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"waring", "bright"}));
}

TEST_F(StatusEffectTest, NoClawAndNoAnimatorLeaveThePublicOperationsWorking) {
    auto activeobj = Group("active", 2);
    // Hidden first, so that openlight has to switch them on for the check to pass.
    for (auto& go : activeobj) go->SetActive(false);
    auto* effect = MakeEffect([&](KwoStatusEffect& e) { e.activeobj = activeobj; });
    Frames(1);
    EXPECT_FALSE(effect->SCE);
    effect->openlight();
    EXPECT_TRUE(AllActive(activeobj, true));
    effect->SwichSBB();  // no blur in the scene: nothing happens
    effect->HideSBB();
}

TEST_F(StatusEffectTest, SpawnAllTakesFromPoolsMadeAtCreationThatNeverGrow) {
    SceneObject* spark = Template("Spark");
    SceneObject* ring = Template("Ring");
    auto* effect = MakeEffect([&](KwoStatusEffect& e) {
        e.prefabs = {spark, ring};
        e.amount = 1;
    });
    // No frame has run yet, so the pool was filled during activation: one object for `amount` 1,
    // still inactive.
    EXPECT_EQ(PoolManager::GetObjectCountInPool(spark), 1);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(spark), 0);

    effect->SpawnAll();
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(spark), 1);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(ring), 1);
    EXPECT_EQ(PoolManager::GetPool(ring)[0]->transform()->position(), Vector3::zero);
    // The single spark is already in use, so this second call finds nothing free. The count
    // staying at 1 shows that no extra object was created.
    effect->SpawnAll();
    EXPECT_EQ(PoolManager::GetObjectCountInPool(spark), 1) << "an exhausted pool made at creation does not grow";

    SceneObject* empty = Template("Empty");
    // `amount` is left at its default here, which is the zero case.
    auto* none = MakeEffect([&](KwoStatusEffect& e) { e.prefabs = {empty}; });
    none->SpawnAll();
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(empty), 0) << "amount 0 shows nothing";
}

TEST_F(StatusEffectTest, BlurFadesInThenOutAndSwitchesItselfOff) {
    ScreenBlurBox* blur = MakeBlur(MakeCamera());
    auto* effect = MakeEffect([](KwoStatusEffect&) {});
    // The blur component is disabled at this point, so the lookup must not be limited to enabled
    // components.
    ASSERT_EQ(effect->SBB.get(), blur) << "found while disabled";
    const float dt = 0.125f;

    // Called while the blur is off, the switch starts a fade-in; called again at 0.5, it starts
    // the fade-out.
    effect->SwichSBB();
    EXPECT_TRUE(blur->enabled());
    // The strength rises by one per second, so two frames of 0.125 s give 0.25, and the material
    // receives the same value.
    Frames(2, dt);
    EXPECT_EQ(blur->material->GetFloat("_BlurScale"), 0.25f);
    // Two of these four frames reach 0.5; the other two would carry it to 0.75 if the fade did not
    // stop.
    Frames(4, dt);
    EXPECT_EQ(blur->SA, 0.5f) << "stops at the first value at or above 0.5";

    effect->SwichSBB();
    Frames(1, dt);
    EXPECT_EQ(blur->SA, 0.375f);
    // From 0.375, three steps reach 0 and the fourth frame leaves room for the switch-off.
    Frames(4, dt);
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->material->GetFloat("_BlurScale"), 0.0f);
}

TEST_F(StatusEffectTest, HideInTheMiddleOfTheFadeStopsItAndShowStartsFromZero) {
    ScreenBlurBox* blur = MakeBlur(MakeCamera());
    auto* effect = MakeEffect([](KwoStatusEffect&) {});
    const float dt = 0.125f;
    effect->ShowSBB();
    Frames(2, dt);
    effect->HideSBB();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->material->GetFloat("_BlurScale"), 0.0f);
    // Had the fade-in survived the hide, these frames would have raised `SA` to 0.375.
    Frames(3, dt);
    EXPECT_EQ(blur->SA, 0.0f) << "both routines stopped";
    effect->ShowSBB();
    Frames(1, dt);
    // One step from zero gives 0.125; resuming from the 0.25 reached before the hide would give
    // 0.375.
    EXPECT_EQ(blur->SA, 0.125f);

    effect->SwichSBB();  // fade-out during the fade-in: it ends the fade-in and runs down from here
    // The first frame takes 0.125 down to 0 and the second leaves room for the switch-off. A
    // fade-in still running would add back what the fade-out takes away, and the blur would never
    // end.
    Frames(2, dt);
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->material->GetFloat("_BlurScale"), 0.0f);
}

TEST_F(StatusEffectTest, BlurRunsAtAnEighthInThreeTargetsGivenBack) {
    Screen::SetResolution(1000, 500);
    Camera* camera = MakeCamera();
    ScreenBlurBox* blur = MakeBlur(camera);
    blur->setEnabled(true);
    Frames(1);
    // An eighth of 1000 x 500 is 125 x 62.5, and the height is cut to 62. Only requests of that
    // size without a depth buffer are counted.
    int small = 0;
    for (const auto& r : RenderTexturePool::requests())
        if (r.width == 125 && r.height == 62 && r.depth == 0) ++small;
    EXPECT_EQ(small, 3);
    // Checked after the frame, so a target that was taken but not released would show up here.
    EXPECT_EQ(RenderTexturePool::inUse(), 0);
    const auto& blits = Graphics::blits();
    // Three blur passes between the small targets, then one blit that brings the result to the
    // screen.
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_EQ(blits[0].offsets(), (std::vector<Vector2>{{1, 1}, {-1, 1}, {1, 1}, {1, -1}}));
    EXPECT_EQ(blits[1].offsets(), (std::vector<Vector2>{{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}}));
    EXPECT_EQ(blits[2].offsets(), (std::vector<Vector2>{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}));
    EXPECT_EQ(blits[3].destination, "<screen>");

    blur->BlurSize = 0.0f;
    // The log still holds the first frame's four blits, so it is emptied before counting the copy.
    Graphics::ClearBlits();
    Frames(1);
    ASSERT_EQ(Graphics::blits().size(), 1u) << "BlurSize 0 copies the image unchanged";
    EXPECT_EQ(Graphics::blits()[0].kind, Graphics::BlitRecord::Kind::Copy);
}

TEST_F(StatusEffectTest, BlurSoftensTheCameraImageAsItFadesIn) {
    Camera* camera = MakeCamera();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black;
    // Rendering into a texture of the test's own lets the finished image be read back pixel by
    // pixel.
    auto image = std::make_shared<RenderTexture>(96, 96, 24);
    camera->setTargetTexture(image);
    SceneObject* box = SceneObject::Create("box");
    box->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(3, 3, 0.1f)));
    // An unlit white box on black gives only the two extremes, so whatever lies between 0.1 and
    // 0.9 comes from the blur.
    auto white = std::make_shared<Material>("white", "Unlit/Color");
    white->setColor(Color::white);
    box->AddComponent<MeshRenderer>()->setSharedMaterial(white);
    ScreenBlurBox* blur = MakeBlur(camera);
    blur->material->shader = EffectShaders::FourTapBlur;
    // Pixels neither black nor white: the soft edge.
    auto soft = [&] {
        int n = 0;
        for (const Color& c : image->pixels()) n += c.r > 0.1f && c.r < 0.9f;
        return n;
    };
    Frames(1);
    EXPECT_EQ(soft(), 0) << "a sharp image without the blur";
    blur->setEnabled(true);
    // There is no status effect here: enabling the blur is enough to start its fade-in. The 1.5 s
    // simulated are well beyond the half second it needs.
    Frames(30, 0.05f);
    // A lower bound rather than equality, because steps of 0.05 are not exact in binary and may
    // stop slightly above 0.5.
    EXPECT_GE(blur->SA, 0.5f);
    EXPECT_GT(soft(), 500);
    // Index 48 * 96 + 48 is row 48, column 48, the centre of the 96 x 96 image. It guards against
    // a blur that merely greys everything.
    EXPECT_GT(image->pixels()[48 * 96 + 48].r, 0.9f) << "the middle of the box stays white";
}

TEST_F(StatusEffectTest, BlurSwitchesItselfOffWithoutImageEffects) {
    SystemInfo::supportsImageEffects = false;
    ScreenBlurBox* blur = MakeBlur(MakeCamera());
    blur->setEnabled(true);
    Frames(1);
    EXPECT_FALSE(blur->enabled());
}

TEST_F(StatusEffectTest, ScreenTextureFollowsTheScreenAspect) {
    struct Case {
        int screenWidth, screenHeight, height;
    };
    // The width stays at 512 and the height follows the screen: 512 * 1920 / 1080 = 910.2, cut to
    // 910, and 512 * 1080 / 1920 = 288.
    for (const Case& c : {Case{1080, 1920, 910}, Case{1920, 1080, 288}}) {
        Screen::SetResolution(c.screenWidth, c.screenHeight);
        Camera* camera = MakeCamera();
        SceneObject* go = SceneObject::Create("ScreenTexture");
        go->SetActive(false);
        auto* screenTexture = go->AddComponent<ScreenTexture>();
        screenTexture->c = camera;
        // Camera and disabled state are both set before activation, so the texture seen later can
        // only come from the status effect enabling the component.
        screenTexture->setEnabled(false);
        go->SetActive(true);
        auto* effect = MakeEffect([&](KwoStatusEffect& e) { e.sreentex = screenTexture; });
        Frames(1);
        ASSERT_TRUE(screenTexture->tt) << "enabled by the status effect at its first frame";
        // Held in a local so that the texture can still be examined after the component is
        // disabled.
        auto tt = screenTexture->tt;
        EXPECT_EQ(tt->width(), 512);
        EXPECT_EQ(tt->height(), c.height);
        EXPECT_EQ(tt->depth(), 16);
        EXPECT_EQ(tt->antiAliasing, 4);
        EXPECT_EQ(tt->name, "meboTexture");
        EXPECT_EQ(tt->wrapMode, TextureWrapMode::Clamp);
        EXPECT_EQ(camera->targetTexture(), tt);
        EXPECT_EQ(Shader::GetGlobalTexture("sc"), tt);

        screenTexture->setEnabled(false);
        EXPECT_EQ(camera->targetTexture(), nullptr);
        EXPECT_FALSE(tt->isTemporary()) << "given back to the pool";
        // Removed at the end of each turn, so the second resolution starts without the first one's
        // camera, texture component or effect.
        Object::DestroyImmediate(effect->sceneObject());
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(camera->sceneObject());
    }

    auto* lone = SceneObject::Create("NoCamera")->AddComponent<ScreenTexture>();
    EXPECT_FALSE(lone->tt) << "without a camera enabling does nothing";
    // Disabling must also cope with never having had a texture to give back.
    lone->setEnabled(false);
}

}  // namespace
