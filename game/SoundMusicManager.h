#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

/// The music and effects volumes, kept across scene loads: the first instance owns the two sliders, stores
/// their values as "musicvol" and "efxvol" and applies them to the current scene's music and effect sources. A
/// later instance hands its scene's sources (and any slider the kept one lost) to the kept one and goes.
class SoundMusicManager : public engine::Behaviour {
    ENGINE_COMPONENT(SoundMusicManager, engine::Behaviour)
public:
    SoundMusicManager() = default;
    SoundMusicManager(const SoundMusicManager&) = default;

    static void DeclareMethods(engine::MethodTable<SoundMusicManager>& methods);

    /// The kept instance; null before one exists.
    static SoundMusicManager* Instance() { return instance.get(); }

    /// Effects volume.
    engine::Handle<engine::Slider> SoundSlider;
    /// Music volume.
    engine::Handle<engine::Slider> MusicSlider;
    std::vector<engine::Handle<engine::AudioSource>> efxSource;
    std::vector<engine::Handle<engine::AudioSource>> musicSource;

    /// Stores the music volume and applies it to every music source.
    void ChangeVol(float volume);
    /// Stores the effects volume and applies it to every effect source.
    void EfxVol(float volume);
    /// Plays `clip` on every effect source.
    void PlaySingle(std::shared_ptr<engine::AudioClip> clip);
    /// Replace the kept instance's music or effect sources, whichever object they are called on.
    void SourceInMusic(std::vector<engine::Handle<engine::AudioSource>> sources);
    void SourceInSound(std::vector<engine::Handle<engine::AudioSource>> sources);

    void OnCreate() override;

private:
    void BindSliders();
    void RestoreFirstInstance();
    void ApplySliders();
    void HandOverTo(SoundMusicManager& kept);

    static inline engine::Handle<SoundMusicManager> instance;
};
