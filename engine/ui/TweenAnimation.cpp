/*
 * Builds one tween from the component's settings in OnCreate and passes the playback calls on to
 * it. Before creation there is no tween and those calls do nothing. Destroying the component kills
 * the tween.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/ui/Tweens.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TweenAnimation);

// `tween_` is left out on purpose: a copy makes its own in OnCreate, whereas a shared one would
// die with whichever component was destroyed first.
TweenAnimation::TweenAnimation(const TweenAnimation& source)
    : Behaviour(source),
      animationType(source.animationType),
      target(source.target),
      endValue(source.endValue),
      isRelative(source.isRelative),
      duration(source.duration),
      delay(source.delay),
      ease(source.ease),
      autoPlay(source.autoPlay) {}

// Lookups by name depend on these strings, which differ from the C++ method names.
void TweenAnimation::DeclareMethods(MethodTable<TweenAnimation>& methods) {
    methods.Add("DOPlay", &TweenAnimation::Play);
    methods.Add("DOPlayForward", &TweenAnimation::PlayForward);
    methods.Add("DOPlayBackwards", &TweenAnimation::PlayBackwards);
    methods.Add("DOPause", &TweenAnimation::Pause);
    methods.Add("DORestart", &TweenAnimation::Restart);
    methods.Add("DORewind", &TweenAnimation::Rewind);
    methods.Add("DOComplete", &TweenAnimation::Complete);
}

void TweenAnimation::OnCreate() {
    Transform* t = target ? target.get() : transform();
    Vector3 from;
    switch (animationType) {
        case Type::LocalMove: from = t->localPosition(); break;
        case Type::Move: from = t->position(); break;
        case Type::Scale: from = t->localScale(); break;
        case Type::LocalRotate: from = t->localEulerAngles(); break;
    }
    // With a start of 3 and an `endValue` of 2, a relative tween ends at 5 and an absolute one at
    // 2.
    Vector3 to = isRelative ? from + endValue : endValue;
    switch (animationType) {
        case Type::LocalMove: tween_ = Tweens::LocalMove(t, to, duration); break;
        case Type::Move: tween_ = Tweens::Move(t, to, duration); break;
        case Type::Scale: tween_ = Tweens::Scale(t, to, duration); break;
        case Type::LocalRotate: tween_ = Tweens::LocalRotate(t, to, duration); break;
    }
    // Auto-kill must be off, or the first completed forward run would leave nothing to replay.
    tween_->SetEase(ease).SetDelay(delay).SetAutoKill(false);
    // A new tween is already playing, so it is paused here before its first advance can move the
    // target.
    if (!autoPlay) tween_->Pause();
}

void TweenAnimation::OnDestroy() {
    // The library holds its own reference, so dropping `tween_` alone would not stop the
    // animation.
    if (tween_) tween_->Kill();
}

void TweenAnimation::Play() {
    if (tween_) tween_->Play();
}

void TweenAnimation::PlayForward() {
    if (tween_) tween_->PlayForward();
}

void TweenAnimation::PlayBackwards() {
    if (tween_) tween_->PlayBackwards();
}

void TweenAnimation::Pause() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::Restart() {
    if (tween_) tween_->Restart();
}

void TweenAnimation::Rewind() {
    if (tween_) tween_->Rewind();
}

void TweenAnimation::Complete() {
    if (tween_) tween_->Complete();
}

}  // namespace engine
