#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Image.h"

/// Switches an image on when it is made; its button operation removes its own scene object at once.
class DestoryThis : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DestoryThis, engine::MonoBehaviour)
public:
    DestoryThis() = default;
    DestoryThis(const DestoryThis&) = default;

    static void DeclareMethods(engine::MethodTable<DestoryThis>& methods);

    /// May be null.
    engine::Handle<engine::Image> IM;

    void Awake() override;
    /// Destroys its own scene object now, not at the end of the frame.
    void destorynow();
};
