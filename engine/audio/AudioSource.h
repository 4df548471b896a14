#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Plays a clip. Headless: nothing is heard; the source keeps when it started, so isPlaying is true until the
/// clip's length has passed in scaled time (always while looping), and counts its plays for tests.
class AudioSource final : public Behaviour {
    ENGINE_COMPONENT(AudioSource, Behaviour)
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = default;

    std::shared_ptr<AudioClip> clip;
    /// Starts playing when the source becomes enabled on an active object.
    bool playOnCreate = true;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;

    /// Plays the clip from its start (a source without a clip plays nothing, but the request is counted).
    void Play();
    void Stop();
    /// Plays `oneShot` once over whatever is playing; isPlaying does not change.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    /// The loudness the player hears now: volume (clamped to [0, 1]) times the listener's master volume; 0 while
    /// the source is muted or silent, or the listener is paused.
    float audibleVolume() const;
    /// Seconds since the clip started.
    float time() const;
    /// How often Play was called (tests).
    int plays() const { return plays_; }
    int oneShots() const { return oneShots_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    int plays_ = 0;
    int oneShots_ = 0;
};

}  // namespace engine
