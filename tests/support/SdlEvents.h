/*
 * Key, MouseMove, MouseButton and WindowEvent each fill a zeroed SDL_Event and pass it to Push,
 * which adds the window's id and queues it. The program under test meets the event when it next
 * reads SDL's queue.
 */
#pragma once
// Input for a window, pushed into SDL's event queue as the desktop would deliver it. Positions are the window's
// (pixels from its top left corner).
#include <SDL.h>

namespace sdl_events {

// SDL_Event is a union in which the id's place depends on the type, hence one case per kind. Other
// types are queued without an id.
inline void Push(SDL_Window* window, SDL_Event event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) event.key.windowID = SDL_GetWindowID(window);
    if (event.type == SDL_MOUSEMOTION) event.motion.windowID = SDL_GetWindowID(window);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        event.button.windowID = SDL_GetWindowID(window);
    if (event.type == SDL_WINDOWEVENT) event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

inline void Key(SDL_Window* window, SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    // The scancode follows from the current keyboard layout, so code reading either field sees the
    // same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    Push(window, e);
}

inline void MouseMove(SDL_Window* window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(window, e);
}

inline void MouseButton(SDL_Window* window, int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Each press counts as a single click, even when two follow quickly.
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(window, e);
}

inline void WindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(window, e);
}

}  // namespace sdl_events
