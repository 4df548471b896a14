#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

/// A scroll view: a content larger than its viewport, moved by dragging. Its place is the normalised position
/// on each axis: horizontally 0 shows the left end and 1 the right end, vertically 0 the bottom and 1 the top.
/// A drag moves the content with the finger, clamped at the ends.
class ScrollRect final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect, Behaviour)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    bool horizontal = true;
    bool vertical = true;
    /// Pixels.
    Vector2 contentSize{400.0f, 400.0f};
    Vector2 viewportSize{100.0f, 100.0f};
    Event<Vector2> onValueChanged;

    float horizontalNormalizedPosition() const { return position_.x; }
    void setHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return position_.y; }
    void setVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return position_; }
    bool dragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    void SetPosition(Vector2 position);

    Vector2 position_{0.0f, 1.0f};
    bool dragging_ = false;
};

}  // namespace engine
