#pragma once
// A screenshot of a window as the X server shows it (XGetImage of the window's contents), bottom row first. Tests
// that use it add tests/support/WindowGrab.cpp to their sources; Xlib's names stay out of this header.
#include <vector>

#include "engine/math/Color.h"

struct SDL_Window;

/// Empty (and a zero size) when the window is not an X11 window or cannot be read.
std::vector<engine::Color> GrabWindow(SDL_Window* window, int& width, int& height);
