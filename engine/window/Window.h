#pragma once
#include <functional>
#include <string>

namespace engine {

/// What the window looks like when it opens.
struct WindowSettings {
    std::string title = "Prize Parade";
    /// In the desktop's units; the screen's size is the window's in pixels.
    int width = 540;
    int height = 960;
};

/// The desktop window the game is played in: an SDL2 window whose OpenGL 3.3 core context the renderer draws
/// with, so that every frame's screen image is shown in it. Its events feed the input (keys, mouse, wheel,
/// touches), the screen's size (a resize is the screen's new size, and its shape the orientation), the
/// application's focus (a window that loses it pauses the game, as a phone app is paused when the player leaves
/// it) and the application's quit request (closing the window). While it is open, the UI gets the pointers
/// (PointerRouter). One window a process: Close hides it and a later Open shows it again, since the renderer keeps
/// its context for the rest of the run.
class Window {
public:
    /// Opens the window (or shows it again) and plugs its context into the renderer; false with `error` set when
    /// no window can be made (no display) or the renderer already draws headless in this process.
    static bool Open(const WindowSettings& settings, std::string& error);
    static bool isOpen();
    /// Hides the window; frames no longer draw the screen unless something reads it.
    static void Close();

    /// Hands the events that arrived to the input, the screen and the application.
    static void PumpEvents();
    /// One frame on the real clock: the events, then a frame of the time since the previous one (shown in the
    /// window), then a wait that holds frames to the display's rate when the driver does not (the vertical-sync
    /// count of the screen settings, or the application's target frame rate with vertical sync off). Without the
    /// focus, no frame runs: it waits for events instead, and the time away does not count as frame time.
    static void Frame();
    /// Frames until `done` (asked before each frame) is true, the application is asked to quit, or `seconds` of
    /// real time have passed; whether `done` became true.
    static bool RunUntil(const std::function<bool()>& done, double seconds);

    /// The display's refresh rate (60 when it does not say).
    static int refreshRate();
};

}  // namespace engine
