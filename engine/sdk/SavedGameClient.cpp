/*
 * Simulates cloud saves on top of GameServicesStore: a game opens a name, reads it and commits a
 * new version. An open passes CheckOpen and then goes either straight to CompleteOpen or, when a
 * conflict was injected for that name, through Resolve first. openVersions_ ties the calls
 * together: an open notes the version id, reads and commits are accepted only for that id, and a
 * commit removes it, so the next commit needs a new open. Results reach the game through
 * SdkReplies, after the configured number of frames.
 */
#include "engine/sdk/SavedGameClient.h"

#include <chrono>
#include <random>

#include "engine/core/Log.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/sdk/SdkReplies.h"

namespace engine {
namespace {

// Whole seconds, so two saves within the same second carry equal times.
std::int64_t NowUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

SavedGameBytes Bytes(const std::string& text) { return SavedGameBytes(text.begin(), text.end()); }

SavedGameMetadataPtr Opened(SavedGameMetadata m) {
    m.isOpen = true;
    return std::make_shared<const SavedGameMetadata>(std::move(m));
}

}  // namespace

// The counter keeps ids from one client distinct even if the random part repeats. Reset() leaves
// the counter running, so ids handed out before it do not come back later.
std::string SavedGameClient::NewVersionId() {
    static std::random_device seed;
    return std::to_string(seed()) + "-" + std::to_string(++versionCounter_);
}

// Runs before conflicts_ is looked at, so a refused open leaves an injected conflict waiting for
// the next attempt. The injected failure comes first and is cleared on use: it strikes one open,
// whether or not the player is signed in.
std::optional<SavedGameRequestStatus> SavedGameClient::CheckOpen(const std::string& filename) {
    if (failNextOpen_) {
        auto status = *failNextOpen_;
        failNextOpen_.reset();
        return status;
    }
    if (!services_.IsAuthenticated()) return SavedGameRequestStatus::AuthenticationError;
    if (!services_.config().enableSavedGames) {
        Log::Error("Game services: saved games are not enabled in the configuration");
        return SavedGameRequestStatus::InternalError;
    }
    if (!GameServicesStore::IsValidSaveName(filename)) return SavedGameRequestStatus::BadInputError;
    return std::nullopt;
}

void SavedGameClient::OpenWithManualConflictResolution(const std::string& filename, DataSource,
                                                       bool prefetchDataOnConflict, ConflictCallback onConflict,
                                                       OpenCallback completed) {
    if (auto failure = CheckOpen(filename)) {
        SdkReplies::Later([completed, status = *failure] { completed(status, nullptr); }, services_.replyFrames);
        return;
    }
    auto found = conflicts_.find(filename);
    if (found == conflicts_.end()) {
        CompleteOpen(filename, std::move(completed));
        return;
    }
    // Copied before the erase, which invalidates `found`. Taking the conflict out means one open
    // sees it; a later open of the name goes straight to the stored version.
    Conflict conflict = found->second;
    conflicts_.erase(found);
    // The reply and the resolver capture `this`, so the client must outlive both. The conflict is
    // captured by value because its map entry is already gone.
    SdkReplies::Later(
        [this, conflict, prefetchDataOnConflict, onConflict, completed] {
            auto original = std::make_shared<const SavedGameMetadata>(conflict.original);
            auto unmerged = std::make_shared<const SavedGameMetadata>(conflict.unmerged);
            // The resolver carries its own copy of the conflict and the open callback, so the game
            // may keep it and choose in a later frame. Until it chooses, nothing is written or
            // opened and `completed` is not called.
            auto resolver = std::make_shared<ConflictResolver>(
                [this, conflict, completed](const SavedGameMetadataPtr& chosen) {
                    Resolve(conflict, chosen, completed);
                });
            std::optional<SavedGameBytes> none;
            onConflict(resolver, original, prefetchDataOnConflict ? conflict.originalData : none, unmerged,
                       prefetchDataOnConflict ? conflict.unmergedData : none);
        },
        services_.replyFrames);
}

// The game is not told of a conflict here: the rule picks a side during the call, and the outcome
// then takes the same path as a manual choice.
void SavedGameClient::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource,
                                                          ConflictResolutionStrategy strategy,
                                                          OpenCallback completed) {
    if (auto failure = CheckOpen(filename)) {
        SdkReplies::Later([completed, status = *failure] { completed(status, nullptr); }, services_.replyFrames);
        return;
    }
    auto found = conflicts_.find(filename);
    if (found == conflicts_.end()) {
        CompleteOpen(filename, std::move(completed));
        return;
    }
    Conflict conflict = found->second;
    conflicts_.erase(found);
    bool unmerged = false;
    // The comparisons are strict, so a tie keeps the original: 120 against 120 seconds played
    // keeps it, 121 for the unmerged side replaces it. InjectConflict gives both sides the same
    // modification time, so UseMostRecentlySaved settles on the original for them.
    switch (strategy) {
        case ConflictResolutionStrategy::UseLongestPlaytime:
            unmerged = conflict.unmerged.totalTimePlayedSeconds > conflict.original.totalTimePlayedSeconds;
            break;
        case ConflictResolutionStrategy::UseMostRecentlySaved:
            unmerged = conflict.unmerged.lastModifiedUnixSeconds > conflict.original.lastModifiedUnixSeconds;
            break;
        case ConflictResolutionStrategy::UseUnmerged: unmerged = true; break;
        case ConflictResolutionStrategy::UseOriginal: break;
    }
    Resolve(conflict, std::make_shared<const SavedGameMetadata>(unmerged ? conflict.unmerged : conflict.original),
            std::move(completed));
}

