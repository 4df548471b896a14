/*
 * Parses and writes dates by walking a format string in runs of equal characters. ToDatetime and
 * ToText use the same six letters for date parts and treat other characters as literals. Parsing
 * is strict: the text must be used up and the parts must form a real date.
 */
#include "online/VornaUtils.h"

#include <cstdio>

namespace online {
namespace {

// 2024 and 2000 are leap years, 1900 is not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must lie in 1 to 12, as it indexes the table; ToDatetime tests the month first.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits digits at `pos`.
bool readNumber(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
    size_t n = 0;
    out = 0;
    while (n < maxDigits && pos + n < s.size() && isDigit(s[pos + n])) out = out * 10 + (s[pos + n++] - '0');
    // On failure `pos` stays where it was, but `out` has already been overwritten.
    if (n < minDigits) return false;
    pos += n;
    return true;
}

size_t runLength(std::string_view format, size_t at) {
    size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at]) ++n;
    return n;
}

}  // namespace

std::optional<DateTime> VornaUtils::ToDatetime(std::string_view me, std::string_view format) {
    // Parts the format does not name keep these values, so "HH:mm" yields a time on 1 January of
    // year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    size_t pos = 0;
    for (size_t f = 0; f < format.size();) {
        char c = format[f];
        size_t run = runLength(format, f);
        int* field = c == 'y' ? &year : c == 'M' ? &month : c == 'd' ? &day : c == 'H' ? &hour
                   : c == 'm' ? &minute : c == 's' ? &second : nullptr;
        if (!field) {
            if (pos >= me.size() || me[pos] != c) return std::nullopt;
            ++pos;
            ++f;
            continue;
        }
        size_t digits = c == 'y' ? 4 : 2;
        // Longer runs such as "MMM" are refused, and a year is accepted only as "yyyy".
        if (run > digits || (c == 'y' && run != 4)) return std::nullopt;
        // With "d/M" the text "5/12" is read as day 5, month 12; with "dd/MM" it fails, because
        // "5" is a single digit.
        size_t minDigits = run == 1 ? 1 : digits;
        if (!readNumber(me, pos, minDigits, digits, *field)) return std::nullopt;
        f += run;
    }
    // Text left over after the format ends makes the whole date invalid.
    if (pos != me.size()) return std::nullopt;
    // The order matters: the month is proved valid before daysInMonth uses it. 2023-02-29 is
    // refused, 2024-02-29 accepted.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromParts(year, month, day, hour, minute, second);
}

DateTime VornaUtils::ToDatetimeOrDefault(std::string_view me, std::optional<DateTime> defaultValue,
                                         std::string_view format) {
    if (auto d = ToDatetime(me, format)) return *d;
    return defaultValue.value_or(DateTime::MinValue());
}

std::string VornaUtils::ToText(DateTime date, std::string_view format) {
    std::string out;
    for (size_t f = 0; f < format.size();) {
        char c = format[f];
        size_t run = runLength(format, f);
        // Date parts are not negative, so -1 can mark a literal character.
        int value = c == 'y' ? date.year() : c == 'M' ? date.month() : c == 'd' ? date.day() : c == 'H' ? date.hour()
                  : c == 'm' ? date.minute() : c == 's' ? date.second() : -1;
        if (value < 0) {
            out += c;
            ++f;
            continue;
        }
        char buf[16];
        // The run length is a minimum width: month 5 gives "05" for "MM" and "5" for "M", while
        // year 2024 is still written in full for "yy".
        std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(run), value);
        out += buf;
        f += run;
    }
    return out;
}

}  // namespace online
