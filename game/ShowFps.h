#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

/// The frame-rate readout: once every `frequency` seconds it measures the frames per second of real time and
/// shows them as "FPS: {0}"; its `quick` operation quits the application.
class ShowFps : public engine::Behaviour {
    ENGINE_COMPONENT(ShowFps, engine::Behaviour)
public:
    ShowFps() = default;
    ShowFps(const ShowFps&) = default;

    static void DeclareMethods(engine::MethodTable<ShowFps>& methods);

    /// Seconds of game time between measurements.
    float frequency = 1.0f;
    /// The latest readout; empty until the first measurement.
    std::string fps;
    engine::RoutineHandle Ct;
    engine::Handle<engine::Text> tt;

    /// Quits the application (bound to a button).
    void quick();
    /// The measuring routine: runs for ever.
    engine::Routine FPS();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;
};
