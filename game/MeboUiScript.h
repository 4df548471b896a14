#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

/// A UI holder kept across scene loads: binds three buttons to the achievement and leaderboard operations.
/// A later duplicate hands all three of its button references to the kept one, which rebinds them.
class MeboUiScript : public engine::Behaviour {
    ENGINE_COMPONENT(MeboUiScript, engine::Behaviour)
public:
    MeboUiScript() = default;
    MeboUiScript(const MeboUiScript&) = default;

    static void DeclareMethods(engine::MethodTable<MeboUiScript>& methods);

    static MeboUiScript* Instance() { return instance.get(); }

    engine::Handle<engine::Button> bt_unlock;
    engine::Handle<engine::Button> bt_showArch;
    engine::Handle<engine::Button> bt_showLeaderboard;

    void Unlock();
    void ShowAchievements();
    void ShowLeaderboards();
    void Increment();
    void GetPoint();
    void Restart();
    void UpdatePointsText();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void BindButtons();

    static inline engine::Handle<MeboUiScript> instance;
    /// The instance kept across scenes (Instance may name a later one until it is removed).
    static inline engine::Handle<MeboUiScript> kept;
};
