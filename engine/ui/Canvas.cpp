/*
 * Draws every visible canvas as one overlay layer. DrawAll sorts the canvases and starts each with
 * a pen holding its position, scale and full opacity. DrawElement then walks the object tree,
 * drawing an object's own components before its children, so children appear on top. The pen is
 * passed by value: fading and scrolling reach an object's descendants but never its siblings.
 * Sizes are in canvas units until the pen's scale turns them into pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

namespace {

using Pen = CanvasLayout::Pen;

Rect Centred(Vector2 centre, Vector2 size, float scale) { return CanvasLayout::Centred(centre, size, scale); }

Color Faded(Color c, float alpha) { return Color(c.r, c.g, c.b, c.a * alpha); }

// Rounds to the nearest pixel but never below 1: size 15 at scale 1.5 is 22.5 and gives 23, while
// size 1 at scale 0.2 still gives 1.
int PixelSize(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

void DrawImage(const Image& image, Vector2 centre, const Pen& pen) {
    if (image.color.a * pen.alpha <= 0.0f) return;  // shows nothing (a clear surface that only takes pointers)
    Rect rect = CanvasLayout::ImageRect(image, centre, pen.scale);
    // A textured sprite wins over a material, and an image with neither is a flat rectangle in its
    // colour.
    if (image.sprite && image.sprite->texture) {
        Overlay::DrawTexture(rect, image.sprite->texture.get(), image.sprite->textureRect,
                             Faded(image.color, pen.alpha));
    } else if (image.material) {
        Overlay::DrawMaterial(rect, *image.material, Faded(image.color, pen.alpha));
    } else {
        Overlay::DrawRect(rect, Faded(image.color, pen.alpha));
    }
}

void DrawText(std::span<const Overlay::TextRun> runs, Vector2 centre, float width, const Pen& pen) {
    // Without a width the box spans four screens, 5120 pixels on a 1280 screen, so that a long
    // line has room on both sides of the centre. The 4000-pixel height is likewise just room
    // around the centre for the middle anchor.
    float w = width > 0 ? width * pen.scale : 4.0f * static_cast<float>(Screen::width());
    Overlay::DrawText(Rect(centre.x - w * 0.5f, centre.y - 2000.0f, w, 4000.0f), runs, Overlay::Anchor::MiddleCenter,
                      width > 0);
}

void DrawJoystick(const OnScreenJoystick& stick, Vector2 centre, const Pen& pen) {
    float r = stick.radius * pen.scale;
    Overlay::DrawCircle(centre, r, Faded(Color(1, 1, 1, 0.18f), pen.alpha));
    Overlay::DrawCircle(centre, r * 0.92f, Faded(Color(0.1f, 0.1f, 0.15f, 0.35f), pen.alpha));
    // The stick's y points up while screen y grows downwards, hence the minus. With r = 100 a full
    // push to the right moves the knob 60 pixels, and its radius of 42 takes its edge to 102, just
    // past the ring.
    Vector2 knob(centre.x + stick.value().x * r * 0.6f, centre.y - stick.value().y * r * 0.6f);
    Overlay::DrawCircle(knob, r * 0.42f, Faded(Color(0.95f, 0.95f, 1.0f, stick.held() ? 0.9f : 0.7f), pen.alpha));
}

void DrawSlider(const Slider& slider, Vector2 centre, const Pen& pen) {
    Rect track = Centred(centre, slider.size, pen.scale);
    // The bar is the middle 40% of the track: a track 20 high has its bar from 6 to 14, and the
    // knob below fills the full 20.
    Rect bar(track.x, track.y + track.height * 0.3f, track.width, track.height * 0.4f);
    Overlay::DrawRect(bar, Faded(Color(0.2f, 0.2f, 0.25f, 0.9f), pen.alpha));
    float t = slider.normalizedValue();
    Overlay::DrawRect(Rect(bar.x, bar.y, bar.width * t, bar.height), Faded(Color(0.3f, 0.6f, 1.0f, 1), pen.alpha));
    Overlay::DrawCircle(Vector2(track.x + track.width * t, centre.y), track.height * 0.5f,
                        Faded(Color::white, pen.alpha));
}

void DrawToggle(const Toggle& toggle, Vector2 centre, const Pen& pen) {
    Rect box = Centred(centre, Vector2(toggle.size, toggle.size), pen.scale);
    Overlay::DrawRect(box, Faded(Color(0.9f, 0.9f, 0.9f, 1), pen.alpha));
    if (toggle.isOn())
        Overlay::DrawRect(Centred(centre, Vector2(toggle.size * 0.6f, toggle.size * 0.6f), pen.scale),
                          Faded(Color(0.15f, 0.55f, 0.25f, 1), pen.alpha));
}

void DrawInputField(const InputField& field, Vector2 centre, const Pen& pen) {
    Rect box = Centred(centre, field.size, pen.scale);
    Overlay::DrawRect(box, Faded(Color(0.95f, 0.95f, 0.95f, 1), pen.alpha));
    std::string shown = field.shownText();
    Overlay::TextRun run{shown, Faded(Color(0.1f, 0.1f, 0.1f, 1), pen.alpha), PixelSize(field.size.y * 0.5f, pen.scale),
                         false};
    // Leaves 8 canvas units free at either side, which is why the width shrinks by 16.
    Overlay::DrawText(Rect(box.x + 8 * pen.scale, box.y, box.width - 16 * pen.scale, box.height), run,
                      Overlay::Anchor::MiddleLeft, false);
}

/// A sprite renderer on the canvas: its sprite's size over its pixels per unit, times its own scale.
void DrawSprite(const SpriteRenderer& r, Vector2 centre, const Pen& pen) {
    if (!r.enabled() || !r.sprite) return;
    Vector3 scale = r.transform()->lossyScale();
    // A sprite 200 wide at 100 pixels per unit is 2 units; a scale of 50 makes it 100 canvas
    // units. The floor keeps a zero pixels-per-unit from dividing by zero.
    Vector2 size = r.sprite->size * (1.0f / std::max(1e-6f, r.sprite->pixelsPerUnit));
    size = Vector2(size.x * scale.x, size.y * scale.y);
    Color tint = r.color;
    // The material's colour is read only if it has that property; otherwise white leaves the
    // renderer's tint unchanged.
    if (const Material* m = r.sharedMaterial().get()) tint = tint * (m->HasProperty("_Color") ? m->color() : Color::white);
    Overlay::DrawTexture(Centred(centre, size, pen.scale), r.sprite->texture.get(), r.sprite->textureRect,
                         Faded(tint, pen.alpha));
}

// The first matching type decides how the component is drawn, and one that matches none draws
// nothing. A new drawable type needs its own branch here.
void DrawComponent(Component& c, Vector2 centre, const Pen& pen, bool hasImage) {
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c)) {
        DrawSprite(*sprite, centre, pen);
    } else if (auto* image = dynamic_cast<Image*>(&c)) {
        DrawImage(*image, centre, pen);
    } else if (auto* button = dynamic_cast<Button*>(&c)) {
        // The object's image already serves as the button's face, so the default plate would only
        // cover or underlie it.
        if (hasImage) return;
        Color plate = button->interactable ? Color(0.22f, 0.3f, 0.55f, 0.92f) : Color(0.3f, 0.3f, 0.3f, 0.8f);
        Rect r = Centred(centre, button->size, pen.scale);
        // A border of 2 screen pixels on each side, not scaled with the canvas: a 100 by 40 plate
        // gets a 104 by 44 rectangle behind it.
        Overlay::DrawRect(Rect(r.x - 2, r.y - 2, r.width + 4, r.height + 4), Faded(Color(1, 1, 1, 0.5f), pen.alpha));
        Overlay::DrawRect(r, Faded(plate, pen.alpha));
    } else if (auto* text = dynamic_cast<Text*>(&c)) {
        if (text->text.empty()) return;
        Overlay::TextRun run{text->text, Faded(text->color, pen.alpha),
                             PixelSize(static_cast<float>(text->fontSize), pen.scale), text->bold};
        DrawText(std::span(&run, 1), centre, text->width, pen);
    } else if (auto* rich = dynamic_cast<RichTextLabel*>(&c)) {
        static std::vector<Overlay::TextRun> runs;  // its room kept from label to label
        runs.clear();
        for (const RichText::Run& run : rich->runs())
            runs.push_back({run.text, Faded(run.color.value_or(rich->color), pen.alpha),
                            PixelSize(run.size.value_or(rich->fontSize), pen.scale), run.bold});
        // The width of 0 asks for the unbounded box, so a rich label is not held to a width of its
        // own.
        if (!runs.empty()) DrawText(runs, centre, 0.0f, pen);
    } else if (auto* slider = dynamic_cast<Slider*>(&c)) {
        DrawSlider(*slider, centre, pen);
    } else if (auto* toggle = dynamic_cast<Toggle*>(&c)) {
        DrawToggle(*toggle, centre, pen);
    } else if (auto* field = dynamic_cast<InputField*>(&c)) {
        DrawInputField(*field, centre, pen);
    } else if (auto* stick = dynamic_cast<OnScreenJoystick*>(&c)) {
        DrawJoystick(*stick, centre, pen);
    }
}

void DrawElement(SceneObject& go, Pen pen) {
    if (!go.activeInHierarchy() || Runtime::isHidden(&go)) return;
    Vector2 centre = CanvasLayout::Centre(go, pen);
    // Group alphas multiply down the tree: 0.5 inside 0.5 leaves 0.25. The clamp stops a group
    // from making its content more opaque than its parent allows.
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled())
        pen.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    // Ends the whole subtree, as no descendant can raise the alpha above zero again.
    if (pen.alpha <= 0.0f) return;
    bool hasImage = go.GetComponent<Image>() != nullptr;
    for (const auto& c : go.components()) {
        // Components that are not behaviours have no enabled flag to test here; DrawSprite tests
        // the renderer's own.
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        if (c->alive() && (!behaviour || behaviour->enabled())) DrawComponent(*c, centre, pen, hasImage);
    }
    auto* scroll = go.GetComponent<ScrollRect>();
    bool clip = scroll && scroll->enabled();
    // Set up after the object's own components are drawn, so the viewport clips and scrolls only
    // the children. Each push must meet its pop below, so nothing may return in between.
    if (clip) {
        Overlay::PushClip(Centred(centre, scroll->viewportSize, pen.scale));
        pen = CanvasLayout::ScrollContent(*scroll, pen);
    }
    for (Transform* child : go.transform()->children()) DrawElement(*child->sceneObject(), pen);
    if (clip) Overlay::PopClip();
}

}  // namespace

float Canvas::scaleFactor() const {
    // The smaller ratio wins so the whole reference area fits: 800 by 600 on a 1920 by 1080 screen
    // gives 2.4 and 1.8, so 1.8. The floor of 1 avoids dividing by zero.
    float sx = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution.x);
    float sy = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution.y);
    return std::min(sx, sy);
}

void Canvas::OnEnable() {
    // The static makes this happen once however many canvases are enabled; a second layer would
    // draw everything twice, since DrawAll covers all canvases.
    static const bool layered = (Overlay::AddLayer([] { DrawAll(); }), true);
    (void)layered;
}

void Canvas::DrawAll() {
    if (!Overlay::active()) return;
    static std::vector<Canvas*> canvases;  // its room kept from frame to frame
    canvases.clear();
    for (auto* entry : Registry<Canvas>::all()) {
        Canvas* canvas = entry->self();
        if (!canvas->isActiveAndEnabled() || Runtime::isHidden(canvas->sceneObject())) continue;
        // In by sorting order, equal orders in the order made (no buffer, unlike a stable sort).
        auto at = std::upper_bound(canvases.begin(), canvases.end(), canvas->sortingOrder,
                                   [](int order, const Canvas* c) { return order < c->sortingOrder; });
        canvases.insert(at, canvas);
    }
    // Lower orders are drawn first and end up underneath. Canvases made with orders 0, 5, 0 are
    // drawn as first, third, second.
    for (Canvas* canvas : canvases) {
        DrawElement(*canvas->sceneObject(), {canvas->transform()->position(), canvas->scaleFactor(), 1.0f});
    }
}

}  // namespace engine
