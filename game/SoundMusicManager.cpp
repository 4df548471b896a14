/*
 * Keeps one volume manager alive across scenes and routes two sliders through it to the
 * preferences store and to two lists of audio sources. A slider change reaches ChangeVol or
 * EfxVol, which store the value and then set it on the sources. Each new scene's copy runs
 * OnCreate, passes its references to the kept instance and destroys its own object.
 */
#include "game/SoundMusicManager.h"

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SoundMusicManager);

namespace {

constexpr const char* kMusicVolume = "musicvol";
constexpr const char* kEffectsVolume = "efxvol";
constexpr const char* kFirstRunDone = "P_Frist";
constexpr float kFirstRunVolume = 0.5f;
// A stored volume at or below this comes back raised, so a run never starts all but silent.
constexpr float kQuietVolume = 0.1f;
constexpr float kRaisedMusicVolume = 0.2f;
constexpr float kRaisedEffectsVolume = 0.3f;

void SetVolume(const std::vector<Handle<AudioSource>>& sources, float volume) {
    for (const auto& source : sources)
        if (source) source->volume = volume;
}

}  // namespace

void SoundMusicManager::DeclareMethods(MethodTable<SoundMusicManager>& methods) {
    methods.Add("ChangeVol", &SoundMusicManager::ChangeVol);
    methods.Add("EfxVol", &SoundMusicManager::EfxVol);
    methods.Add("PlaySingle", &SoundMusicManager::PlaySingle);
}

void SoundMusicManager::OnCreate() {
    if (!instance) {
        instance = this;
        // Listeners go on before the restore, so a value that the restore changes also passes
        // through ChangeVol or EfxVol and is stored.
        BindSliders();
        RestoreFirstInstance();
        Object::KeepAcrossScenes(sceneObject());
        return;
    }
    // A repeated call on the kept instance must not hand over to itself and destroy its own
    // object.
    if (instance.get() == this) return;
    HandOverTo(*instance);
    Object::Destroy(sceneObject());
}

void SoundMusicManager::BindSliders() {
    if (MusicSlider) MusicSlider->onValueChanged.Add(this, &SoundMusicManager::ChangeVol);
    if (SoundSlider) SoundSlider->onValueChanged.Add(this, &SoundMusicManager::EfxVol);
}

void SoundMusicManager::RestoreFirstInstance() {
    if (Prefs::GetInt(kFirstRunDone, 0) == 0) {
        Prefs::SetFloat(kMusicVolume, kFirstRunVolume);
        Prefs::SetFloat(kEffectsVolume, kFirstRunVolume);
        return;
    }
    float music = Prefs::GetFloat(kMusicVolume, 0.0f);
    float effects = Prefs::GetFloat(kEffectsVolume, 0.0f);
    // A stored 0.05 comes back as 0.2 for music and 0.3 for effects, while 0.5 is kept as it is.
    if (MusicSlider) MusicSlider->setValue(music > kQuietVolume ? music : kRaisedMusicVolume);
    if (SoundSlider) SoundSlider->setValue(effects > kQuietVolume ? effects : kRaisedEffectsVolume);
    ApplySliders();
}

// A slider that already showed the restored value raises no change; the sources must still play at what it shows.
void SoundMusicManager::ApplySliders() {
    if (MusicSlider) SetVolume(musicSource, MusicSlider->value());
    if (SoundSlider) SetVolume(efxSource, SoundSlider->value());
}

void SoundMusicManager::HandOverTo(SoundMusicManager& kept) {
    if (!kept.SoundSlider) kept.SoundSlider = SoundSlider;
    if (!kept.MusicSlider) kept.MusicSlider = MusicSlider;
    // The sources are replaced before the sliders are set below, so the volume lands on the new
    // scene's sources.
    kept.musicSource = musicSource;
    kept.efxSource = efxSource;
    // Clearing first keeps a slider the kept instance had already bound from calling its handler
    // twice. It also drops listeners that other code added to these sliders.
    if (kept.MusicSlider) kept.MusicSlider->onValueChanged.Clear();
    if (kept.SoundSlider) kept.SoundSlider->onValueChanged.Clear();
    kept.BindSliders();
    // The stored value is used unraised here: the kQuietVolume floor belongs to
    // RestoreFirstInstance.
    if (kept.MusicSlider) kept.MusicSlider->setValue(Prefs::GetFloat(kMusicVolume, 0.0f));
    if (kept.SoundSlider) kept.SoundSlider->setValue(Prefs::GetFloat(kEffectsVolume, 0.0f));
    kept.ApplySliders();
}

void SoundMusicManager::ChangeVol(float volume) {
    Prefs::SetFloat(kMusicVolume, volume);
    SetVolume(musicSource, volume);
}

void SoundMusicManager::EfxVol(float volume) {
    Prefs::SetFloat(kEffectsVolume, volume);
    SetVolume(efxSource, volume);
}

// The clip replaces whatever clip each source held, and null sources are skipped.
void SoundMusicManager::PlaySingle(std::shared_ptr<AudioClip> clip) {
    for (const auto& source : efxSource) {
        if (!source) continue;
        source->clip = clip;
        source->Play();
    }
}

// Does nothing while no instance is kept. The new sources keep their own volume until the next
// ChangeVol or ApplySliders.
void SoundMusicManager::SourceInMusic(std::vector<Handle<AudioSource>> sources) {
    if (instance) instance->musicSource = std::move(sources);
}

void SoundMusicManager::SourceInSound(std::vector<Handle<AudioSource>> sources) {
    if (instance) instance->efxSource = std::move(sources);
}
