/*
 * Keeps the display settings in one static struct that the getters read and the setters change;
 * nothing here talks to a real display.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    bool fullScreen = true;
    int vSyncCount = 1;
    int antiAliasing = 0;
    int sleepTimeout = -2;  ///< the platform's "system setting"
};

ScreenState& screen() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
float Screen::dpi() { return 96.0f; }
bool Screen::fullScreen() { return screen().fullScreen; }

// Sizes below 1 become 1, so code that divides by width or height never meets zero: (0, 720) is
// stored as 1 by 720.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    screen().width = std::max(1, width);
    screen().height = std::max(1, height);
    screen().fullScreen = fullScreen;
}

int Screen::vSyncCount() { return screen().vSyncCount; }
void Screen::setVSyncCount(int count) { screen().vSyncCount = std::clamp(count, 0, 4); }
int Screen::antiAliasing() { return screen().antiAliasing; }
void Screen::setAntiAliasing(int samples) { screen().antiAliasing = std::max(0, samples); }

int Screen::sleepTimeout() { return screen().sleepTimeout; }
void Screen::setSleepTimeout(int value) { screen().sleepTimeout = value; }
// Assigning a fresh struct brings back the default member values.
void Screen::ResetForTests() { screen() = ScreenState{}; }

}  // namespace engine
