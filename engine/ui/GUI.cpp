#include "engine/ui/GUI.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"

namespace engine {

Color GUI::color = Color::white;

namespace {

std::vector<std::string>& Presses() {
    static std::vector<std::string> presses;
    static const bool hooked = (FrameHooks::Add(FrameHooks::Point::Reset, [] { presses.clear(); }), true);
    (void)hooked;
    return presses;
}

std::vector<GUI::LabelRecord>& Recorded() {
    static std::vector<GUI::LabelRecord> labels;
    static const bool hooked = [] {
        FrameHooks::Add(FrameHooks::Point::GUIBegin, [] {
            labels.clear();
            GUI::color = Color::white;
        });
        FrameHooks::Add(FrameHooks::Point::Reset, [] {
            labels.clear();
            GUI::color = Color::white;
        });
        return true;
    }();
    (void)hooked;
    return labels;
}

}  // namespace

void GUI::Label(Rect position, std::string_view text) { Record(text, position); }

void GUI::Record(std::string_view text, Rect position) { Recorded().push_back({std::string(text), color, position}); }

const std::vector<GUI::LabelRecord>& GUI::labels() { return Recorded(); }

bool GUI::Button(Rect position, std::string_view text) {
    Record(text, position);
    auto& presses = Presses();
    auto pressed = std::find(presses.begin(), presses.end(), text);
    if (pressed == presses.end()) return false;
    presses.erase(pressed);
    return true;
}

void GUI::PressButton(std::string_view text) { Presses().emplace_back(text); }

bool GUI::Shows(std::string_view text) {
    for (auto& label : Recorded())
        if (label.text == text) return true;
    return false;
}

}  // namespace engine
