#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace TextTypewriterEffect {

/// Types out the text of the UI text on its object one character at a time after a start delay, with a
/// blinking underscore cursor. Escape shows the whole text at once. Disabling resets it: the next enabling
/// types the text again from the start.
class TextTypewriterEffect : public engine::Behaviour {
    ENGINE_COMPONENT(TextTypewriterEffect, engine::Behaviour)
public:
    TextTypewriterEffect() = default;
    TextTypewriterEffect(const TextTypewriterEffect& source);

    static void DeclareMethods(engine::MethodTable<TextTypewriterEffect>& methods);

    float StartDelay = 2.0f;
    /// Characters per minute.
    int Speed = 600;
    bool ESC = true;
    float interval = 0.1f;
    std::string t1;
    std::string t2;
    engine::Handle<engine::Text> text;
    /// Index of the latest typed character (a character is one code point of the UTF-8 text).
    int n = -1;
    bool Cursor = true;
    bool _cursor = true;
    float CursorInterval = 0.5f;
    bool ok = false;

    void Delay();
    void CursorInterruption();

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    engine::Routine Typing();
    void Show(const std::string& shown);

    /// t2 split into characters.
    std::vector<std::string> characters_;
    engine::Routine routine_;
    engine::RoutineHandle typing_;
};

}  // namespace TextTypewriterEffect
