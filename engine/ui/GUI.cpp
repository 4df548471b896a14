#include "engine/ui/GUI.h"

#include "engine/core/FrameHooks.h"

namespace engine {

Color GUI::color = Color::white;

namespace {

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

bool GUI::Shows(std::string_view text) {
    for (auto& label : Recorded())
        if (label.text == text) return true;
    return false;
}

}  // namespace engine
