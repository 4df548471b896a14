/*
 * Draws immediate-mode controls through Overlay and keeps a record of their captions that can be
 * read back. Label, Box and Button record first and draw second, so the record fills even while no
 * overlay is active. The colour, the matrix and the record are static state shared by all
 * controls, reset by frame hooks that are added on first use. Simulated presses wait in a separate
 * list until a Button with the same caption is drawn.
 */
#include "engine/ui/GUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameHooks.h"
#include "engine/render/Overlay.h"

namespace engine {

Color GUI::color = Color::white;
Matrix4x4 GUI::matrix = Matrix4x4::identity;

namespace {

// Captions waiting for their button. They outlast a GUI pass and are dropped only on Reset, so a
// press may be queued before the pass that draws the button.
std::vector<std::string>& Presses() {
    static std::vector<std::string> presses;
    static const bool hooked = (FrameHooks::Add(FrameHooks::Point::Reset, [] { presses.clear(); }), true);
    (void)hooked;
    return presses;
}

void StartPass() {
    GUI::color = Color::white;
    GUI::matrix = Matrix4x4::identity;
}

/// The first `count` records are the pass's; the ones after keep their room for the next passes.
struct Records {
    std::vector<GUI::LabelRecord> storage;
    size_t count = 0;
};

// The static initialiser adds the hooks once, on the first call. Setting count to 0 keeps the
// records and their string buffers for reuse.
Records& Recorded() {
    static Records labels;
    static const bool hooked = [] {
        FrameHooks::Add(FrameHooks::Point::GUIBegin, [] {
            labels.count = 0;
            StartPass();
        });
        FrameHooks::Add(FrameHooks::Point::Reset, [] {
            labels.count = 0;
            StartPass();
        });
        return true;
    }();
    (void)hooked;
    return labels;
}

void DrawCaption(Rect position, std::string_view text, const GUI::Style& style, Color tint) {
    // An empty caption is still recorded by the caller; only its drawing is skipped.
    if (text.empty() || !Overlay::active()) return;
    Overlay::TextRun run{text, tint, style.fontSize, style.bold};
    Overlay::DrawText(position, run, static_cast<Overlay::Anchor>(std::clamp(style.alignment, 0, 8)),
                      style.wordWrap, GUI::matrix);
}

void DrawPlate(Rect position, Color fill) {
    if (!Overlay::active()) return;
    // The plate's fill is multiplied by GUI::color, so white leaves it as given and a
    // half-transparent tint also fades the plate.
    Overlay::DrawTexture(position, nullptr, Rect(0, 0, 1, 1), fill * GUI::color, GUI::matrix);
}

}  // namespace

void GUI::Label(Rect position, std::string_view text) { Label(position, text, Style{}); }

void GUI::Label(Rect position, std::string_view text, const Style& style) {
    Record(text, position);
    DrawCaption(position, text, style, color);
}

void GUI::Box(Rect position, std::string_view text) {
    Record(text, position);
    DrawPlate(position, Color(0.1f, 0.1f, 0.1f, 0.7f));
    Style centred;
    centred.alignment = 1;  // a box's caption sits at its top, centred
    // Low boxes centre the caption vertically too: height 30 gives alignment 4, height 31 keeps 1.
    if (position.height <= 30) centred.alignment = 4;
    DrawCaption(position, text, centred, color);
}

void GUI::DrawTexture(Rect position, const std::shared_ptr<Texture>& texture) {
    if (texture) DrawTextureWithTexCoords(position, texture.get(), Rect(0, 0, 1, 1));
}

void GUI::DrawTextureWithTexCoords(Rect position, const Texture* texture, Rect texCoords) {
    if (!texture || !Overlay::active()) return;
    Overlay::DrawTexture(position, texture, texCoords, color, matrix);
}

void GUI::Rotate(float angle, Vector2 pivot) {
    float a = angle * 0.017453292f;
    float c = std::cos(a), s = std::sin(a);
    Matrix4x4 turn = Matrix4x4::identity;
    turn.m[0][0] = c;
    turn.m[0][1] = -s;
    turn.m[1][0] = s;
    turn.m[1][1] = c;
    // About the pivot: move it to the origin, turn, move back.
    turn.m[0][3] = pivot.x - c * pivot.x + s * pivot.y;
    // The translation is the pivot minus the turned pivot, which leaves the pivot fixed. For 90
    // degrees about (10, 0) it is (10, -10), and (10, 0) turns to (0, 10) and comes back to (10,
    // 0).
    turn.m[1][3] = pivot.y - s * pivot.x - c * pivot.y;
    matrix = turn * matrix;
}

void GUI::Record(std::string_view text, Rect position) {
    Records& r = Recorded();
    // Storage grows only when this pass has more labels than any before it. Growing can move the
    // records, so a span from labels() must not be held across a Record.
    if (r.count == r.storage.size()) r.storage.emplace_back();
    LabelRecord& label = r.storage[r.count++];
    label.text.assign(text);
    label.color = color;
    label.position = position;
}

std::span<const GUI::LabelRecord> GUI::labels() {
    return std::span<const LabelRecord>(Recorded().storage.data(), Recorded().count);
}

bool GUI::Button(Rect position, std::string_view text) {
    Record(text, position);
    DrawPlate(position, Color(0.35f, 0.35f, 0.4f, 0.85f));
    Style centred;
    centred.alignment = 4;
    DrawCaption(position, text, centred, color);
    auto& presses = Presses();
    auto pressed = std::find(presses.begin(), presses.end(), text);
    if (pressed == presses.end()) return false;
    // One press answers one call: a caption queued twice makes Button return true twice.
    presses.erase(pressed);
    return true;
}

void GUI::PressButton(std::string_view text) { Presses().emplace_back(text); }

bool GUI::Shows(std::string_view text) {
    for (auto& label : labels())
        if (label.text == text) return true;
    return false;
}

}  // namespace engine
