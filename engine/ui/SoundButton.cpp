/*
 * Flips the sound state and swaps the picture; without an image only the flag changes.
 */
#include "engine/ui/SoundButton.h"

#include "engine/core/SceneObject.h"

namespace engine {

void SoundButton::SwitchSprite() {
    isOn_ = !isOn_;
    Image* target = image ? image.get() : GetComponent<Image>();
    if (target) target->sprite = isOn_ ? onSprite : offSprite;
}

}  // namespace engine
