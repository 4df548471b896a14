#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// Virtual time of the frame loop. Inside the fixed steps, `deltaTime` is the fixed step and `time` the fixed time.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime() { return deltaTime(); }
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedUnscaledDeltaTime() { return fixedDeltaTime(); }
    /// Seconds of scaled time since start-up, at the start of this frame.
    static float time();
    static double timeAsDouble();
    static float fixedTime();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    /// Seconds of the real-time clock since start-up.
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    /// A frame's scaled delta never exceeds this (default 1/3 s), so a stall does not run a flood of fixed steps.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int frameCount();
    static bool inFixedTimeStep();

    /// The real-time clock, in seconds: replaced by tests. Default: the steady clock of the machine.
    static void SetRealtimeClock(std::function<double()> clock);
    static double RealtimeNow();

    // Driven by the frame loop.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded();
    static void Reset();
};

}  // namespace engine
