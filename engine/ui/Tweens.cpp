/*
 * Creates tweens and keeps them in one shared list that is advanced every frame. First use of the
 * list registers two frame hooks: Render advances the tweens and drops the killed ones, and Reset
 * restores an empty list and default settings. The transform helpers read their start value when
 * the tween is made, then blend from it to the end value.
 */
#include "engine/ui/Tweens.h"

#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Library {
    std::vector<TweenPtr> live;
    bool recycle = false;
    bool safeMode = true;
};

// The static initialiser runs once, so the hooks are added a single time; Reset replaces the
// contents of `lib`, not the hooks.
Library& library() {
    static Library lib;
    static const bool hooked = [] {
        FrameHooks::Add(FrameHooks::Point::Render, [] {
            float dt = Time::deltaTime();
            // A tween's callback may start other tweens: advance a snapshot (its room kept from frame to frame).
            static std::vector<TweenPtr> now;
            now.assign(lib.live.begin(), lib.live.end());
            // A tween started by a callback first moves next frame. The snapshot shares ownership,
            // so KillAll called from a callback destroys none of the tweens still to be visited;
            // being killed, they do nothing.
            for (auto& t : now) t->Advance(dt);
            now.clear();
            // Paused tweens, and finished ones with auto-kill off, still count as active and stay
            // listed until killed.
            std::erase_if(lib.live, [](const TweenPtr& t) { return !t->IsActive(); });
        });
        FrameHooks::Add(FrameHooks::Point::Reset, [] { lib = Library{}; });
        return true;
    }();
    (void)hooked;
    return lib;
}

TweenPtr Vector3Tween(Transform* target, float duration, Vector3 (Transform::*get)() const,
                      void (Transform::*set)(const Vector3&), Vector3 endValue) {
    Vector3 start = (target->*get)();
    Handle<Transform> handle(target);
    return Tweens::To(
        [handle, set, start, endValue](float f) {
            // Unclamped, so that an overshooting ease shows: from 0 to 10, a fraction of 1.088
            // gives 10.88.
            if (handle) (handle.get()->*set)(Vector3::LerpUnclamped(start, endValue, f));
        },
        duration, target);
}

}  // namespace

void Tweens::Init(bool recycleAllByDefault, bool useSafeMode) {
    library().recycle = recycleAllByDefault;
    library().safeMode = useSafeMode;
}

bool Tweens::recycleAllByDefault() { return library().recycle; }

bool Tweens::useSafeMode() { return library().safeMode; }

TweenPtr Tweens::To(std::function<void(float)> apply, float duration, const Object* target) {
    auto tween = std::make_shared<Tween>(std::move(apply), duration, target);
    // The tween is listed already playing; set its ease and delay on the returned pointer before
    // the next advance.
    library().live.push_back(tween);
    return tween;
}

TweenPtr Tweens::LocalMove(Transform* target, Vector3 endValue, float duration) {
    return Vector3Tween(target, duration, &Transform::localPosition, &Transform::setLocalPosition, endValue);
}

TweenPtr Tweens::LocalMoveY(Transform* target, float endValue, float duration) {
    float start = target->localPosition().y;
    Handle<Transform> handle(target);
    return To(
        [handle, start, endValue](float f) {
            if (!handle) return;
            // The position is read afresh at each step, so x and z can be moved by something else
            // meanwhile.
            Vector3 p = handle->localPosition();
            p.y = start + (endValue - start) * f;
            handle->setLocalPosition(p);
        },
        duration, target);
}

TweenPtr Tweens::Move(Transform* target, Vector3 endValue, float duration) {
    return Vector3Tween(target, duration, &Transform::position, &Transform::setPosition, endValue);
}

TweenPtr Tweens::Scale(Transform* target, Vector3 endValue, float duration) {
    return Vector3Tween(target, duration, &Transform::localScale, &Transform::setLocalScale, endValue);
}

// Angles are blended as plain numbers, not along the shortest turn: from 350 to 10 passes through
// 180.
TweenPtr Tweens::LocalRotate(Transform* target, Vector3 endEulerAngles, float duration) {
    return Vector3Tween(target, duration, &Transform::localEulerAngles, &Transform::setLocalEulerAngles,
                        endEulerAngles);
}

int Tweens::activeCount() {
    int n = 0;
    for (auto& t : library().live)
        if (t->IsActive()) ++n;
    return n;
}

void Tweens::KillAll() {
    // Killed before the list is cleared, because callers may still hold pointers and must see
    // these tweens as inactive.
    for (auto& t : library().live) t->Kill();
    library().live.clear();
}

}  // namespace engine
