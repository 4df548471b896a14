/*
 * Works out what a change does to a balance, makes the ids by which a repeated change is
 * recognised, and maps kinds to names and back. Both directions use one table, so a new kind needs
 * a row there as well as a case in Apply.
 */
#include "game/CreditChange.h"

#include <algorithm>
#include <cstdio>

#include "game/SecureRandomHex.h"

namespace {

constexpr size_t kMaxIdLength = 64;  // what the service takes

bool IdCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

constexpr std::pair<CreditChange::Kind, const char*> kNames[] = {
    {CreditChange::Kind::Charge, "charge"},
    {CreditChange::Kind::Grant, "grant"},
    {CreditChange::Kind::NewAccount, "new-account"},
    {CreditChange::Kind::FirstRun, "first-run"},
};

}  // namespace

// Only NewAccount tells a missing balance from 0: with amount 10, none becomes 10 but 0 stays 0.
// FirstRun raises both to 10.
int CreditChange::Apply(std::optional<int> balance) const {
    switch (kind) {
        case Kind::Charge: return balance.value_or(0) - amount;
        case Kind::Grant: return balance.value_or(0) + amount;
        case Kind::NewAccount: return balance.value_or(amount);
        case Kind::FirstRun: return std::max(balance.value_or(0), amount);
    }
    return balance.value_or(0);
}

std::string CreditChange::NewId() { return SecureRandomHex(16); }

std::string CreditChange::IdFor(std::string_view prefix, std::string_view key) {
    std::string id = std::string(prefix) + ":" + std::string(key);
    // The limit covers prefix, colon and key together.
    if (id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), IdCharacter)) return id;
    // FNV-1a: a stable name for the key, not a secret.
    std::uint64_t hash = 14695981039346656037ull;
    // The result must stay the same between runs, or a repeated event would get a second id.
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(prefix) + ":" + text;
}

const char* CreditChange::Name(Kind kind) {
    for (auto& [k, name] : kNames)
        if (k == kind) return name;
    return "";
}

std::optional<CreditChange::Kind> CreditChange::KindNamed(std::string_view name) {
    for (auto& [k, n] : kNames)
        if (name == n) return k;
    return std::nullopt;
}
