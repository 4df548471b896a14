#pragma once
#include <vector>

#include "effects/ScreenBlurBox.h"
#include "effects/ScreenTexture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/KwoClawEngine.h"

/// Answers the claw's phases on screen. When the claw locks on its grab, `activeobj` is hidden, `lockcontol`
/// shown and `At` gets "waring"; when the claw is about to open over the basket, `activeobj` is shown again,
/// `cancontol` hidden and `At` gets "bright". It also drives the scene's screen blur, pools and spawns the effect
/// templates, and holds the global shader float "LightVolume" at 1 while `timef` runs down.
class KwoStatusEffect : public engine::Behaviour {
    ENGINE_COMPONENT(KwoStatusEffect, engine::Behaviour)
public:
    KwoStatusEffect() = default;
    KwoStatusEffect(const KwoStatusEffect&) = default;

    /// The play scene's claw engine, found at the first frame.
    engine::Handle<KwoClawEngine> SCE;
    /// Gets "bright" and "waring"; may be null.
    engine::Handle<engine::Animator> At;
    /// The scene's blur, found at creation.
    engine::Handle<ScreenBlurBox> SBB;
    std::vector<engine::Handle<engine::SceneObject>> activeobj;
    std::vector<engine::Handle<engine::SceneObject>> cancontol;
    std::vector<engine::Handle<engine::SceneObject>> lockcontol;
    /// Seconds left during which "LightVolume" is held at 1.
    float timef = 2.0f;
    /// Enabled at the first frame when set.
    engine::Handle<ScreenTexture> sreentex;
    /// Effect templates pooled at creation and spawned by SpawnAll.
    std::vector<engine::Handle<engine::SceneObject>> prefabs;
    /// Copies made for each template's pool.
    int amount = 0;

    /// Enables a disabled blur (fade-in); fades an enabled one out.
    void SwichSBB();
    void ShowSBB();
    /// Disables the blur at once.
    void HideSBB();
    /// Spawns one copy of each template at the origin.
    void SpawnAll();
    /// Shows `activeobj` and sets "bright".
    void openlight();
    /// One more second of "LightVolume" at 1.
    void Lightting();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    static void DeclareMethods(engine::MethodTable<KwoStatusEffect>& m) {
        m.Add("SwichSBB", &KwoStatusEffect::SwichSBB);
        m.Add("ShowSBB", &KwoStatusEffect::ShowSBB);
        m.Add("HideSBB", &KwoStatusEffect::HideSBB);
        m.Add("SpawnAll", &KwoStatusEffect::SpawnAll);
        m.Add("openlight", &KwoStatusEffect::openlight);
        m.Add("Lightting", &KwoStatusEffect::Lightting);
    }

private:
    /// Listener of the claw's controlAtion.
    void activeobjfun(engine::SceneObject* claw);
    /// Listener of the claw's lockAtion.
    void closeobjfun(engine::SceneObject* claw);
    static void SetGroup(const std::vector<engine::Handle<engine::SceneObject>>& group, bool active);
    void Trigger(const char* name);
};
