#include "engine/ui/ScrollRect.h"

#include "engine/math/Maths.h"

namespace engine {

void ScrollRect::setHorizontalNormalizedPosition(float value) { SetPosition({value, position_.y}); }

void ScrollRect::setVerticalNormalizedPosition(float value) { SetPosition({position_.x, value}); }

void ScrollRect::SetPosition(Vector2 position) {
    Vector2 clamped{Maths::Clamp01(position.x), Maths::Clamp01(position.y)};
    if (clamped.x == position_.x && clamped.y == position_.y) return;  // exact: small glide steps count
    position_ = clamped;
    onValueChanged.Invoke(position_);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_) return;
    Vector2 range = contentSize - viewportSize;
    Vector2 next = position_;
    // The content follows the finger: moving it left or up brings its right or lower part into view.
    if (horizontal && range.x > 0.0f) next.x -= data.delta.x / range.x;
    if (vertical && range.y > 0.0f) next.y -= data.delta.y / range.y;
    SetPosition(next);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace engine
