/*
 * Turns separated text into keyed rows and reads whole numbers out of them. Read splits the text
 * into lines and each line into fields, and adds to the caller's map, so rows from an earlier call
 * take precedence over later ones.
 */
#include "services/VersionList.h"

#include <charconv>

namespace {

// Returns one more piece than there are separators: "a,,b" gives "a", "" and "b", and empty text
// gives one empty piece. Read relies on this when it takes fields[0] unchecked.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<std::string> VersionList::Read(std::string_view text, Rows& rows) {
    std::vector<std::string> taken;
    for (std::string& line : Split(text, '\n')) {
        std::vector<std::string> fields = Split(line, ',');
        if (rows.contains(fields[0])) continue;
        rows.emplace(fields[0], std::move(fields));
        taken.push_back(std::move(line));
    }
    return taken;
}

// from_chars accepts no leading "+", so it is removed first. " +12\r" gives 12; "12a", an empty
// field and a value too large for int give nothing.
std::optional<int> VersionList::Number(const std::vector<std::string>& row, std::size_t index) {
    if (index >= row.size()) return std::nullopt;
    std::string_view s = row[index];
    while (!s.empty() && Space(s.front())) s.remove_prefix(1);
    while (!s.empty() && Space(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}
