#pragma once
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };

/// The eased fraction of `t` in [0, 1].
float Evaluate(Ease ease, float t);

/// One animated value: over `duration` seconds it feeds the eased fraction (0 at the start, 1 at the end) to
/// its setter. It plays forwards or backwards, pauses, restarts and completes. The tween library (Tweens)
/// advances every playing tween once per frame, after OnLateFrame, by the frame's scaled time.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(std::function<void(float fraction)> apply, float duration, const Object* target);

    Tween& SetEase(Ease ease);
    /// Seconds before a forward run from the start begins moving.
    Tween& SetDelay(float seconds);
    /// A tween that kills itself when it completes (the default) cannot be replayed.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(std::function<void()> callback);

    /// Plays on in the current direction.
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    /// Back to the start (delay included) and playing forwards.
    void Restart();
    /// Back to the start, paused.
    void Rewind();
    /// Jumps to the end.
    void Complete();
    void Kill();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return playing_ && !killed_; }
    bool IsBackwards() const { return backwards_; }
    float duration() const { return duration_; }
    float elapsed() const { return position_; }
    float ElapsedPercentage() const { return duration_ > 0.0f ? position_ / duration_ : 1.0f; }

    /// Advances by `dt` seconds; called by the library.
    void Advance(float dt);

private:
    void Apply();

    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    float duration_;
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    float position_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    bool hasTarget_;
    Handle<Object> target_;
    bool playing_ = true;
    bool backwards_ = false;
    bool autoKill_ = true;
    bool killed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
