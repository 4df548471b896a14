#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// The ears of the scene, usually on the main camera. The master volume and pause are global: they scale and
/// silence every source, whichever listener is active.
class AudioListener final : public Behaviour {
    ENGINE_COMPONENT(AudioListener, Behaviour)
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    /// Master volume, clamped to [0, 1] when set.
    static float volume() { return volume_; }
    static void setVolume(float value);
    static bool pause() { return pause_; }
    static void setPause(bool value) { pause_ = value; }
    /// Full volume, not paused (for tests).
    static void ResetForTests();

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

}  // namespace engine
