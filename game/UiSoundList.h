#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

/// One click sound for a list of buttons; a click while the sound plays does not restart it.
class UiSoundList : public engine::Behaviour {
    ENGINE_COMPONENT(UiSoundList, engine::Behaviour)
public:
    UiSoundList() = default;
    UiSoundList(const UiSoundList&) = default;

    static void DeclareMethods(engine::MethodTable<UiSoundList>& methods) {
        methods.Add("SoundPlay", &UiSoundList::SoundPlay);
    }

    std::vector<engine::Handle<engine::Button>> ButtonList;
    /// Holds the click sound.
    engine::Handle<engine::AudioSource> ButtonSound;

    /// Starts the click sound unless it is already playing.
    void SoundPlay();

    void OnCreate() override;
};
