#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Tween.h"

namespace engine {

/// A tween authored on an object: it animates the target (its own transform unless set) from the value the
/// target has when the component is created to `endValue` (or by `endValue`, when relative). The tween is made
/// at creation, plays at once when `autoPlay` is set, and is never killed on completion, so the scene can
/// restart it and play it backwards as often as it likes.
class TweenAnimation final : public Behaviour {
    ENGINE_COMPONENT(TweenAnimation, Behaviour)
public:
    enum class Type { LocalMove, Move, Scale, LocalRotate };

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& source);

    static void DeclareMethods(MethodTable<TweenAnimation>& methods);

    Type animationType = Type::LocalMove;
    Handle<Transform> target;
    Vector3 endValue;
    bool isRelative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool autoPlay = true;

    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    /// From the start, forwards.
    void Restart();
    void Rewind();
    void Complete();

    /// Null before creation.
    const TweenPtr& tween() const { return tween_; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    TweenPtr tween_;
};

}  // namespace engine
