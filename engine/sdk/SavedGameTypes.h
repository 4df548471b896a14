#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
enum class SelectUIStatus { SavedGameSelected, UserClosedUI, InternalError, TimeoutError, AuthenticationError,
                            BadInputError };
/// Where an open reads from: the device's cache when it is fresh enough, else the network; or the network only.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseOriginal, UseUnmerged, UseMostRecentlySaved };

using SavedGameBytes = std::vector<std::uint8_t>;

/// One version of a saved game as the services describe it.
struct SavedGameMetadata {
    std::string filename;
    std::string description;
    double totalTimePlayedSeconds = 0.0;
    std::int64_t lastModifiedUnixSeconds = 0;
    /// Opened and not yet committed: only an open game can be read or committed.
    bool isOpen = false;
    /// Which stored version this is (tests tell the two sides of a conflict apart by it).
    std::string versionId;
};
using SavedGameMetadataPtr = std::shared_ptr<const SavedGameMetadata>;

/// The changes a commit makes to the metadata; every unset field stays as it is.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> totalTimePlayedSeconds;
    std::optional<SavedGameBytes> coverImagePng;
    bool isEmpty() const { return !description && !totalTimePlayedSeconds && !coverImagePng; }
};

/// Handed to the game's conflict reply: the game picks the version to keep. Choosing again has no effect.
class ConflictResolver {
public:
    explicit ConflictResolver(std::function<void(const SavedGameMetadataPtr&)> choose) : choose_(std::move(choose)) {}
    void ChooseMetadata(const SavedGameMetadataPtr& chosen) {
        if (!choose_) return;
        auto choose = std::move(choose_);
        choose_ = nullptr;
        choose(chosen);
    }
    bool chosen() const { return !choose_; }

private:
    std::function<void(const SavedGameMetadataPtr&)> choose_;
};

/// (resolver, base version, base data, unmerged version, unmerged data); missing data is nullopt.
using ConflictCallback =
    std::function<void(const std::shared_ptr<ConflictResolver>& resolver, const SavedGameMetadataPtr& original,
                       const std::optional<SavedGameBytes>& originalData, const SavedGameMetadataPtr& unmerged,
                       const std::optional<SavedGameBytes>& unmergedData)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadataPtr&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const SavedGameBytes&)>;
using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadataPtr&)>;
using SelectCallback = std::function<void(SelectUIStatus, const SavedGameMetadataPtr&)>;

}  // namespace engine
