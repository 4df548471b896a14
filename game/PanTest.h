#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "game/gDefine.h"

/// A touch test: logs the phases of a one-finger touch and the direction of each swipe, and moves the main
/// camera forward or back with a two-finger spread or pinch.
class PanTest : public engine::Behaviour {
    ENGINE_COMPONENT(PanTest, engine::Behaviour)
public:
    PanTest() = default;
    PanTest(const PanTest&) = default;

    /// The start point of the latest swipe.
    engine::Vector2 m_screenPos;

    /// The direction of a swipe from `StartPos` to `EndPos`: horizontal when it moved further across than up or
    /// down, else vertical (so a perfect diagonal reads as up or down).
    gDefine::Direction HandDirection(engine::Vector2 StartPos, engine::Vector2 EndPos) const;
    /// The touch pass, run each frame.
    void MobileInput();
    /// The same swipe test with the mouse: press records the start, release logs the direction.
    void MouseInput();

    void OnFrame() override;

private:
    void OneFinger();
    void TwoFingers();
};
