/*
 * Runs one tween's clock. Advance spends any delay, moves the position between 0 and the duration,
 * and has Apply pass the eased fraction to the setter. The playback calls steer this through the
 * direction, the position and the playing flag. Killing is final: Play and Restart have no effect
 * afterwards.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Maths.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = Maths::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * Maths::PI));
        // Overshoots before settling: t = 0.5 gives about 1.088, so setters must accept fractions
        // above 1.
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
    }
    return t;
}

// `hasTarget_` is kept apart from the handle because an empty handle alone can't tell a tween made
// without a target from one whose target is gone.
Tween::Tween(std::function<void(float)> apply, float duration, const Object* target)
    : apply_(std::move(apply)), duration_(std::max(duration, 0.0f)), hasTarget_(target != nullptr) {
    if (target) target_ = const_cast<Object*>(target);
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = delayLeft_ = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Play() { playing_ = !killed_; }

void Tween::PlayForward() {
    backwards_ = false;
    Play();
}

void Tween::PlayBackwards() {
    backwards_ = true;
    delayLeft_ = 0.0f;
    Play();
}

void Tween::Pause() { playing_ = false; }

void Tween::Restart() {
    if (killed_) return;
    position_ = 0.0f;
    delayLeft_ = delay_;
    backwards_ = false;
    Apply();
    playing_ = true;
}

void Tween::Rewind() {
    if (killed_) return;
    position_ = 0.0f;
    delayLeft_ = delay_;
    Apply();
    playing_ = false;
}

void Tween::Complete() {
    if (killed_) return;
    position_ = backwards_ ? 0.0f : duration_;
    Advance(0.0f);
}

void Tween::Kill() {
    killed_ = true;
    playing_ = false;
}

void Tween::Apply() {
    if (hasTarget_ && !target_) {
        Kill();  // the target is gone: nothing left to move
        return;
    }
    // A zero duration would divide by zero, so the fraction is taken straight from the end being
    // played towards.
    float t = duration_ > 0.0f ? position_ / duration_ : (backwards_ ? 0.0f : 1.0f);
    apply_(Evaluate(ease_, t));
}

void Tween::Advance(float dt) {
    if (killed_ || !playing_) return;
    // Time left over from the delay still moves the tween: with 0.2 s of delay left, a step of 0.5
    // s moves it 0.3 s.
    if (!backwards_ && delayLeft_ > 0.0f) {
        float used = std::min(dt, delayLeft_);
        delayLeft_ -= used;
        dt -= used;
        if (delayLeft_ > 0.0f) return;
    }
    position_ = std::clamp(position_ + (backwards_ ? -dt : dt), 0.0f, duration_);
    Apply();
    if (killed_) return;
    bool atEnd = backwards_ ? position_ <= 0.0f : position_ >= duration_;
    if (!atEnd) return;
    // Cleared before the callback, so a callback may restart a tween that has auto-kill off.
    // Reaching the start backwards neither calls back nor kills.
    playing_ = false;
    if (!backwards_) {
        if (onComplete_) onComplete_();
        if (autoKill_) Kill();
    }
}

}  // namespace engine
