/*
 * Converts canvas units, y up from the screen's centre, into GUI pixels, y down from the top left,
 * with no state of its own beyond the Pen that callers pass down the hierarchy.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

Vector2 CanvasLayout::Centre(const SceneObject& go, const Pen& pen) {
    // On a 720 by 1280 screen at scale 1, an element 100 right of the origin and 200 above it
    // lands at (460, 440).
    Vector3 p = go.transform()->position() - pen.origin;
    return {static_cast<float>(Screen::width()) * 0.5f + p.x * pen.scale,
            static_cast<float>(Screen::height()) * 0.5f - p.y * pen.scale};
}

Rect CanvasLayout::Centred(Vector2 centre, Vector2 size, float scale) {
    return Rect(centre.x - size.x * scale * 0.5f, centre.y - size.y * scale * 0.5f, size.x * scale, size.y * scale);
}

Rect CanvasLayout::ImageRect(const Image& image, Vector2 centre, float scale) {
    if (image.fillScreen)
        return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return Centred(centre, image.size, scale);
}

CanvasLayout::Pen CanvasLayout::ScrollContent(const ScrollRect& scroll, Pen pen) {
    // Content that fits leaves no spare, so the scroll position then moves nothing. Content 1000
    // wide in a viewport of 400 at position 0.5 moves the origin by 200 + 300 = 500.
    Vector2 spare(std::max(0.0f, scroll.contentSize.x - scroll.viewportSize.x),
                  std::max(0.0f, scroll.contentSize.y - scroll.viewportSize.y));
    if (scroll.horizontal)
        pen.origin.x += scroll.viewportSize.x * 0.5f + scroll.horizontalNormalizedPosition() * spare.x;
    // Vertical position 1 shows the top of the content and 0 its bottom, hence the subtraction
    // from 1.
    if (scroll.vertical)
        pen.origin.y -= scroll.viewportSize.y * 0.5f + (1.0f - scroll.verticalNormalizedPosition()) * spare.y;
    return pen;
}

}  // namespace engine
