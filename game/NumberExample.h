#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/NumberRenderer.h"

/// A demo of the sprite numbers: six GUI buttons raise and lower a score that a NumberRenderer shows. The score
/// never goes below zero.
class NumberExample : public engine::Behaviour {
    ENGINE_COMPONENT(NumberExample, engine::Behaviour)
public:
    NumberExample() = default;
    NumberExample(const NumberExample&) = default;

    engine::Handle<NumberRenderer> theScore;
    int score = 0;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
