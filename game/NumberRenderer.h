#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/SpriteNumber.h"

/// Shows a non-negative whole number as a row of digit objects made from a template, at least two digits
/// (7 shows as 07). The row starts at the renderer's object and grows to the right along its local x axis;
/// digit objects are its children and are reused from number to number.
class NumberRenderer : public engine::Behaviour {
    ENGINE_COMPONENT(NumberRenderer, engine::Behaviour)
public:
    NumberRenderer() = default;
    NumberRenderer(const NumberRenderer&) = default;

    static void DeclareMethods(engine::MethodTable<NumberRenderer>& methods);

    /// The digits of the row, most significant first.
    std::vector<engine::Handle<SpriteNumber>> numbers;
    /// Template of one digit: carries a SpriteNumber and a sprite renderer.
    engine::Handle<engine::SceneObject> genaricNumber;
    /// Distance between neighbouring digits, in the renderer's local units.
    float space = 0.6f;
    engine::Handle<engine::Transform> mytrans;

    /// A negative number is refused with an error and the row is left as it is.
    void RenderNumber(int aNum);

    void OnCreate() override;

private:
    SpriteNumber* MakeDigit(const engine::Vector3& position);
};
