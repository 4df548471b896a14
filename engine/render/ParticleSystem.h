#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Registry.h"

namespace engine {

/// A particle emitter. While it emits, `rateOverTime` particles a second are born at its object's place, moving
/// at `startSpeed` in directions within `spreadAngle` degrees of its forward axis, with `startColor` and
/// `startSize`; each lives `startLifetime` seconds, falls by `gravityModifier` times the world's gravity and fades
/// out over its life (gravity: 9.81 down). The renderer moves them once a frame (scaled time) and draws them as discs facing the
/// camera: `material`'s main texture, or a soft round dot, added to what is behind unless the material's own
/// shader says otherwise. When it emits and how long its last particles live (`startLifetime` after emission
/// ends) is what IsAlive reports, from the times alone.
class ParticleSystem final : public Component, public Registry<ParticleSystem> {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& source);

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
    float startSpeed = 5.0f;
    /// Particles born per second while emitting.
    float rateOverTime = 10.0f;
    float spreadAngle = 25.0f;
    float gravityModifier = 0.0f;
    /// Particles alive at most; births wait for room.
    int maxParticles = 1000;
    /// May be null.
    std::shared_ptr<Material> material;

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

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float size;
        Color color;
    };
    /// The particles out now, as the renderer last moved them.
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Births and moves the particles of every active system by `deltaTime` (the renderer does it once a frame).
    static void SimulateAll(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    double emissionEnd() const;
    void Simulate(float deltaTime);
    /// Uniform in [0, 1), from the system's own sequence (the game's random numbers stay as they are).
    float NextRandom();

    bool playing_ = false;
    double playStart_ = 0.0;
    double stoppedAt_ = 0.0;
    bool cleared_ = true;
    int plays_ = 0;
    std::vector<Particle> particles_;
    float owed_ = 0.0f;  ///< births due but not yet made (fractions of a particle)
    uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace engine
