#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {

/// The UI kit's sound on/off button: a picture for each state, shown on its image.
class SoundButton final : public Behaviour {
    ENGINE_COMPONENT(SoundButton, Behaviour)
public:
    SoundButton() = default;
    SoundButton(const SoundButton&) = default;

    SpritePtr onSprite;
    SpritePtr offSprite;
    /// Where the picture is shown; when unset, the image on the button's own object.
    Handle<Image> image;

    bool isOn() const { return isOn_; }
    /// Flips the on flag and shows the picture of the new state.
    void SwitchSprite();

private:
    bool isOn_ = true;
};

}  // namespace engine
