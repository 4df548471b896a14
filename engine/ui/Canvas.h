#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/OverlayRoot.h"
#include "engine/render/Registry.h"

namespace engine {

/// The root of a screen-space UI, drawn over the cameras after the GUI pass. Its elements are the objects under
/// it, placed by their position relative to the canvas in canvas units (origin at the centre of the screen, y
/// up) and drawn in hierarchy order, each before its children: images, texts and rich texts, buttons, sliders,
/// toggles, input fields, scroll views (which clip their content to their viewport and move it by their scroll
/// position; its origin is the viewport's left or top edge on the axes it scrolls), the on-screen joystick,
/// sprite renderers (their sprite's size over its pixels per unit, times their own scale, in canvas units); a
/// canvas group fades its subtree. Canvas units are screen pixels scaled so that the reference resolution fits
/// the screen.
class Canvas final : public Behaviour, public OverlayRoot, public Registry<Canvas> {
    ENGINE_COMPONENT(Canvas, Behaviour)
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    Vector2 referenceResolution{720.0f, 1280.0f};
    /// Canvases draw from the lowest order up (then in creation order).
    int sortingOrder = 0;

    /// Screen pixels per canvas unit on the current screen.
    float scaleFactor() const;

    void OnEnable() override;

private:
    bool overlayEnabled() const override { return isActiveAndEnabled(); }
    static void DrawAll();
};

}  // namespace engine