// Sides are matched by version id, not by pointer, so a copy of the metadata is a valid choice. A
// null or foreign choice ends the open with BadInputError, and the conflict is not put back.
void SavedGameClient::Resolve(const Conflict& conflict, const SavedGameMetadataPtr& chosen, OpenCallback completed) {
    bool pickedUnmerged = chosen && chosen->versionId == conflict.unmerged.versionId;
    bool pickedOriginal = chosen && chosen->versionId == conflict.original.versionId;
    if (!pickedUnmerged && !pickedOriginal) {
        Log::Error("Game services: the chosen version is not one of the conflicting versions");
        SdkReplies::Later([completed] { completed(SavedGameRequestStatus::BadInputError, nullptr); },
                          services_.replyFrames);
        return;
    }
    const SavedGameMetadata& keep = pickedUnmerged ? conflict.unmerged : conflict.original;
    const auto& data = pickedUnmerged ? conflict.unmergedData : conflict.originalData;
    // The write has to precede CompleteOpen, which reads the metadata back from the store. A side
    // without data is stored as an empty save; the side not kept is dropped.
    if (!GameServicesStore::WriteSave(keep, data.value_or(SavedGameBytes{}))) {
        SdkReplies::Later([completed] { completed(SavedGameRequestStatus::InternalError, nullptr); },
                          services_.replyFrames);
        return;
    }
    CompleteOpen(keep.filename, std::move(completed));
}

void SavedGameClient::CompleteOpen(const std::string& filename, OpenCallback completed) {
    SavedGameMetadata m = GameServicesStore::ReadSaveMetadata(filename).value_or(SavedGameMetadata{});
    // A name with no stored save is not an error: it opens with blank metadata and a new id, and
    // nothing reaches the store until a commit.
    if (m.versionId.empty()) {
        m.filename = filename;
        m.versionId = NewVersionId();
    }
    // Replaces the id of an earlier open of this name. Opening a stored save twice gives the same
    // id, so both handles work; a name not yet saved gets a new id each time, so the first handle
    // stops being accepted.
    openVersions_[filename] = m.versionId;
    auto game = Opened(m);
    SdkReplies::Later([completed, game] { completed(SavedGameRequestStatus::Success, game); },
                      services_.replyFrames);
}

// The flag alone is not enough, because a handle kept from before a commit still has isOpen set;
// its id must also be the one on record for the file.
bool SavedGameClient::IsOpenVersion(const SavedGameMetadataPtr& game) const {
    if (!game || !game->isOpen) return false;
    auto found = openVersions_.find(game->filename);
    return found != openVersions_.end() && found->second == game->versionId;
}

