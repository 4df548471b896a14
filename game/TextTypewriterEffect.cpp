/*
 * Reveals a text through a coroutine while a repeating call blinks the underscore. Enabling
 * prepares the coroutine and schedules its start; the first frame moves the full text into t2,
 * splits it and empties the label. Each typing step then grows t1, from which both the coroutine
 * and the blink redraw the label.
 */
#include "game/TextTypewriterEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

using namespace engine;

namespace TextTypewriterEffect {
namespace {

std::vector<std::string> SplitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 is 1 byte, 0xC3 is 2, 0xE2 is 3 and 0xF0 is 4. A
        // stray continuation byte counts as one character, so the loop still moves on.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the text takes only the bytes that are left.
        len = std::min(len, text.size() - i);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(TextTypewriterEffect);

// Copies the settings only; the typed text, position and coroutine start fresh, so a copy never
// shares a running effect.
TextTypewriterEffect::TextTypewriterEffect(const TextTypewriterEffect& source)
    : Behaviour(source),
      StartDelay(source.StartDelay),
      Speed(source.Speed),
      ESC(source.ESC),
      interval(source.interval),
      text(source.text),
      Cursor(source.Cursor),
      CursorInterval(source.CursorInterval) {}

void TextTypewriterEffect::DeclareMethods(MethodTable<TextTypewriterEffect>& methods) {
    methods.Add("Delay", &TextTypewriterEffect::Delay);
    methods.Add("CursorInterruption", &TextTypewriterEffect::CursorInterruption);
}

void TextTypewriterEffect::OnEnable() {
    routine_ = Typing();
    CallLater("Delay", StartDelay);
    if (Cursor) CallRepeating("CursorInterruption", 0.0f, CursorInterval);
}

void TextTypewriterEffect::OnFirstFrame() {
    text = GetComponent<Text>();
    if (!text) {
        Log::Info("This object does not contain text component!");
        return;
    }
    t2 = text->text;
    if (t2.empty()) {
        Log::Info("Text doesn't contain any characters!");
        return;
    }
    characters_ = SplitCharacters(t2);
    text->text.clear();
    // 600 characters per minute give 0.1 s between characters.
    interval = 60.0f / static_cast<float>(Speed);
    ok = true;
}

void TextTypewriterEffect::Show(const std::string& shown) {
    if (text) text->text = shown;
}

void TextTypewriterEffect::Delay() {
    if (!text || !routine_.valid()) return;  // no text on the object: nothing types
    typing_ = StartRoutine(std::move(routine_));
}

Routine TextTypewriterEffect::Typing() {
    while (true) {
        // With three characters typing ends at n = 2; with none it ends at once, since -1 >= -1.
        if (n >= static_cast<int>(characters_.size()) - 1) {
            if (Cursor) Show(t1 + "_");
            co_return;
        }
        ++n;
        t1 += characters_[static_cast<size_t>(n)];
        Show(_cursor && Cursor ? t1 + "_" : t1);
        co_await WaitSeconds{interval};
    }
}

void TextTypewriterEffect::CursorInterruption() {
    if (!text) return;
    Show(_cursor ? t1 + "_" : t1);
    _cursor = !_cursor;
}

void TextTypewriterEffect::OnFrame() {
    if (!ESC || !ok || !Input::GetKeyDown("escape")) return;
    StopRoutine(typing_);
    routine_ = Routine();
    // Only the pending start is cancelled. The blink goes on and, with t1 now the whole text,
    // redraws all of it.
    CancelCalls("Delay");
    t1 = t2;
    Show(t2);
}

void TextTypewriterEffect::OnDisable() {
    StopRoutine(typing_);
    CancelCalls();
    // t2 and characters_ stay, so the next enabling can type again without reading the emptied
    // label.
    t1.clear();
    n = -1;
}

}  // namespace TextTypewriterEffect
