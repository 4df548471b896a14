#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/sdk/AndroidStatusBar.h"

/// Sets the Android system status bar when it is made: undimmed when `statusBar` is set, dimmed otherwise, in
/// the state `states`. Nothing on other platforms.
class AppStatusBar : public engine::MonoBehaviour {
    ENGINE_COMPONENT(AppStatusBar, engine::MonoBehaviour)
public:
    AppStatusBar() = default;
    AppStatusBar(const AppStatusBar&) = default;

    bool statusBar = false;
    engine::AndroidStatusBar::States states = engine::AndroidStatusBar::States::Visible;

    void Awake() override;
};
