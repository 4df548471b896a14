/*
 * Turns SDL's key, mouse, wheel and finger events into ScriptedInput calls, with positions
 * converted to screen pixels by WindowToScreen. The keys, buttons and fingers now down are
 * remembered as events arrive, so that ReleaseAll can let go of them when the window loses focus
 * or closes. ApplyCursor works the other way, carrying the input's cursor settings to SDL.
 */
#include "engine/window/WindowInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/window/ScreenFit.h"
#include "engine/window/SdlKeys.h"

namespace engine {

// Scales window units to drawable pixels, flips y, then undoes the ScreenFit placement. With a
// 540x960 window and a 1080x1920 drawable and screen, (10.5, 20.5) becomes (21, 1920 - 41) = (21,
// 1879). Points on the bars fall outside the screen's range and are not clamped.
Vector2 WindowToScreen(SDL_Window* window, float x, float y) {
    int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth));
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight));
    const Vector2 drawable(x * sx, static_cast<float>(drawableHeight) - y * sy);
    return ScreenFit::Of(Screen::width(), Screen::height(), drawableWidth, drawableHeight)
        .ToScreen(drawable, Screen::width(), Screen::height());
}

bool WindowInput::Handle(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would press a held key again. True is returned for ignored input as
            // well, which ends its handling in Dispatch.
            if (event.key.repeat) return true;
            auto key = KeyCodeOfSdlKey(event.key.keysym.sym);
            if (!key) return true;
            if (event.type == SDL_KEYDOWN) {
                heldKeys_.insert(*key);
                ScriptedInput::PressKey(*key);
            } else {
                heldKeys_.erase(*key);
                ScriptedInput::ReleaseKey(*key);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            // SDL also sends mouse events for touches; the finger cases below handle those.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // A locked pointer stays put; its travel still moves the input's pointer.
            pointer_ = SDL_GetRelativeMouseMode()
                           ? pointer_ + Vector2(static_cast<float>(event.motion.xrel),
                                                -static_cast<float>(event.motion.yrel))
                           : WindowToScreen(window, static_cast<float>(event.motion.x) + 0.5f,
                                            static_cast<float>(event.motion.y) + 0.5f);
            // In relative mode `pointer_` adds up the travel, with y negated because SDL counts
            // down and the screen counts up, so it can run past the screen's edges.
            ScriptedInput::SetMousePosition(pointer_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = MouseButtonOfSdlButton(event.button.button);
            if (button < 0) return true;
            // In relative mode the event's position doesn't follow the summed pointer, so the
            // pointer is left where it is.
            if (!SDL_GetRelativeMouseMode()) {
                pointer_ = WindowToScreen(window, static_cast<float>(event.button.x) + 0.5f,
                                          static_cast<float>(event.button.y) + 0.5f);
                ScriptedInput::SetMousePosition(pointer_);
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                heldButtons_.insert(button);
                ScriptedInput::PressMouse(button);
            } else {
                heldButtons_.erase(button);
                ScriptedInput::ReleaseMouse(button);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports reversed values; multiplying by -1 restores the usual
            // direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ScriptedInput::Scroll(Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 across a 540 wide
            // window is 270 before the conversion to screen pixels.
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            const Vector2 at = WindowToScreen(window, event.tfinger.x * static_cast<float>(w),
                                              event.tfinger.y * static_cast<float>(h));
            // Just a finger-down may claim a new id; a motion or lift of an unknown finger gets -1
            // and is dropped.
            const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            if (event.type == SDL_FINGERDOWN) {
                ScriptedInput::BeginTouch(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                ScriptedInput::MoveTouch(id, at);
            } else {
                // The lift may come at a new position, so the touch is moved there before it ends.
                ScriptedInput::MoveTouch(id, at);
                ScriptedInput::EndTouch(id);
                // Frees the id for the next finger.
                fingers_.erase(event.tfinger.fingerId);
            }
            return true;
        }
        default: return false;
    }
}

int WindowInput::FingerId(int64_t sdlFinger, bool begin) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!begin) return -1;  // a finger that went down before the window saw it
    // Takes the smallest id not in use: with 0 and 2 taken, the new finger gets 1. Ids stay fixed
    // while a finger is down, even when others lift.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

// Touches are cancelled rather than ended. Once the map is cleared, later events of a finger still
// on the glass are ignored until it goes down again.
void WindowInput::ReleaseAll() {
    for (KeyCode key : heldKeys_) ScriptedInput::ReleaseKey(key);
    for (int button : heldButtons_) ScriptedInput::ReleaseMouse(button);
    for (const auto& [finger, id] : fingers_) ScriptedInput::CancelTouch(id);
    heldKeys_.clear();
    heldButtons_.clear();
    fingers_.clear();
}

void WindowInput::ApplyCursor(SDL_Window* window) {
    const Cursor& cursor = Input::cursor;
    const bool locked = cursor.lockState == CursorLockMode::Locked;
    // Each setting is compared with SDL's actual state, not a stored copy, so SDL is called just
    // when they differ.
    if (static_cast<bool>(SDL_GetRelativeMouseMode()) != locked)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    const bool confined = cursor.lockState == CursorLockMode::Confined;
    if (static_cast<bool>(SDL_GetWindowGrab(window)) != confined)
        SDL_SetWindowGrab(window, confined ? SDL_TRUE : SDL_FALSE);
    const int shown = cursor.visible ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
}

}  // namespace engine
