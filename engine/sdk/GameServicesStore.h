#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/SavedGameTypes.h"

namespace engine {

/// The game services' state on this device, in files under one folder, each written atomically: the account
/// signed in on the device, every score and achievement report, and the saved games. A restart sees what the
/// last run left.
class GameServicesStore {
public:
    struct ScoreReport {
        std::string board;
        std::int64_t score = 0;
    };
    struct AchievementState {
        std::string id;
        double percent = 0.0;
        int steps = 0;
    };

    /// Default: "game-services" in the application's persistent data folder.
    static void SetFolder(std::string folder);
    static std::string folder();

    /// The display name of the account on the device; nullopt when none (sign-in then fails).
    static std::optional<std::string> deviceAccount();
    static bool SetDeviceAccount(std::string_view displayName);

    static std::vector<ScoreReport> scores();
    static bool AppendScore(const ScoreReport& report);
    static std::vector<AchievementState> achievements();
    static bool SaveAchievement(const AchievementState& state);

    /// Saved-game names are file names: letters, digits and "._-~", at most 100, not starting with a dot.
    static bool IsValidSaveName(std::string_view name);
    static std::optional<SavedGameBytes> ReadSave(std::string_view name);
    static std::optional<SavedGameMetadata> ReadSaveMetadata(std::string_view name);
    static bool WriteSave(const SavedGameMetadata& metadata, const SavedGameBytes& data);
    static std::vector<SavedGameMetadata> saves();
};

}  // namespace engine
