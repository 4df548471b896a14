/*
 * Hooks one shared sound to the listed buttons at creation; buttons added to the list later are
 * not hooked.
 */
#include "game/UiSoundList.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(UiSoundList);

void UiSoundList::OnCreate() {
    for (const auto& button : ButtonList)
        if (button) button->onClick.Add(this, &UiSoundList::SoundPlay);
}

void UiSoundList::SoundPlay() {
    if (ButtonSound && !ButtonSound->isPlaying()) ButtonSound->Play();
}
