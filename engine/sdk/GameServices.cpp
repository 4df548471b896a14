/*
 * Runs sign-in, scores and achievements for one process-wide client. Score and achievement calls
 * check the sign-in and use GameServicesStore at once, then give only the callback to Reply, which
 * queues it for a later frame. Signing in works the other way round: the device account is read
 * when the reply runs. The rest depends on signedIn_ and displayName_, which that reply sets
 * together and SignOut and ResetInstance clear.
 */
#include "engine/sdk/GameServices.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/sdk/GameServicesLeaderboard.h"
#include "engine/sdk/GameServicesLocalUser.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/sdk/SdkReplies.h"
#include "engine/social/Social.h"

namespace engine {
namespace {

std::shared_ptr<GameServices>& instanceSlot() {
    static std::shared_ptr<GameServices> slot;
    return slot;
}

// The static initialiser runs once, so the hook is added a single time however often Instance is
// called; the comma expression supplies the value true.
void InstallResetHook() {
    static const bool installed =
        (FrameHooks::Add(FrameHooks::Point::Reset, [] { GameServices::ResetInstance(); }), true);
    (void)installed;
}

}  // namespace

GameServices::GameServices() : localUser_(std::make_shared<GameServicesLocalUser>(*this)), savedGames_(*this) {}

GameServices& GameServices::Instance() {
    InstallResetHook();
    auto& slot = instanceSlot();
    // One client for the process: a reset forgets its state, never the object, so pending replies stay valid.
    if (!slot) slot.reset(new GameServices());
    return *slot;
}

void GameServices::InitializeInstance(const GameServicesConfig& config) {
    GameServices& s = Instance();
    s.config_ = config;
    s.initialized_ = true;
}

void GameServices::Activate() {
    // Fills the slot first; otherwise SetActive would be handed an empty pointer.
    Instance();
    Social::SetActive(instanceSlot());
}

void GameServices::ResetInstance() {
    auto& slot = instanceSlot();
    // A reset before first use must not create the client, so this looks at the slot instead of
    // calling Instance.
    if (!slot) return;
    GameServices& s = *slot;
    s.config_ = {};
    s.initialized_ = false;
    s.signedIn_ = false;
    s.displayName_.clear();
    s.gravity_ = PopupGravity::Top;
    s.achievementsUIShown_ = s.leaderboardsUIShown_ = 0;
    s.replyFrames = 1;
    s.failNextSignIn = false;
    s.savedGames_.Reset();
}

void GameServices::Reply(std::function<void()> reply) { SdkReplies::Later(std::move(reply), replyFrames); }

void GameServices::Authenticate(std::function<void(bool success)> callback) {
    if (!initialized_) Log::Warning("Game services: sign-in before initialisation");
    // The switch is taken at the call, not in the reply, so it fails this sign-in alone even when
    // a second one starts before the reply runs.
    bool fail = failNextSignIn;
    failNextSignIn = false;
    Reply([this, fail, callback] {
        auto account = fail ? std::nullopt : GameServicesStore::deviceAccount();
        signedIn_ = account.has_value();
        displayName_ = account.value_or("");
        if (callback) callback(signedIn_);
    });
}

void GameServices::SignOut() {
    signedIn_ = false;
    displayName_.clear();
}

std::string GameServices::GetUserDisplayName() const { return signedIn_ ? displayName_ : ""; }

std::string GameServices::GetUserId() const {
    if (!signedIn_) return "";
    // The remainder is below 10^12, so an id is "g" followed by at most twelve digits.
    return "g" + std::to_string(std::hash<std::string>()(displayName_) % 1000000000000ULL);
}

std::shared_ptr<SocialLocalUser> GameServices::localUser() { return localUser_; }

void GameServices::ReportScore(std::int64_t score, const std::string& board, SocialCallback callback) {
    // The score is stored here, before the reply is queued; ok is false when signed out, when the
    // board is empty or when the store refuses the write.
    bool ok = signedIn_ && !board.empty() && GameServicesStore::AppendScore({board, score});
    Reply([callback, ok] {
        if (callback) callback(ok);
    });
}

void GameServices::ReportProgress(const std::string& achievementID, double progress, SocialCallback callback) {
    bool ok = signedIn_ && !achievementID.empty();
    if (ok) {
        GameServicesStore::AchievementState state{achievementID, 0.0, 0};
        for (auto& a : GameServicesStore::achievements())
            if (a.id == achievementID) state = a;
        // A lower report does not take progress back: with 40 stored, a report of 25 keeps 40 and
        // one of 130 stores 100.
        state.percent = std::clamp(std::max(state.percent, progress), 0.0, 100.0);
        ok = GameServicesStore::SaveAchievement(state);
    }
    Reply([callback, ok] {
        if (callback) callback(ok);
    });
}

void GameServices::IncrementAchievement(const std::string& achievementID, int steps, SocialCallback callback) {
    bool ok = signedIn_ && !achievementID.empty() && steps > 0;
    if (ok) {
        // An achievement without a stored row starts from zero. Only the steps grow here; the
        // stored percent is written back as it was.
        GameServicesStore::AchievementState state{achievementID, 0.0, 0};
        for (auto& a : GameServicesStore::achievements())
            if (a.id == achievementID) state = a;
        state.steps += steps;
        ok = GameServicesStore::SaveAchievement(state);
    }
    Reply([callback, ok] {
        if (callback) callback(ok);
    });
}

void GameServices::LoadScores(const std::string& leaderboardID,
                              std::function<void(std::vector<std::shared_ptr<SocialScore>>)> callback) {
    std::vector<std::shared_ptr<SocialScore>> out;
    if (signedIn_) {
        // Only the highest report counts: 30, 50 and 40 on one board give a single entry of 50.
        // Signed out or without a report, the callback gets an empty list.
        std::optional<std::int64_t> best;
        for (auto& s : GameServicesStore::scores())
            if (s.board == leaderboardID && (!best || s.score > *best)) best = s.score;
        if (best) out.push_back(std::make_shared<GameServicesScore>(leaderboardID, *best, GetUserId()));
    }
    Reply([callback, out] {
        if (callback) callback(out);
    });
}

std::shared_ptr<SocialLeaderboard> GameServices::CreateLeaderboard() {
    return std::make_shared<GameServicesLeaderboard>(*this);
}

}  // namespace engine
