/*
 * Writes UTC times as text and finds the start of the day, week or month a time falls in, by
 * calendar arithmetic on whole days.
 */
#include "server/Dates.h"

#include <cstdio>

namespace server {

using namespace std::chrono;

std::string FormatDate(SystemTime time) {
  auto day = floor<days>(time);
  year_month_day ymd{day};
  hh_mm_ss hms{floor<seconds>(time - day)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                int(hms.seconds().count()));
  return text;
}

SystemTime StartOfDay(SystemTime time) { return floor<days>(time); }

SystemTime StartOfWeek(SystemTime time) {
  sys_days day = floor<days>(time);
  // Weekday subtraction wraps round and gives 0 to 6 days: a Sunday goes back 6, a Monday stays.
  return day - (weekday{day} - Monday);
}

SystemTime StartOfMonth(SystemTime time) {
  year_month_day ymd{floor<days>(time)};
  return sys_days{ymd.year() / ymd.month() / 1};
}

}  // namespace server
