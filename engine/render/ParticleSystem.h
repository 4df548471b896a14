#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

/// A particle emitter. Headless: no particles are simulated; the system keeps when it emits and how long its
/// last particles live (`startLifetime` after emission ends), which is what IsAlive reports. Times are scaled
/// time (Time::time).
class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    /// Starts emitting when the object becomes active.
    bool playOnCreate = true;
    bool loop = true;
    /// Seconds of emission of one cycle (a system that does not loop stops emitting after it).
    float duration = 5.0f;
    /// Seconds a particle lives.
    float startLifetime = 5.0f;
    /// Colour and size particles are born with.
    Color startColor = Color::white;
    float startSize = 1.0f;

    void Play(bool withChildren = true);
    /// Stops emitting; particles already out live on for startLifetime.
    void Stop(bool withChildren = true);
    /// Removes every particle at once.
    void Clear(bool withChildren = true);
    /// Emitting now.
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying() && !IsAlive(false); }
    /// Emitting, or particles still alive (in this system or, with children, in any under it).
    bool IsAlive(bool withChildren = true) const;
    /// How often Play started emission (tests).
    int plays() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    double emissionEnd() const;

    bool playing_ = false;
    double playStart_ = 0.0;
    double stoppedAt_ = 0.0;
    bool cleared_ = true;
    int plays_ = 0;
};

}  // namespace engine
