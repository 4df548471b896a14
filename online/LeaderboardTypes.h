#pragma once

namespace online {

/// The period code of a score query, sent as "Interval".
enum class eLeaderboardInterval : int { Total = 0, Month = 1, Week = 2, Today = 3 };

/// A period beyond the platform's time scopes: Month asks for the current month whatever the time scope says.
enum class eLeaderboardTimeScope : int { None = 0, Month = 1 };

}  // namespace online
