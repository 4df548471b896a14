#pragma once
#include "engine/core/Behaviour.h"
#include "engine/sdk/AndroidStatusBar.h"

/// Sets the Android system status bar when it is made: undimmed when `statusBar` is set, dimmed otherwise, in
/// the state `states`. Nothing on other platforms.
class AppStatusBar : public engine::Behaviour {
    ENGINE_COMPONENT(AppStatusBar, engine::Behaviour)
public:
    AppStatusBar() = default;
    AppStatusBar(const AppStatusBar&) = default;

    bool statusBar = false;
    engine::AndroidStatusBar::States states = engine::AndroidStatusBar::States::Visible;

    void OnCreate() override;
};
