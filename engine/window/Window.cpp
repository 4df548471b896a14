/*
 * Owns the process's single SDL window and drives the frame loop around it. Open makes the window
 * and its GL context on the first call and shows the same window again afterwards. Each Frame
 * pumps the SDL events, which go to WindowInput first and then to the window and quit handling,
 * runs Runtime::Frame with the measured time, and sleeps off what is left of the period. All of it
 * shares one WindowState, whose window pointer stays set after Close while `shown` turns false.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <chrono>
#include <string>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/PointerRouter.h"
#include "engine/window/WindowContext.h"
#include "engine/window/WindowInput.h"

namespace engine {
namespace {

// `window` is null until MakeWindow has fully succeeded and is not reset later; `shown` tells
// whether it is open now.
struct WindowState {
    SDL_Window* window = nullptr;
    bool shown = false;
    WindowInput input;
    double lastFrame = -1.0;  ///< real time at the start of the previous frame; negative: none to measure from
};

// Built on first use and shared by every function here, including the frame hook.
WindowState& state() {
    static WindowState s;
    return s;
}

/// The screen's size is the window's drawable area.
void TakeScreenSize() {
    // A zero size is ignored, so the screen keeps its last valid resolution.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(state().window, &width, &height);
    if (width > 0 && height > 0) Screen::SetResolution(width, height, false);
}

void SetFocus(bool focused) {
    // Held input is let go before the application hears of the loss, because the matching key-up
    // may go to another window and leave the key stuck down.
    if (!focused) state().input.ReleaseAll();
    Application::SetFocus(focused);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: TakeScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
        default: break;
    }
}

void Dispatch(const SDL_Event& event) {
    WindowState& s = state();
    // Input gets the first look; the branches below see just the events that WindowInput::Handle
    // answers false to.
    if (s.input.Handle(event, s.window)) return;
    if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
    else if (event.type == SDL_QUIT) Application::Quit();
}

/// Seconds a frame should last at least: the vertical-sync count in refreshes, else the target frame rate's
/// period; 0 for as fast as it goes.
double FramePeriod() {
    // A count of 2 on a 60 Hz display gives 2/60, about 0.033 s. The target rate counts just when
    // the vertical-sync count is not positive.
    if (int count = Screen::vSyncCount(); count > 0) return count / static_cast<double>(Window::refreshRate());
    if (int rate = Application::targetFrameRate(); rate > 0) return 1.0 / rate;
    return 0.0;
}

// Runs until it succeeds once. Each failure undoes the steps before it and leaves the state's
// window null, so a later Open can start over.
bool MakeWindow(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing; only someone who names one gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(named && driver == named)) {
        error = "no display for a window (set DISPLAY or WAYLAND_DISPLAY)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into framebuffers of its own: the window's needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot make the window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        error = std::string("no OpenGL 3.3 core context for the window (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The WindowContext owns the GL context and deletes it in its destructor, so this failure path
    // destroys just the window and the video subsystem.
    if (!RenderContext::Install(std::make_unique<WindowContext>(window, gl))) {
        error = "the renderer already draws headless in this process";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    state().window = window;
    // While the window shows, every frame draws the screen's image.
    FrameHooks::Add(FrameHooks::Point::FrameStart, [] {
        // The hook stays registered after Close, so it checks `shown` on each frame.
        if (state().shown) ScreenCapture::keepScreenImage = true;
    });
    return true;
}

}  // namespace

bool Window::Open(const WindowSettings& settings, std::string& error) {
    WindowState& s = state();
    if (!s.window) {
        if (!MakeWindow(settings, error)) return false;
    } else {
        SDL_SetWindowTitle(s.window, settings.title.c_str());
        SDL_SetWindowSize(s.window, settings.width, settings.height);
        SDL_ShowWindow(s.window);
    }
    s.shown = true;
    // Forgets the previous frame, so time spent hidden is not counted as frame time.
    s.lastFrame = -1.0;
    // Events are drained before the size is read, so that the resolution reflects the window as it
    // now stands.
    PumpEvents();
    TakeScreenSize();
    ScreenCapture::keepScreenImage = true;
    PointerRouter::Install();
    return true;
}

bool Window::isOpen() { return state().shown; }

// Input is released first, since a hidden window may not get the key-up events. The window and its
// context stay alive for the next Open.
void Window::Close() {
    WindowState& s = state();
    if (!s.shown) return;
    s.input.ReleaseAll();
    SDL_HideWindow(s.window);
    s.shown = false;
    ScreenCapture::keepScreenImage = false;
}

void Window::PumpEvents() {
    WindowState& s = state();
    if (!s.window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event);
    // Applied after the queue is empty, so cursor settings changed since the last pump take effect
    // even when no event came.
    s.input.ApplyCursor(s.window);
}

void Window::Frame() {
    WindowState& s = state();
    PumpEvents();
    // Tested after pumping, so a focus loss that just arrived already stops this frame.
    if (!Application::isFocused()) {
        // Blocks for up to 100 ms, which keeps an unfocused loop from spinning and still lets
        // RunUntil check its conditions regularly.
        if (SDL_Event event; SDL_WaitEventTimeout(&event, 100)) Dispatch(event);
        s.lastFrame = -1.0;
        return;
    }
    const double period = FramePeriod();
    const double start = Time::RealtimeNow();
    // With no previous frame to measure from, one nominal period is used: 1/30 s at a target rate
    // of 30 without vertical sync, or one display refresh when no period is set.
    const double elapsed = s.lastFrame < 0.0 ? (period > 0.0 ? period : 1.0 / refreshRate()) : start - s.lastFrame;
    // Stores the start rather than the end, so the next elapsed time includes this frame's work
    // and its sleep.
    s.lastFrame = start;
    Runtime::Frame(static_cast<float>(elapsed));
    // With a period of 16.7 ms and 10 ms of work, 6.7 ms remain to sleep. If the buffer swap
    // already waited for the display, little or nothing remains.
    const double rest = start + period - Time::RealtimeNow();
    if (period > 0.0 && rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

// `done` is asked before the time limit, so a condition already met returns true even with zero
// seconds.
bool Window::RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = Time::RealtimeNow() + seconds;
    while (true) {
        if (done()) return true;
        if (Application::quitRequested() || Time::RealtimeNow() >= end) return false;
        Frame();
    }
}

// Asks about the display the window is on; without a window, or when SDL returns a negative index,
// display 0 is used.
int Window::refreshRate() {
    SDL_DisplayMode mode{};
    WindowState& s = state();
    int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace engine