// Status and data are settled during the call, so a commit made before the reply arrives does not
// change what is delivered. An injected failure comes before the other checks and is used up by
// one read. `completed` must be set: it is called without a check.
void SavedGameClient::ReadBinaryData(const SavedGameMetadataPtr& game, ReadCallback completed) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameBytes data;
    if (failNextRead_) {
        status = *failNextRead_;
        failNextRead_.reset();
    } else if (!services_.IsAuthenticated()) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!IsOpenVersion(game)) {
        status = SavedGameRequestStatus::BadInputError;
    } else {
        // An open game that was never saved reads as Success with no bytes.
        data = GameServicesStore::ReadSave(game->filename).value_or(SavedGameBytes{});
    }
    SdkReplies::Later([completed, status, data] { completed(status, data); }, services_.replyFrames);
}

void SavedGameClient::CommitUpdate(const SavedGameMetadataPtr& game, const SavedGameMetadataUpdate& update,
                                   SavedGameBytes data, CommitCallback completed) {
    auto reply = [this, completed](SavedGameRequestStatus status, SavedGameMetadataPtr result) {
        SdkReplies::Later(
            [completed, status, result] {
                if (completed) completed(status, result);
            },
            services_.replyFrames);
    };
    if (!services_.IsAuthenticated()) return reply(SavedGameRequestStatus::AuthenticationError, nullptr);
    if (!IsOpenVersion(game)) return reply(SavedGameRequestStatus::BadInputError, nullptr);
    // Starting from the opened metadata is what keeps the fields the update leaves unset. The copy
    // is marked closed before it is stored and returned, so the metadata from a commit cannot be
    // used for another one.
    SavedGameMetadata next = *game;
    next.isOpen = false;
    if (update.description) next.description = *update.description;
    if (update.totalTimePlayedSeconds) next.totalTimePlayedSeconds = *update.totalTimePlayedSeconds;
    next.lastModifiedUnixSeconds = NowUnixSeconds();
    next.versionId = NewVersionId();
    // The update is noted and the game closed before the write, so after an InternalError the
    // commit still appears in commits() and the name has to be opened again. Commits refused by
    // the two checks above are not noted.
    commits_.push_back(update);
    openVersions_.erase(game->filename);
    if (!GameServicesStore::WriteSave(next, data)) return reply(SavedGameRequestStatus::InternalError, nullptr);
    reply(SavedGameRequestStatus::Success, std::make_shared<const SavedGameMetadata>(next));
}

void SavedGameClient::ShowSelectSavedGameUI(const std::string& title, unsigned maxDisplayed, bool showCreate,
                                            bool showDelete, SelectCallback completed) {
    // Recorded before the sign-in check, so a test can inspect the request even when the reply is
    // AuthenticationError. With nobody to pick a save, the callback gets a null game either way.
    lastSelectUI_ = SelectUIRequest{title, maxDisplayed, showCreate, showDelete};
    SelectUIStatus status =
        services_.IsAuthenticated() ? SelectUIStatus::UserClosedUI : SelectUIStatus::AuthenticationError;
    SdkReplies::Later(
        [completed, status] {
            if (completed) completed(status, nullptr);
        },
        services_.replyFrames);
}

// Only memory changes here; the stored save stays as it is until a side is chosen. Injecting again
// for the same name replaces the earlier conflict.
void SavedGameClient::InjectConflict(const std::string& filename, std::optional<std::string> originalData,
                                     std::optional<std::string> unmergedData, double originalPlayedSeconds,
                                     double unmergedPlayedSeconds) {
    Conflict c;
    c.original.filename = c.unmerged.filename = filename;
    c.original.versionId = NewVersionId();
    c.unmerged.versionId = NewVersionId();
    c.original.totalTimePlayedSeconds = originalPlayedSeconds;
    c.unmerged.totalTimePlayedSeconds = unmergedPlayedSeconds;
    c.original.lastModifiedUnixSeconds = c.unmerged.lastModifiedUnixSeconds = NowUnixSeconds();
    // A side left unset stays nullopt, which the manual conflict reply can tell apart from an
    // empty string, since that becomes present but empty data.
    if (originalData) c.originalData = Bytes(*originalData);
    if (unmergedData) c.unmergedData = Bytes(*unmergedData);
    conflicts_[filename] = std::move(c);
}

// Handles opened earlier are refused afterwards, because their ids are no longer in openVersions_.
// Stored saves are not touched.
void SavedGameClient::Reset() {
    conflicts_.clear();
    openVersions_.clear();
    failNextOpen_.reset();
    failNextRead_.reset();
    lastSelectUI_.reset();
    commits_.clear();
}

}  // namespace engine
