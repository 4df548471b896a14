/*
 * Keeps particles on the CPU and answers playing and alive questions from the clock. Play, Stop
 * and Clear set a system's state, for itself or for its subtree through ForEach; SimulateAll then
 * ages and moves the particles of active systems before it adds new ones. Both sides share
 * playing_ and playStart_, through which a system that does not loop ends without a call to Stop.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Maths.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

// Copies the settings but no run state, so a copy starts stopped and empty; the material is
// shared. A setting missing from this list would fall back to its default in copies.
ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : Component(source),
      Registry(source),
      playOnCreate(source.playOnCreate),
      loop(source.loop),
      duration(source.duration),
      startLifetime(source.startLifetime),
      startColor(source.startColor),
      startSize(source.startSize),
      startSpeed(source.startSpeed),
      rateOverTime(source.rateOverTime),
      spreadAngle(source.spreadAngle),
      gravityModifier(source.gravityModifier),
      maxParticles(source.maxParticles),
      material(source.material) {}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : sceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // playing_ stays true after a cycle runs out, so the clock decides whether Play may start
        // again.
        if (ps.isPlaying()) return;
        ps.playing_ = true;
        ps.cleared_ = false;
        ps.playStart_ = Time::timeAsDouble();
        ++ps.plays_;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (!ps.playing_) return;
        // A system that ran out by itself records the end of its cycle: started at 0 with duration
        // 5 and stopped at 8, it stores 5.
        ps.stoppedAt_ = ps.emissionEnd();
        ps.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.cleared_ = true;
        ps.particles_.clear();
        ps.owed_ = 0.0f;
    });
}

double ParticleSystem::emissionEnd() const {
    double now = Time::timeAsDouble();
    if (loop) return now;
    double end = playStart_ + duration;
    return end < now ? end : now;
}

bool ParticleSystem::isPlaying() const { return playing_ && (loop || Time::timeAsDouble() < playStart_ + duration); }

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    if (isPlaying()) {
        alive = true;
    } else if (!cleared_) {
        double end = playing_ ? playStart_ + duration : stoppedAt_;
        alive = Time::timeAsDouble() < end + startLifetime;
    }
    if (alive || !withChildren) return alive;
    for (ParticleSystem* ps : sceneObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps != this && ps->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (playOnCreate) Play(false);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    cleared_ = true;
    particles_.clear();
    owed_ = 0.0f;
}

float ParticleSystem::NextRandom() {
    // xorshift32
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // 24 random bits over 2^24 fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Simulate(float deltaTime) {
    Vector3 fall = Vector3(0.0f, -9.81f, 0.0f) * (gravityModifier * deltaTime);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= startLifetime) {
            // The last particle fills the gap and i stays, so the moved one is still aged in this
            // pass; order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (!isPlaying()) {
        owed_ = 0.0f;
        return;
    }
    // The fraction carries over between frames: at rate 10 and a step of 0.25 s, 2.5 births are
    // due, two are made and 0.5 waits.
    owed_ += rateOverTime * deltaTime;
    size_t room = static_cast<size_t>(std::max(0, maxParticles));
    if (particles_.capacity() < std::min<size_t>(room, 64)) particles_.reserve(std::min<size_t>(room, 64));
    const Transform* t = transform();
    // The tangent is the radius of the cone's disc at distance 1, and the clamp keeps it finite.
    // The square root below spreads births evenly over the disc instead of crowding its centre.
    float spread = std::tan(std::clamp(spreadAngle, 0.0f, 89.0f) * Maths::Deg2Rad);
    for (; owed_ >= 1.0f && particles_.size() < room; owed_ -= 1.0f) {
        // A direction within the cone: forward plus a random offset in the disc across it.
        float angle = NextRandom() * 6.2831853f, radius = std::sqrt(NextRandom()) * spread;
        Vector3 local(std::cos(angle) * radius, std::sin(angle) * radius, 1.0f);
        Vector3 direction = t->TransformDirection(local.normalized());
        particles_.push_back({t->position(), direction * startSpeed, 0.0f, startSize, startColor});
    }
    // While the system is full at most one birth stays owed, so room opening later brings no
    // burst.
    owed_ = std::min(owed_, 1.0f);
}

void ParticleSystem::SimulateAll(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    for (auto* entry : Registry<ParticleSystem>::all()) {
        ParticleSystem* ps = entry->self();
        if (ps->created() && ps->sceneObject()->activeInHierarchy()) ps->Simulate(deltaTime);
    }
}

}  // namespace engine
