/*
 * Turns touches and the mouse into presses, drags and clicks on canvas elements, once at the start
 * of each frame. Route compares the frame's samples with the pointers already down and passes each
 * one to Press, Move or Release. Press finds the topmost element through ElementAt and climbs from
 * it to choose the objects for the whole gesture; later steps reuse those handles, which may have
 * gone null by then. The pointer list and the install flags live in router(). Install must run
 * before anything is routed, and again after a Reset.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using Pen = CanvasLayout::Pen;

/// One pointer from the frame it went down to the frame it came up.
struct Pointer {
    int id = -1;  ///< the finger's id; -1 for the mouse
    Vector2 pressedAt;
    Vector2 last;
    Handle<SceneObject> pressed;  ///< got the pointer down, gets the pointer up
    Handle<SceneObject> clicked;  ///< the button or toggle it went down on
    Handle<SceneObject> dragged;  ///< takes the drag
    Handle<OnScreenJoystick> stick;  ///< the joystick it deflects
    // Decided once at the press. When false, sliders, joysticks and clicks do not respond, but
    // pointer and drag events are still delivered.
    bool controls = true;  ///< the controls it went down on are interactable
    bool dragging = false;
};

// Reset clears installed but not hooked, so a later Install switches routing back on without
// adding the hooks a second time.
struct RouterState {
    bool installed = false;
    bool hooked = false;
    std::vector<Pointer> pointers;
};

RouterState& router() {
    static RouterState s;
    return s;
}

/// Screen pixels from the bottom left to the GUI pixels the canvas lays out in.
Vector2 ToGui(Vector2 position) { return {position.x, static_cast<float>(Screen::height()) - position.y}; }

// The first live component that is a T, which may be an interface. Behaviours must also be active
// and enabled; other components need only be alive.
template <class T>
T* Running(const SceneObject& go) {
    for (const auto& c : go.components()) {
        if (!c->alive()) continue;
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

// Sliders and joysticks count here so that Press can make them follow the pointer in the frame it
// goes down.
bool TakesPress(const SceneObject& go) {
    return Running<IPointerDownHandler>(go) || Running<IPointerUpHandler>(go) || Running<Button>(go) ||
           Running<Toggle>(go) || Running<Slider>(go) || Running<OnScreenJoystick>(go) || Running<InputField>(go);
}
bool TakesClick(const SceneObject& go) { return Running<Button>(go) || Running<Toggle>(go); }
bool TakesDrag(const SceneObject& go) {
    return Running<IBeginDragHandler>(go) || Running<IDragHandler>(go) || Running<Slider>(go) ||
           Running<OnScreenJoystick>(go);
}
/// Sliders and joysticks follow the pointer from the first pixel.
bool DragsAtOnce(const SceneObject& go) { return Running<Slider>(go) || Running<OnScreenJoystick>(go); }

/// `from` or the nearest object above it, up to its canvas, that passes `test`.
template <class Test>
SceneObject* Up(SceneObject* from, Test test) {
    // The test runs before the canvas check, so the canvas object itself can match. A null `from`
    // gives null.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        SceneObject* go = t->sceneObject();
        if (test(*go)) return go;
        if (go->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

/// No canvas group from `go` up to its canvas makes its controls non-interactable.
bool Interactable(SceneObject* go) {
    // One enabled, non-interactable group anywhere on the way is enough; an inner interactable
    // group does not lift it. A null `go` counts as interactable.
    return !Up(go, [](const SceneObject& g) {
        auto* group = g.GetComponent<CanvasGroup>();
        return group && group->enabled() && !group->interactable;
    });
}

/// Whether a part of `go` that takes pointers covers `gui`, `go` being centred on `centre`.
bool Covers(const SceneObject& go, Vector2 centre, float scale, Vector2 gui) {
    // With a running image on the same object, the image's rectangle is the button's area and the
    // button's own size is ignored.
    const bool hasImage = Running<Image>(go) != nullptr;
    for (const auto& c : go.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        // Testing enabled() alone is enough, as Visit has already turned away inactive objects.
        if (!c->alive() || (behaviour && !behaviour->enabled())) continue;
        std::optional<Rect> area;
        // Other component types give no area, so pointers pass through them to what lies below. A
        // joystick is tested as a circle: radius 110 at scale 0.5 takes pointers within 55 pixels
        // of its centre.
        if (auto* image = dynamic_cast<Image*>(c.get())) area = CanvasLayout::ImageRect(*image, centre, scale);
        else if (auto* button = dynamic_cast<Button*>(c.get()); button && !hasImage)
            area = CanvasLayout::Centred(centre, button->size, scale);
        else if (auto* slider = dynamic_cast<Slider*>(c.get()))
            area = CanvasLayout::Centred(centre, slider->size, scale);
        else if (auto* toggle = dynamic_cast<Toggle*>(c.get()))
            area = CanvasLayout::Centred(centre, Vector2(toggle->size, toggle->size), scale);
        else if (auto* field = dynamic_cast<InputField*>(c.get()))
            area = CanvasLayout::Centred(centre, field->size, scale);
        else if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()))
            area = CanvasLayout::Centred(centre, scroll->viewportSize, scale);
        else if (auto* stick = dynamic_cast<OnScreenJoystick*>(c.get());
                 stick && (gui - centre).magnitude() <= stick->radius * scale)
            return true;
        if (area && area->Contains(gui)) return true;
    }
    return false;
}

// A null `a` means nothing clips yet. Spans 0 to 100 and 50 to 200 on an axis leave 50 to 100.
Rect Intersection(const Rect* a, Rect b) {
    if (!a) return b;
    return Rect::MinMaxRect(std::max(a->xMin(), b.xMin()), std::max(a->yMin(), b.yMin()),
                            std::min(a->xMax(), b.xMax()), std::min(a->yMax(), b.yMax()));
}

/// Visits `go` and its subtree in drawing order; the last element covering `gui` is the topmost.
void Visit(SceneObject& go, Pen pen, const Rect* clip, Vector2 gui, SceneObject*& top) {
    if (!go.activeInHierarchy() || Runtime::isHidden(&go)) return;
    // Returning here drops the whole subtree, so a group further down cannot make its elements
    // take pointers again.
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts) return;
    Vector2 centre = CanvasLayout::Centre(go, pen);
    // The element is tested against the clip from above; its own viewport clips only its children.
    // Children are visited later and overwrite `top`, so they win over their parent.
    if ((!clip || clip->Contains(gui)) && Covers(go, centre, pen.scale, gui)) top = &go;
    Rect viewport;
    if (auto* scroll = go.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
        // `viewport` lives in this call's frame, which outlasts the recursion below, so the
        // children may hold a pointer to it. Nested scroll views keep shrinking the clip.
        viewport = Intersection(clip, CanvasLayout::Centred(centre, scroll->viewportSize, pen.scale));
        clip = &viewport;
        // `pen` and `clip` are this call's copies, so siblings of the scroll view are not shifted
        // or clipped.
        pen = CanvasLayout::ScrollContent(*scroll, pen);
    }
    for (Transform* child : go.transform()->children()) Visit(*child->sceneObject(), pen, clip, gui, top);
}

/// The canvases in drawing order.
std::vector<Canvas*> Canvases() {
    std::vector<Canvas*> canvases = Object::FindAll<Canvas>();
    // The stable sort keeps the order of FindAll among canvases with equal sortingOrder.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

/// Where `go` is drawn: its centre (GUI pixels) and the screen pixels per canvas unit; false outside a canvas.
bool Placement(const SceneObject& go, Vector2& centre, float& scale) {
    std::vector<Transform*> above;
    for (Transform* t = go.transform()->parent(); t; t = t->parent()) above.push_back(t);
    // The list runs from the parent upwards, so walking it in reverse starts at the root and the
    // outermost canvas is the one used. Scroll views from that canvas down to the parent then
    // shift the pen as Visit does. A scroll view on `go` itself is left out, since it moves only
    // its children.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        auto* canvas = (*it)->sceneObject()->GetComponent<Canvas>();
        if (!canvas) continue;
        Pen pen{(*it)->position(), canvas->scaleFactor(), 1.0f};
        for (auto below = it; below != above.rend(); ++below)
            if (auto* scroll = (*below)->sceneObject()->GetComponent<ScrollRect>(); scroll && scroll->enabled())
                pen = CanvasLayout::ScrollContent(*scroll, pen);
        centre = CanvasLayout::Centre(go, pen);
        scale = pen.scale;
        return true;
    }
    // Reached when no canvas lies above. The object is then its own origin and sits at the
    // screen's centre.
    if (auto* canvas = go.GetComponent<Canvas>()) {
        centre = CanvasLayout::Centre(go, {go.transform()->position(), canvas->scaleFactor(), 1.0f});
        scale = canvas->scaleFactor();
        return true;
    }
    return false;
}

/// Sliders and joysticks on `go` follow the pointer at `position`.
void Follow(Pointer& p, SceneObject* go, Vector2 position) {
    if (!go || !p.controls) return;
    Vector2 centre;
    float scale = 1.0f;
    if (!Placement(*go, centre, scale)) return;
    const Vector2 gui = ToGui(position);
    if (auto* slider = Running<Slider>(*go); slider && slider->interactable) {
        Rect track = CanvasLayout::Centred(centre, slider->size, scale);
        // A track starting at x = 100 and 200 wide, touched at x = 150, gives 0.25, which is 2.5
        // on a slider from 0 to 10. Beyond the ends the value stays at the limit, and a track
        // without width gives minValue.
        float t = track.width > 0.0f ? Maths::Clamp01((gui.x - track.x) / track.width) : 0.0f;
        slider->setValue(slider->minValue + t * (slider->maxValue - slider->minValue));
    }
    if (auto* stick = Running<OnScreenJoystick>(*go)) {
        // Full deflection comes at 60 % of the radius: 66 pixels for radius 110 at scale 1. The
        // lower bound avoids a division by zero. The y difference is reversed because GUI pixels
        // run down while the stick's y runs up.
        const float reach = std::max(1e-3f, stick->radius * 0.6f * scale);
        stick->Drag(Vector2((gui.x - centre.x) / reach, (centre.y - gui.y) / reach));
        // Remembered so that Release can let go of the stick.
        p.stick = stick;
    }
}

void Press(int id, Vector2 position) {
    Pointer p;
    p.id = id;
    p.pressedAt = p.last = position;
    SceneObject* hit = PointerRouter::ElementAt(position);
    // The three targets are searched separately and may differ: a button inside an object that
    // handles drags takes the press and the click, while the outer object takes the drag. A press
    // on nothing leaves them all null.
    p.pressed = Up(hit, TakesPress);
    p.clicked = Up(hit, TakesClick);
    p.dragged = Up(hit, TakesDrag);
    p.controls = Interactable(hit);
    if (SceneObject* pressed = p.pressed.get()) {
        PointerEvents::PointerDown(pressed, {position, Vector2::zero});
        // The handle is read again because the pointer-down handler may have destroyed the object;
        // Follow ignores null.
        Follow(p, p.pressed.get(), position);
    }
    // Stored last, since the list holds a copy and Follow may just have set `stick`. A press that
    // hit nothing is stored too.
    router().pointers.push_back(p);
}

void Move(Pointer& p, Vector2 position) {
    // A pointer at rest sends no drag events.
    if (position.x == p.last.x && position.y == p.last.y) return;
    const PointerEventData data{position, position - p.last};
    p.last = position;
    SceneObject* dragged = p.dragged.get();
    if (!dragged) return;
    // Measured from where the press began, so many small movements can add up to a drag. Once
    // started, the drag goes on even if the pointer returns.
    const bool far = (position - p.pressedAt).magnitude() >= PointerRouter::kDragThreshold;
    if (!p.dragging && (far || DragsAtOnce(*dragged))) {
        p.dragging = true;
        // BeginDrag and the first Drag carry the same data: the latest movement only, not the
        // distance covered before the threshold.
        PointerEvents::BeginDrag(dragged, data);
    }
    // Checked again because the begin handler may have destroyed the dragged object.
    if (!p.dragging || !p.dragged) return;
    PointerEvents::Drag(p.dragged.get(), data);
    Follow(p, p.dragged.get(), position);
}

void Release(Pointer& p, Vector2 position) {
    const PointerEventData data{position, Vector2::zero};
    if (SceneObject* pressed = p.pressed.get()) PointerEvents::PointerUp(pressed, data);
    // The stick may already have let go, for example when it was disabled during the gesture.
    if (OnScreenJoystick* stick = p.stick.get(); stick && stick->held()) stick->Release();
    SceneObject* clicked = p.clicked.get();
    // A click needs the pointer to come up over the same button or toggle it went down on. A drag
    // taken by another object cancels it; a drag on the clicked object itself does not. The hit
    // test runs after the pointer-up handlers, so it sees their changes.
    if (clicked && p.controls && (!p.dragging || p.dragged.get() == clicked) &&
        Up(PointerRouter::ElementAt(position), TakesClick) == clicked) {
        // An object with both a running button and a running toggle clicks only the button.
        if (auto* button = Running<Button>(*clicked)) button->Click();
        else if (auto* toggle = Running<Toggle>(*clicked)) toggle->Click();
    }
    // Sent after the click, with the handle read afresh in case the click destroyed the object.
    if (p.dragging)
        if (SceneObject* dragged = p.dragged.get()) PointerEvents::EndDrag(dragged, data);
}

/// One pointer's report of this frame.
struct Sample {
    int id;
    TouchPhase phase;
    Vector2 position;
};

std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    // While fingers touch, the mouse is not read at all, so a mouse pointer still down turns up as
    // lost in Route.
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) samples.push_back({t.fingerId, t.phase, t.position});
        return samples;
    }
    const Vector3 m = Input::mousePosition();
    const Vector2 at(m.x, m.y);
    if (Input::GetMouseButtonDown(0)) samples.push_back({-1, TouchPhase::Began, at});
    // The frame of the press yields Began without an extra Moved. A press and release within one
    // frame yield Began and then Ended, in that order.
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) samples.push_back({-1, TouchPhase::Moved, at});
    if (Input::GetMouseButtonUp(0)) samples.push_back({-1, TouchPhase::Ended, at});
    return samples;
}

// The result points into the vector, and Press or Forget can invalidate it. Route therefore copies
// the pointer before forgetting it.
Pointer* Find(int id) {
    for (Pointer& p : router().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void Forget(int id) {
    std::erase_if(router().pointers, [id](const Pointer& p) { return p.id == id; });
}

void Route() {
    if (!router().installed) return;
    const std::vector<Sample> samples = Samples();
    // A pointer whose source has gone (the mouse while fingers touch) comes up where it was.
    std::vector<Pointer> lost;
    // Copies are collected first because Forget changes the list being walked.
    for (const Pointer& p : router().pointers)
        if (std::none_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.id == p.id; }))
            lost.push_back(p);
    for (Pointer& p : lost) {
        // Taken off the list before Release, so the pointer no longer counts as down while the
        // handlers run.
        Forget(p.id);
        Release(p, p.last);
    }
    for (const Sample& s : samples) {
        if (s.phase == TouchPhase::Began) {
            // The id begins again while its earlier press is still listed: that gesture is
            // finished at its last position before the new one starts.
            if (Pointer* old = Find(s.id)) {
                Pointer gone = *old;
                Forget(s.id);
                Release(gone, gone.last);
            }
            Press(s.id, s.position);
        } else if (Pointer* p = Find(s.id)) {
            // An ending sample moves first, so the last stretch of a drag arrives before the
            // pointer comes up.
            Move(*p, s.position);
            if (s.phase == TouchPhase::Ended || s.phase == TouchPhase::Canceled) {
                Pointer gone = *p;
                Forget(s.id);
                Release(gone, s.position);
            }
        }
    }
}

}  // namespace

void PointerRouter::Install() {
    RouterState& s = router();
    s.installed = true;
    if (s.hooked) return;
    s.hooked = true;
    Input::touchCount();  // the input's own frame-start hook comes first, so that this one reads the new frame
    FrameHooks::Add(FrameHooks::Point::FrameStart, [] { Route(); });
    // Pointers still down are dropped without a pointer up or an end of drag.
    FrameHooks::Add(FrameHooks::Point::Reset, [] {
        router().installed = false;
        router().pointers.clear();
    });
}

bool PointerRouter::installed() { return router().installed; }

SceneObject* PointerRouter::ElementAt(Vector2 position) {
    const Vector2 gui = ToGui(position);
    SceneObject* top = nullptr;
    // All canvases share `top`, so a hit on a later canvas replaces one on an earlier canvas. Null
    // comes back when nothing covers the point.
    for (Canvas* canvas : Canvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        // The canvas's own position is the origin, so it maps to the screen's centre. The alpha of
        // 1 is only a filler: hit testing ignores opacity, and faded elements still take pointers.
        Visit(*canvas->sceneObject(), {canvas->transform()->position(), canvas->scaleFactor(), 1.0f}, nullptr, gui,
              top);
    }
    return top;
}

}  // namespace engine
