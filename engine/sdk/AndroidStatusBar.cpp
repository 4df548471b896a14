/*
 * Keeps the status bar's settings in one record for the whole process, which the setters write and
 * the getters read. Setting a value counts as a change even if it was already held.
 */
#include "engine/sdk/AndroidStatusBar.h"

#include "engine/core/FrameHooks.h"

namespace engine {
namespace {

struct BarState {
    bool dimmed = false;
    AndroidStatusBar::States state = AndroidStatusBar::States::Visible;
    int changes = 0;
};

BarState& bar() {
    static BarState s;
    // Static, so the reset hook is added once, on first use.
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { s = BarState{}; }), true);
    (void)resetHook;
    return s;
}

}  // namespace

bool AndroidStatusBar::dimmed() { return bar().dimmed; }

void AndroidStatusBar::setDimmed(bool value) {
    bar().dimmed = value;
    ++bar().changes;
}

AndroidStatusBar::States AndroidStatusBar::statusBarState() { return bar().state; }

void AndroidStatusBar::setStatusBarState(States state) {
    bar().state = state;
    ++bar().changes;
}

int AndroidStatusBar::changes() { return bar().changes; }

}  // namespace engine
