/*
 * Turns input names such as "left shift" or "f5" into key codes. The table combines a literal list
 * of irregular names with loops that fill in the letters, digits, keypad digits, function keys and
 * mouse buttons, and KeyCodeFromName looks names up in it.
 */
#include "engine/input/KeyCode.h"

#include <string>
#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, KeyCode> BuildNames() {
    std::unordered_map<std::string, KeyCode> names = {
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"return", KeyCode::Return},       {"escape", KeyCode::Escape},
        {"space", KeyCode::Space},         {"delete", KeyCode::Delete},
        {"insert", KeyCode::Insert},       {"home", KeyCode::Home},
        {"end", KeyCode::End},             {"page up", KeyCode::PageUp},
        {"page down", KeyCode::PageDown},  {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},      {"right", KeyCode::RightArrow},
        {"left", KeyCode::LeftArrow},      {"enter", KeyCode::KeypadEnter},
        {"left shift", KeyCode::LeftShift}, {"right shift", KeyCode::RightShift},
        {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl},
        {"left alt", KeyCode::LeftAlt},    {"right alt", KeyCode::RightAlt},
        {",", KeyCode::Comma},             {".", KeyCode::Period},
        {"-", KeyCode::Minus},             {"=", KeyCode::Equals},
        {"/", KeyCode::Slash},             {"\\", KeyCode::Backslash},
        {";", KeyCode::Semicolon},         {"'", KeyCode::Quote},
        {"[", KeyCode::LeftBracket},       {"]", KeyCode::RightBracket},
        {"`", KeyCode::BackQuote},
    };
    // Counts through the enum by value, so A..Z, Alpha0..Alpha9, Keypad0..Keypad9, F1..F12 and
    // Mouse0..Mouse6 must each stay contiguous and in order. A code inserted inside a run would
    // shift the names after it. From A, i = 2 gives C.
    auto offset = [](KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); };
    for (int i = 0; i < 26; ++i) names[std::string(1, char('a' + i))] = offset(KeyCode::A, i);
    for (int i = 0; i < 10; ++i) {
        names[std::string(1, char('0' + i))] = offset(KeyCode::Alpha0, i);
        // The brackets keep the keypad apart from the top row: "7" is Alpha7, "[7]" is Keypad7.
        names["[" + std::to_string(i) + "]"] = offset(KeyCode::Keypad0, i);
    }
    for (int i = 0; i < 12; ++i) names["f" + std::to_string(i + 1)] = offset(KeyCode::F1, i);
    for (int i = 0; i < 7; ++i) names["mouse " + std::to_string(i)] = offset(KeyCode::Mouse0, i);
    return names;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Built on the first call and only read afterwards.
    static const std::unordered_map<std::string, KeyCode> names = BuildNames();
    // The match is exact and case-sensitive: "a" is found, "A" gives nullopt.
    auto it = names.find(std::string(name));
    if (it == names.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
