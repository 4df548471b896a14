/*
 * Simulates playback by the clock alone: Play notes the start time, and later queries compare the
 * time elapsed with the clip's length. No event marks the end of a clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"

namespace engine {

void AudioSource::Play() {
    ++plays_;
    playing_ = clip != nullptr;
    startedAt_ = Time::timeAsDouble();
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float /*volumeScale*/) {
    if (oneShot) ++oneShots_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    // A 3 second clip at pitch 1.5 ends after 2 seconds; a pitch of zero or less counts as 1.
    return loop || time() < clip->length / (pitch > 0.0f ? pitch : 1.0f);
}

float AudioSource::audibleVolume() const {
    if (mute || AudioListener::pause() || !isPlaying()) return 0.0f;
    return Maths::Clamp01(volume) * AudioListener::volume();
}

float AudioSource::time() const { return playing_ ? static_cast<float>(Time::timeAsDouble() - startedAt_) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() { playing_ = false; }

}  // namespace engine
