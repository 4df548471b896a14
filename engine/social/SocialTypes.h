#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// Presence of a user on a social platform.
enum class UserState { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

/// Which users a leaderboard query covers.
enum class UserScope { Global, FriendsOnly };
/// Which period a leaderboard query covers.
enum class TimeScope { Today, Week, AllTime };

/// A range of leaderboard ranks: `count` entries from rank `from` (1-based).
struct Range {
    int from = 1;
    int count = 10;
};

/// The reply of a social-platform operation: success or not.
using SocialCallback = std::function<void(bool success)>;
/// The reply of an authentication: success and an error text.
using SocialResultCallback = std::function<void(bool success, const std::string& error)>;

}  // namespace engine
