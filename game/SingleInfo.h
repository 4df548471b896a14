#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/RichTextLabel.h"

class KwoClawEngine;
class GameSystem;

/// Hands the scene's credit text, claw engine and round controller to the scene's GameInfo before the first
/// frame. It subscribes nothing: the charge listens to the claw engine GameInfo held at its own first frame.
class SingleInfo : public engine::Behaviour {
    ENGINE_COMPONENT(SingleInfo, engine::Behaviour)
public:
    SingleInfo() = default;
    SingleInfo(const SingleInfo&) = default;

    engine::Handle<engine::RichTextLabel> TMS;
    engine::Handle<KwoClawEngine> LMC;
    engine::Handle<GameSystem> GS;

    void OnFirstFrame() override;
};
