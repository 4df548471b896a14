#pragma once

#include <chrono>
#include <string>

namespace server {

using SystemTime = std::chrono::system_clock::time_point;

/// A UTC time as the protocol writes dates: "yyyy-MM-dd HH:mm:ss".
std::string FormatDate(SystemTime time);
inline std::string Now() { return FormatDate(std::chrono::system_clock::now()); }

/// Starts of the periods the leaderboards ask for, in UTC: today's midnight, this week's Monday, this month's 1st.
SystemTime StartOfDay(SystemTime time);
SystemTime StartOfWeek(SystemTime time);
SystemTime StartOfMonth(SystemTime time);

}  // namespace server
