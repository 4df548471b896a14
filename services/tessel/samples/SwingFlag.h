#pragma once
#include "engine/core/Behaviour.h"

namespace tessel {

/// Sample: swings its object between its start angle and +-30 degrees and slides it between its start x and
/// +-2, reversing every second.
class SwingFlag : public engine::Behaviour {
    ENGINE_COMPONENT(SwingFlag, engine::Behaviour)
public:
    SwingFlag() = default;
    SwingFlag(const SwingFlag&) = default;

    float fromX = 0.0f, toX = 0.0f;
    float fromAx = 0.0f, toAx = 0.0f;
    float time = 0.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace tessel
