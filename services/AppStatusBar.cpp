/*
 * Applies the component's two settings to the status bar once, at creation, and returns early off
 * Android.
 */
#include "services/AppStatusBar.h"

#include "engine/core/Application.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(AppStatusBar);

void AppStatusBar::OnCreate() {
    if (Application::platform() != RuntimePlatform::Android) return;
    AndroidStatusBar::setDimmed(!statusBar);
    AndroidStatusBar::setStatusBarState(states);
}
