/*
 * Holds the frame loop's clocks in one shared state and picks which of them callers see.
 * BeginFrame advances the frame's times; BeginFixedStep and EndFixedStep bracket a fixed step, and
 * between them deltaTime and time report the fixed values. Totals add up in double and are
 * narrowed to float on return.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double levelLoadTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixed = false;
    std::function<double()> clock;
    double clockStart = steadySeconds();
};

TimeState& s() {
    static TimeState t;
    return t;
}

}  // namespace

float Time::deltaTime() { return s().inFixed ? s().fixedDeltaTime : s().deltaTime; }
float Time::unscaledDeltaTime() { return s().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return s().fixedDeltaTime; }
// The floor of 0.0001 s keeps the step positive, so fixed time moves forward on each step.
void Time::setFixedDeltaTime(float seconds) { s().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return s().inFixed ? s().fixedTime : s().time; }
float Time::fixedTime() { return static_cast<float>(s().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(s().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(s().time - s().levelLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(RealtimeNow() - s().clockStart); }
float Time::timeScale() { return s().timeScale; }
void Time::setTimeScale(float scale) { s().timeScale = std::max(scale, 0.0f); }
float Time::maximumDeltaTime() { return s().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) { s().maximumDeltaTime = seconds; }
int Time::frameCount() { return s().frameCount; }
bool Time::inFixedTimeStep() { return s().inFixed; }

void Time::SetRealtimeClock(std::function<double()> clock) {
    s().clock = std::move(clock);
    // Start-up moves to this moment on the new clock, as readings of two different clocks cannot
    // be subtracted.
    s().clockStart = RealtimeNow();
}

double Time::RealtimeNow() { return s().clock ? s().clock() : steadySeconds(); }

void Time::BeginFrame(float unscaledDelta) {
    auto& t = s();
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // Only the scaled delta is capped: a 1 s stall at timeScale 0.5 gives min(1, 1/3) * 0.5 = 1/6
    // s here, while unscaledTime gains the full second.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
}

void Time::BeginFixedStep() {
    // Advances first, so code inside the step sees the time at its end: 0.02 in the first step by
    // default.
    s().fixedTime += s().fixedDeltaTime;
    s().inFixed = true;
}

void Time::EndFixedStep() { s().inFixed = false; }

void Time::MarkLevelLoaded() { s().levelLoadTime = s().time; }

void Time::Reset() {
    // The installed clock outlives the reset, and must be back in place before clockStart is read
    // from it.
    auto clock = std::move(s().clock);
    s() = TimeState{};
    s().clock = std::move(clock);
    s().clockStart = RealtimeNow();
}

}  // namespace engine
