#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Image;
class ScrollRect;
class SceneObject;

/// Where a canvas puts its elements on the screen: what its drawing and the pointers that look for an element
/// share. Screen positions here are GUI pixels (origin at the top left corner, y down).
class CanvasLayout {
public:
    /// How the elements below a point of the hierarchy are placed.
    struct Pen {
        Vector3 origin;  ///< the world position drawn at the screen's centre
        float scale;     ///< screen pixels per canvas unit
        float alpha;     ///< the opacity the canvas groups above leave
    };

    /// The centre of `go` on the screen.
    static Vector2 Centre(const SceneObject& go, const Pen& pen);
    /// A rectangle of `size` canvas units centred on `centre`.
    static Rect Centred(Vector2 centre, Vector2 size, float scale);
    /// The rectangle `image` covers when its object is centred on `centre`.
    static Rect ImageRect(const Image& image, Vector2 centre, float scale);
    /// The pen for the content of a scroll view: its origin lies at the viewport's left edge (horizontal) or top
    /// edge (vertical), moved by the scroll position over the part of the content that does not fit.
    static Pen ScrollContent(const ScrollRect& scroll, Pen pen);
};

}  // namespace engine
