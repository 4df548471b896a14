#pragma once
// What the X server shows of a window, and closing one as a window manager's close button does. Tests that use
// these add tests/support/XWindows.cpp to their sources and link X11; Xlib's names stay out of this header.
#include <string>
#include <vector>

#include "engine/math/Color.h"

struct SDL_Window;

/// A screenshot of the window as the X server shows it (its contents read back with XGetImage), bottom row
/// first. Empty (and a zero size) when the window is not an X11 window or cannot be read.
std::vector<engine::Color> GrabWindow(SDL_Window* window, int& width, int& height);
/// The same for the top-level window titled `title` on the display DISPLAY names (another process's).
std::vector<engine::Color> GrabWindowTitled(const std::string& title, int& width, int& height);
/// Asks the top-level window titled `title` to close (WM_DELETE_WINDOW, what a window manager sends when its close
/// button is pressed); false when there is no such window.
bool CloseWindowTitled(const std::string& title);
