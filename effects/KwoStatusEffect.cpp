/*
 * Turns two claw events into object visibility and animator triggers, and offers blur, spawning
 * and light calls that are also registered by name. The listeners are added at the first frame, if
 * a claw engine is found; the named calls work without one. A countdown run each frame drives the
 * global shader float.
 */
#include "effects/KwoStatusEffect.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Shader.h"
#include "game/PoolManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KwoStatusEffect);

void KwoStatusEffect::OnCreate() {
    SBB = Object::FindFirst<ScreenBlurBox>();
    for (auto& prefab : prefabs) PoolManager::CreatePool(prefab.get(), amount);
}

void KwoStatusEffect::OnFirstFrame() {
    if (sreentex) sreentex->setEnabled(true);
    SCE = Object::FindFirst<KwoClawEngine>();
    if (!SCE) return;
    // Owned by this component: a destroyed effect is never called.
    SCE->controlAtion.Add(this, &KwoStatusEffect::activeobjfun);
    SCE->lockAtion.Add(this, &KwoStatusEffect::closeobjfun);
}

void KwoStatusEffect::OnFrame() {
    // Tested before the subtraction, so the frame that crosses zero still writes 0 once: 0.01 s
    // left less a 0.016 s frame gives 0. After that the global is left alone.
    if (timef <= 0.0f) return;
    timef -= Time::deltaTime();
    Shader::SetGlobalFloat("LightVolume", timef > 0.0f ? 1.0f : 0.0f);
}

void KwoStatusEffect::SwichSBB() {
    if (!SBB) return;
    if (!SBB->enabled())
        SBB->setEnabled(true);
    else
        SBB->OnReduce();
}

void KwoStatusEffect::ShowSBB() {
    if (SBB) SBB->setEnabled(true);
}

void KwoStatusEffect::HideSBB() {
    if (SBB) SBB->setEnabled(false);
}

void KwoStatusEffect::SpawnAll() {
    for (auto& prefab : prefabs) PoolManager::Spawn(prefab.get(), Vector3::zero, Quaternion::identity, 2, true, -1);
}

void KwoStatusEffect::openlight() {
    SetGroup(activeobj, true);
    Trigger("bright");
}

// Restarts the countdown at 1 s, so repeated calls do not add up.
void KwoStatusEffect::Lightting() { timef = 1.0f; }

void KwoStatusEffect::activeobjfun(SceneObject* /*claw*/) {
    SetGroup(activeobj, true);
    SetGroup(cancontol, false);
    Trigger("bright");
}

void KwoStatusEffect::closeobjfun(SceneObject* /*claw*/) {
    SetGroup(activeobj, false);
    SetGroup(lockcontol, true);
    Trigger("waring");
}

// Empty handles in a group are skipped.
void KwoStatusEffect::SetGroup(const std::vector<Handle<SceneObject>>& group, bool active) {
    for (const auto& go : group)
        if (go) go->SetActive(active);
}

void KwoStatusEffect::Trigger(const char* name) {
    if (At) At->SetTrigger(name);
}
