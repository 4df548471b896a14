#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/sdk/SavedGameTypes.h"

namespace engine {

class GameServices;

/// Saved games of the game-services stand-in: open by name (resolving conflicts between two versions by the
/// game's choice or by a rule), read, and commit. Versions are files in GameServicesStore. A conflict happens
/// when a test injects one; the next open of that name then sees it. Replies come a frame or more later.
class SavedGameClient {
public:
    struct SelectUIRequest {
        std::string title;
        unsigned maxDisplayed = 0;
        bool showCreate = false;
        bool showDelete = false;
    };

    explicit SavedGameClient(GameServices& services) : services_(services) {}

    /// With `prefetchDataOnConflict`, the conflict reply carries both versions' data (nullopt for a version
    /// without data); without it, both are nullopt. The open completes after the game chose a version.
    void OpenWithManualConflictResolution(const std::string& filename, DataSource source,
                                          bool prefetchDataOnConflict, ConflictCallback onConflict,
                                          OpenCallback completed);
    void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenCallback completed);
    /// `game` must be the open version.
    void ReadBinaryData(const SavedGameMetadataPtr& game, ReadCallback completed);
    /// Writes `data` as the new version of the open `game` and closes it.
    void CommitUpdate(const SavedGameMetadataPtr& game, const SavedGameMetadataUpdate& update, SavedGameBytes data,
                      CommitCallback completed);
    /// Headless: records the request; the player closes the picker.
    void ShowSelectSavedGameUI(const std::string& title, unsigned maxDisplayed, bool showCreate, bool showDelete,
                               SelectCallback completed);

    // Test controls.
    /// The next open of `filename` finds two versions with this data (nullopt: a version without data).
    void InjectConflict(const std::string& filename, std::optional<std::string> originalData,
                        std::optional<std::string> unmergedData, double originalPlayedSeconds = 0.0,
                        double unmergedPlayedSeconds = 0.0);
    /// The next open fails with `status`.
    void FailNextOpen(SavedGameRequestStatus status) { failNextOpen_ = status; }
    void FailNextRead(SavedGameRequestStatus status) { failNextRead_ = status; }
    const std::optional<SelectUIRequest>& lastSelectUI() const { return lastSelectUI_; }
    /// The metadata changes of every commit this run, in order.
    const std::vector<SavedGameMetadataUpdate>& commits() const { return commits_; }
    /// Forgets injected faults, open games and records.
    void Reset();

private:
    struct Conflict {
        SavedGameMetadata original, unmerged;
        std::optional<SavedGameBytes> originalData, unmergedData;
    };

    /// The status an open must fail with, or nullopt when it may go on.
    std::optional<SavedGameRequestStatus> CheckOpen(const std::string& filename);
    /// Makes `chosen` the stored version of its file and completes the open with it.
    void Resolve(const Conflict& conflict, const SavedGameMetadataPtr& chosen, OpenCallback completed);
    void CompleteOpen(const std::string& filename, OpenCallback completed);
    bool IsOpenVersion(const SavedGameMetadataPtr& game) const;
    std::string NewVersionId();

    GameServices& services_;
    std::map<std::string, Conflict> conflicts_;
    std::map<std::string, std::string> openVersions_;  ///< filename -> version id of the open version
    std::optional<SavedGameRequestStatus> failNextOpen_, failNextRead_;
    std::optional<SelectUIRequest> lastSelectUI_;
    std::vector<SavedGameMetadataUpdate> commits_;
    int versionCounter_ = 0;
};

}  // namespace engine
