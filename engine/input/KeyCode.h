#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Keyboard keys and mouse buttons (Mouse0 is the primary button) as the input reads them.
enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Comma, Period, Minus, Equals, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    Count  ///< number of codes, not a key
};

/// The key of an input name: "a", "1", "space", "left shift", "up", "escape", "return", "page up", "f1",
/// "[0]" (keypad), "enter" (keypad enter), "mouse 0", ... Unknown names give nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

/// The mouse button of Mouse0..Mouse6, else -1.
constexpr int MouseButtonOf(KeyCode key) {
    int i = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return i >= 0 && i < 7 ? i : -1;
}

}  // namespace engine
