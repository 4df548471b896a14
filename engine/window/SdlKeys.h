#pragma once
#include <optional>

#include "engine/input/KeyCode.h"

namespace engine {

/// The input's key for an SDL key symbol (SDL_Keycode): the key as labelled, whatever the keyboard's layout.
/// Nothing for keys the input has no code for.
std::optional<KeyCode> KeyCodeOfSdlKey(int sdlKey);

/// The input's mouse button (0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons) for an SDL button
/// number; -1 for others.
int MouseButtonOfSdlButton(int sdlButton);

}  // namespace engine
