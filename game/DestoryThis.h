#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

/// Switches an image on and unloads the assets nothing refers to any more when it is made; its button operation
/// removes its own scene object at once.
class DestoryThis : public engine::Behaviour {
    ENGINE_COMPONENT(DestoryThis, engine::Behaviour)
public:
    DestoryThis() = default;
    DestoryThis(const DestoryThis&) = default;

    static void DeclareMethods(engine::MethodTable<DestoryThis>& methods);

    /// May be null.
    engine::Handle<engine::Image> IM;

    void OnCreate() override;
    /// Destroys its own scene object now, not at the end of the frame.
    void destorynow();
};
