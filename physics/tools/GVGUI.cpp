#include "physics/tools/GVGUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUI.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVGUI);

void GVGUI::AddTextU(std::string_view text, const engine::Color& color, float duration) {
    StartRoutine(TimedLine(blockOfTextUpdates, {std::string(text), color}, duration));
}

void GVGUI::AddTextE(std::string_view text, const engine::Color& color, float duration) {
    StartRoutine(TimedLine(blockOfTextEvents, {std::string(text), color}, duration));
}

// The line is checked against the time read before the frame ended, so a line always outlives the frame it was
// added in. Removing the first equal record may take another routine's twin: the twin then stays until the later
// routine ends.
engine::Routine GVGUI::TimedLine(std::vector<BlockOfText>& list, BlockOfText line, float duration) {
    list.push_back(line);
    const float end = engine::Time::realtimeSinceStartup() + duration;
    float t;
    do {
        t = engine::Time::realtimeSinceStartup();
        co_await engine::EndOfFrame{};
    } while (t < end);
    if (auto it = std::find(list.begin(), list.end(), line); it != list.end()) list.erase(it);
}

void GVGUI::OnGuiPass() {
    engine::Rect rect(20, 200, 1000, 100);
    for (const auto* list : {&blockOfTextUpdates, &blockOfTextEvents}) {
        for (const BlockOfText& block : *list) {
            engine::GUI::color = block.color;
            engine::GUI::Label(rect, block.text);
            rect.y += 15;
        }
    }
}

}  // namespace GV
