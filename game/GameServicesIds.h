#pragma once
#include <string_view>

/// The game's identifiers on game services.
namespace GameServicesIds {
inline constexpr std::string_view CreditLeaderboard = "leaderboard_credits";
inline constexpr std::string_view ScoreLeaderboard = "leaderboard_score";
inline constexpr std::string_view Achievement = "achievement_prize_hunter";
}  // namespace GameServicesIds
