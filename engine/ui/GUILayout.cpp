#include "engine/ui/GUILayout.h"

#include "engine/core/FrameHooks.h"
#include "engine/render/Overlay.h"
#include "engine/ui/GUI.h"

namespace engine {
namespace {

/// Where the next laid-out control goes: one under the other from the top-left corner, a fresh column every pass.
float& NextY() {
    static float y = 0.0f;
    static const bool hooked = (FrameHooks::Add(FrameHooks::Point::GUIBegin, [] { y = 0.0f; }), true);
    (void)hooked;
    return y;
}

}  // namespace

void GUILayout::Label(std::string_view text) {
    float& y = NextY();
    GUI::Record(text, Rect{});
    if (Overlay::active())
        Overlay::DrawText(Rect(4, y + 2, 1000, 20), Overlay::TextRun{text, GUI::color, 14, false},
                          Overlay::Anchor::UpperLeft, false, GUI::matrix);
    y += 20;
}

}  // namespace engine
