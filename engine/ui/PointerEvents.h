#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class SceneObject;

/// The UI event system's delivery of pointer presses and drags: each call hands the event to every enabled
/// component of `target` that handles it, in the order they were added. Headless runs and tests drive gestures
/// with it.
class PointerEvents {
public:
    static void PointerDown(SceneObject* target, const PointerEventData& data);
    static void PointerUp(SceneObject* target, const PointerEventData& data);
    static void BeginDrag(SceneObject* target, const PointerEventData& data);
    static void Drag(SceneObject* target, const PointerEventData& data);
    static void EndDrag(SceneObject* target, const PointerEventData& data);
    /// A whole gesture: begin at `from`, `steps` drag movements to `to`, end there.
    static void DragGesture(SceneObject* target, Vector2 from, Vector2 to, int steps = 1);
};

}  // namespace engine
