#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/sdk/SavedGameTypes.h"

/// Keeps one number, the saved value, in the preferences store and in the game-services saved game, both
/// named "myTick". While the player is signed in to game services it reads and writes the saved game, keeping
/// the larger number when two versions conflict; otherwise, and whenever the saved game cannot be opened, it
/// uses the preferences store.
class SaveSystem : public engine::Behaviour {
    ENGINE_COMPONENT(SaveSystem, engine::Behaviour)
public:
    SaveSystem() = default;
    SaveSystem(const SaveSystem&) = default;

    static void DeclareMethods(engine::MethodTable<SaveSystem>& methods);

    static constexpr std::string_view SAVE_NAME = "myTick";

    /// The component that ran its first-frame step last; null when none lives.
    static SaveSystem* Instance() { return instance.get(); }

    int monkey = 0;
    bool isSaving = false;
    bool isCloudDataLoaded = true;

    void SaveData();
    void LoadData();
    void SaveLocal();
    void LoadLocal();
    void OpenSavedGame(std::string filename);
    void ShowSelectUI();
    void SetMonkey(int setmonkey) { monkey = setmonkey; }
    /// Decimal text; other text leaves the value as it is (with a warning).
    void StringToGameData(const std::string& localData);

    void ResolveConflict(const std::shared_ptr<engine::ConflictResolver>& resolver,
                         const engine::SavedGameMetadataPtr& original,
                         const std::optional<engine::SavedGameBytes>& originalData,
                         const engine::SavedGameMetadataPtr& unmerged,
                         const std::optional<engine::SavedGameBytes>& unmergedData);
    void OnSavedGameOpened(engine::SavedGameRequestStatus status, const engine::SavedGameMetadataPtr& game);
    void LoadGame(const engine::SavedGameMetadataPtr& game);
    void SaveGame(const engine::SavedGameMetadataPtr& game);
    void OnSavedGameDataRead(engine::SavedGameRequestStatus status, const engine::SavedGameBytes& savedData);

    void OnFirstFrame() override;

private:
    static bool SignedIn();
    void OpenForCloud();

    static inline engine::Handle<SaveSystem> instance;
};
