/*
 * Registers the component and changes the master volume and pause that all listeners share.
 */
#include "engine/audio/AudioListener.h"

#include "engine/math/Maths.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::setVolume(float value) { volume_ = Maths::Clamp01(value); }

void AudioListener::ResetForTests() {
    volume_ = 1.0f;
    pause_ = false;
}

}  // namespace engine
