#pragma once
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/ui/Tween.h"

namespace engine {

class Transform;

/// The tween library: makes tweens and advances every live one once per frame, after OnLateFrame.
class Tweens {
public:
    /// Library settings. Safe mode kills a tween whose target was destroyed instead of letting it write to it
    /// (tweens here always check their target; the flag is kept for callers that ask). Recycling is a memory
    /// setting of no effect on behaviour.
    static void Init(bool recycleAllByDefault, bool useSafeMode);
    static bool recycleAllByDefault();
    static bool useSafeMode();

    /// A tween of any value; `target` (may be null) ends it when destroyed.
    static TweenPtr To(std::function<void(float fraction)> apply, float duration, const Object* target = nullptr);
    /// Local position, from where the transform is now.
    static TweenPtr LocalMove(Transform* target, Vector3 endValue, float duration);
    static TweenPtr LocalMoveY(Transform* target, float endValue, float duration);
    static TweenPtr Move(Transform* target, Vector3 endValue, float duration);
    static TweenPtr Scale(Transform* target, Vector3 endValue, float duration);
    static TweenPtr LocalRotate(Transform* target, Vector3 endEulerAngles, float duration);

    /// Live tweens (playing or paused, not killed).
    static int activeCount();
    static void KillAll();
};

}  // namespace engine
