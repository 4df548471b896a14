/*
 * Ties a slider to the listener's master volume and to a stored preference. The first frame
 * restores slider and volume from the store; SwitchSound, also callable by name, carries a later
 * slider change back to both.
 */
#include "game/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Prefs.h"
#include "engine/ui/SoundButton.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {
constexpr const char* kSoundOn = "sound_on";
}

void SoundManager::DeclareMethods(MethodTable<SoundManager>& methods) {
    methods.Add("SwitchSound", &SoundManager::SwitchSound);
}

void SoundManager::OnFirstFrame() {
    m_soundSlider = GetComponent<Slider>();
    m_soundButton = SceneObject::Find("SoundButton/Button");
    if (!m_soundSlider) return;
    // The button is looked up before this line because setting the value may already run
    // SwitchSound, which flips that button's sprite.
    m_soundSlider->setValue(static_cast<float>(Prefs::GetInt(kSoundOn, 0)));
    // The restored setting is heard at once, even when the slider already showed it and so raised no change.
    AudioListener::setVolume(m_soundSlider->value());
}

void SoundManager::SwitchSound() {
    if (!m_soundSlider) return;
    float value = m_soundSlider->value();
    AudioListener::setVolume(value);
    // The cast drops the fraction: 1.0 is stored as 1, but 0.7 as 0.
    Prefs::SetInt(kSoundOn, static_cast<int>(value));
    if (m_soundButton)
        if (auto* button = m_soundButton->GetComponent<SoundButton>()) button->SwitchSprite();
}
