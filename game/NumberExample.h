#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "game/NumberRenderer.h"

/// A demo of the sprite numbers: six GUI buttons raise and lower a score that a NumberRenderer shows. The score
/// never goes below zero.
class NumberExample : public engine::MonoBehaviour {
    ENGINE_COMPONENT(NumberExample, engine::MonoBehaviour)
public:
    NumberExample() = default;
    NumberExample(const NumberExample&) = default;

    engine::Handle<NumberRenderer> theScore;
    int score = 0;

    void Start() override;
    void Update() override;
    void OnGUI() override;
};
