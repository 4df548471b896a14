#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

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
        ps.stoppedAt_ = ps.emissionEnd();
        ps.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.cleared_ = true; });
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
}

}  // namespace engine
