/*
 * Formats rectangles and tests them for overlap; the overlap test works on copies, so neither
 * input changes.
 */
#include "engine/math/Rect.h"

#include "engine/math/MathText.h"

namespace engine {
namespace {

// Moves the corner across a negative side: x=5, width=-2 becomes x=3, width=2, covering the same
// span.
Rect Positive(Rect r) {
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}

}  // namespace

bool Rect::Overlaps(Rect other, bool allowInverse) const {
    Rect a = allowInverse ? Positive(*this) : *this;
    Rect b = allowInverse ? Positive(other) : other;
    // Strict comparisons, so rectangles that only share an edge do not overlap.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

std::string Rect::ToString() const {
    return "(x:" + FormatFloat(x) + ", y:" + FormatFloat(y) + ", width:" + FormatFloat(width) +
           ", height:" + FormatFloat(height) + ")";
}

}  // namespace engine
