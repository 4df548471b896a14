#pragma once
#include "engine/math/Vector2.h"

namespace engine {

/// One pointer event: where the pointer is (screen pixels from the bottom left) and how far it moved since the
/// previous event of the same gesture.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;
};

/// Receives the start of a drag on its object.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// Receives each movement of a drag on its object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// Receives the end of a drag on its object.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

/// Receives a pointer going down on its object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Receives the pointer that went down on its object coming up again (wherever it is then).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace engine
