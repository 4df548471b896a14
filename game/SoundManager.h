#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

/// The master-volume slider, on the slider's own object: its value is the listener's master volume and is kept
/// (as a whole number) in the preferences store under "sound_on".
class SoundManager : public engine::Behaviour {
    ENGINE_COMPONENT(SoundManager, engine::Behaviour)
public:
    SoundManager() = default;
    SoundManager(const SoundManager&) = default;

    static void DeclareMethods(engine::MethodTable<SoundManager>& methods);

    /// The slider on this object, found before the first frame.
    engine::Handle<engine::Slider> m_soundSlider;
    /// The object at "SoundButton/Button", found before the first frame; may be absent.
    engine::Handle<engine::SceneObject> m_soundButton;

    /// Applies the slider's value as the master volume, stores it truncated towards zero as "sound_on" and flips
    /// the sound button's picture (bound to the slider in the scene).
    void SwitchSound();

    void OnFirstFrame() override;
};
