/*
 * Moves one integer between memory, the preferences store and the cloud saved game. SaveData and
 * LoadData choose a store by sign-in state; for the cloud they set isSaving, then open the game.
 * The open ends in OnSavedGameOpened, which reads isSaving to go on to SaveGame or LoadGame, or
 * falls back to the preferences. Both stores hold the same decimal text, and loaded text goes
 * through StringToGameData.
 */
#include "game/SaveSystem.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/GameServices.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SaveSystem);

namespace {

/// The saved forms hold decimal text only; anything else reads as none.
std::optional<int> ParseDecimal(std::string_view text) {
    // The whole text must be one int: "42" gives 42 and "-7" gives -7, while "42x", " 42", "+42",
    // empty text and numbers too large for an int give none.
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The view borrows the bytes and must not outlive them. It carries their length, so the data needs
// no terminator.
std::string_view AsText(const SavedGameBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

void SaveSystem::DeclareMethods(MethodTable<SaveSystem>& methods) {
    methods.Add("SaveData", &SaveSystem::SaveData);
    methods.Add("LoadData", &SaveSystem::LoadData);
    methods.Add("SaveLocal", &SaveSystem::SaveLocal);
    methods.Add("LoadLocal", &SaveSystem::LoadLocal);
    methods.Add("ShowSelectUI", &SaveSystem::ShowSelectUI);
    methods.Add("SetMonkey", &SaveSystem::SetMonkey);
}

bool SaveSystem::SignedIn() { return GameServices::Instance().IsAuthenticated(); }

void SaveSystem::OnFirstFrame() {
    monkey = 42;
    instance = this;
    if (!Prefs::HasKey(SAVE_NAME)) Prefs::SetString(SAVE_NAME, "20");
    SaveData();
    LoadLocal();
}

void SaveSystem::SaveData() {
    // Both conditions must hold for a cloud save: with isCloudDataLoaded false, even a signed-in
    // player's value goes to the preferences.
    if (isCloudDataLoaded && SignedIn()) {
        isSaving = true;
        OpenForCloud();
    } else {
        SaveLocal();
    }
}

void SaveSystem::LoadData() {
    if (SignedIn()) {
        // Must be set before the open, because the callback has no other way to tell a load from a
        // save.
        isSaving = false;
        OpenForCloud();
    } else {
        LoadLocal();
    }
}

void SaveSystem::OpenForCloud() {
    // The callbacks may run after this component is destroyed. The handle then tests false and the
    // result is dropped, where a captured raw pointer would dangle.
    Handle<SaveSystem> self(this);
    GameServices::Instance().SavedGame().OpenWithManualConflictResolution(
        std::string(SAVE_NAME), DataSource::ReadCacheOrNetwork, true,
        [self](const std::shared_ptr<ConflictResolver>& resolver, const SavedGameMetadataPtr& original,
               const std::optional<SavedGameBytes>& originalData, const SavedGameMetadataPtr& unmerged,
               const std::optional<SavedGameBytes>& unmergedData) {
            if (self) self->ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
        },
        [self](SavedGameRequestStatus status, const SavedGameMetadataPtr& game) {
            if (self) self->OnSavedGameOpened(status, game);
        });
}

// to_string writes digits with at most a leading minus, which is just what ParseDecimal accepts,
// so each int survives the round trip.
void SaveSystem::SaveLocal() { Prefs::SetString(SAVE_NAME, std::to_string(monkey)); }

void SaveSystem::LoadLocal() {
    if (Prefs::HasKey(SAVE_NAME)) StringToGameData(Prefs::GetString(SAVE_NAME));
}

void SaveSystem::StringToGameData(const std::string& localData) {
    if (auto value = ParseDecimal(localData))
        monkey = *value;
    else
        Log::Warning("The saved value is not a whole number; keeping " + std::to_string(monkey));
}

// Conflicts are settled by longest playtime here, not by the larger number as in OpenForCloud. The
// result still ends in OnSavedGameOpened, so isSaving decides what follows.
void SaveSystem::OpenSavedGame(std::string filename) {
    if (!SignedIn()) return;
    Handle<SaveSystem> self(this);
    GameServices::Instance().SavedGame().OpenWithAutomaticConflictResolution(
        filename, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
        [self](SavedGameRequestStatus status, const SavedGameMetadataPtr& game) {
            if (self) self->OnSavedGameOpened(status, game);
        });
}

void SaveSystem::ShowSelectUI() {
    if (!SignedIn()) return;
    GameServices::Instance().SavedGame().ShowSelectSavedGameUI("Number of visits", 5, false, true, nullptr);
}

void SaveSystem::ResolveConflict(const std::shared_ptr<ConflictResolver>& resolver,
                                 const SavedGameMetadataPtr& original,
                                 const std::optional<SavedGameBytes>& originalData,
                                 const SavedGameMetadataPtr& unmerged,
                                 const std::optional<SavedGameBytes>& unmergedData) {
    // A version without data loses before any parsing; when both lack data, this first test picks
    // the unmerged one.
    if (!originalData) return resolver->ChooseMetadata(unmerged);
    if (!unmergedData) return resolver->ChooseMetadata(original);
    // With "20" and "35" the unmerged version wins. Equal numbers, or two unreadable texts, keep
    // the original, since only a strictly larger number or an unreadable original lets the
    // unmerged one win.
    auto base = ParseDecimal(AsText(*originalData));
    auto other = ParseDecimal(AsText(*unmergedData));
    // A version whose data is not a number never wins over one that is.
    bool takeUnmerged = other && (!base || *other > *base);
    resolver->ChooseMetadata(takeUnmerged ? unmerged : original);
}

// A failed open still serves the request from the preferences: a save is written there, and a load
// reads the value there if the key exists.
void SaveSystem::OnSavedGameOpened(SavedGameRequestStatus status, const SavedGameMetadataPtr& game) {
    if (status == SavedGameRequestStatus::Success) {
        if (isSaving)
            SaveGame(game);
        else
            LoadGame(game);
    } else if (isSaving) {
        SaveLocal();
    } else {
        LoadLocal();
    }
}

void SaveSystem::SaveGame(const SavedGameMetadataPtr& game) {
    std::string text = std::to_string(monkey);
    // Written before the commit, so the preferences hold the value whatever becomes of the cloud
    // write, whose outcome is not reported back because no callback is passed.
    Prefs::SetString(SAVE_NAME, text);
    GameServices::Instance().SavedGame().CommitUpdate(game, SavedGameMetadataUpdate{},
                                                      SavedGameBytes(text.begin(), text.end()), nullptr);
}

void SaveSystem::LoadGame(const SavedGameMetadataPtr& game) {
    Handle<SaveSystem> self(this);
    GameServices::Instance().SavedGame().ReadBinaryData(
        game, [self](SavedGameRequestStatus status, const SavedGameBytes& data) {
            if (self) self->OnSavedGameDataRead(status, data);
        });
}

// A failed read leaves the number as it was. A successful one changes only memory; the preferences
// keep their text until the next save.
void SaveSystem::OnSavedGameDataRead(SavedGameRequestStatus status, const SavedGameBytes& savedData) {
    if (status == SavedGameRequestStatus::Success) StringToGameData(std::string(AsText(savedData)));
}
