/*
 * Translates SDL key symbols and mouse button numbers into the input's own codes, keeping no
 * state. Keys are first tried against four ranges that map by offset, then against a switch for
 * the single keys. WindowInput::Handle calls both functions and drops whatever they don't map.
 */
#include "engine/window/SdlKeys.h"

#include <SDL.h>

namespace engine {
namespace {

/// `first` and the codes after it, for a run of consecutive SDL symbols starting at `from`.
std::optional<KeyCode> InRun(int sdlKey, int from, int to, KeyCode first) {
    // Both ends belong to the run. SDLK_c lies 2 after SDLK_a, so it gives the code 2 after
    // KeyCode::A; this needs KeyCode to list its run in the same order without gaps.
    if (sdlKey < from || sdlKey > to) return std::nullopt;
    return static_cast<KeyCode>(static_cast<int>(first) + (sdlKey - from));
}

}  // namespace

std::optional<KeyCode> KeyCodeOfSdlKey(int sdlKey) {
    if (auto k = InRun(sdlKey, SDLK_a, SDLK_z, KeyCode::A)) return k;
    if (auto k = InRun(sdlKey, SDLK_0, SDLK_9, KeyCode::Alpha0)) return k;
    if (auto k = InRun(sdlKey, SDLK_F1, SDLK_F12, KeyCode::F1)) return k;
    // SDL puts keypad 0 after keypad 9, so the run starts at 1 and the zero has its own case
    // below.
    if (auto k = InRun(sdlKey, SDLK_KP_1, SDLK_KP_9, KeyCode::Keypad1)) return k;
    switch (sdlKey) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: return std::nullopt;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap middle and
// right; hence the explicit table.
int MouseButtonOfSdlButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

}  // namespace engine
