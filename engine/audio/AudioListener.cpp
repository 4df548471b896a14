#include "engine/audio/AudioListener.h"

#include "engine/math/Mathf.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::setVolume(float value) { volume_ = Mathf::Clamp01(value); }

void AudioListener::ResetForTests() {
    volume_ = 1.0f;
    pause_ = false;
}

}  // namespace engine
