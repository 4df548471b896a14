#pragma once
#include <cstdint>
#include <map>
#include <set>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

/// A window's keyboard, mouse, wheel and touch-screen events fed to the input, as they arrive. Positions are
/// turned into screen pixels from the bottom left corner (the centre of the pixel under the pointer); fingers get
/// the lowest free ids from 0. Mouse events that SDL makes up from touches are left out: the input makes its own
/// pointer from the first finger.
class WindowInput {
public:
    /// False for events that are not input.
    bool Handle(const SDL_Event& event, SDL_Window* window);
    /// Lets go of every key, button and finger the window holds (the window lost the focus).
    void ReleaseAll();
    /// Shows, hides, locks and confines the pointer as the input's cursor settings say.
    void ApplyCursor(SDL_Window* window);

private:
    int FingerId(int64_t sdlFinger, bool begin);

    std::set<KeyCode> heldKeys_;
    std::set<int> heldButtons_;
    std::map<int64_t, int> fingers_;
    Vector2 pointer_;
};

/// A window position (SDL's, from the top left) in screen pixels from the bottom left.
Vector2 WindowToScreen(SDL_Window* window, float x, float y);

}  // namespace engine
