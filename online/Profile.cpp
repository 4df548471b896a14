/*
 * Fills a profile from decoded JSON and answers questions about its user. FromHashtable updates
 * the fields whose keys are present, and the last-seen time it stores is what StateAt later
 * measures against the clock. Friendship and the time limits come from the VornaManager, so those
 * answers depend on its current state.
 */
#include "online/Profile.h"

#include <charconv>
#include <cmath>

#include "online/MiniJSON.h"
#include "online/User.h"
#include "online/VornaManager.h"
#include "online/VornaUtils.h"

namespace online {
namespace {

// Gives 0 for whatever is not a whole number: " +42 " gives 42, but "42x" and 1.5 give 0.
std::int64_t parseId(const JsonValue& value) {
    // A number too long to print as plain digits still names an exact id while it fits 64 bits.
    if (value.isDouble()) {
        double d = value.asDouble();
        // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
        return 0;
    }
    if (value.isInteger()) return std::get<std::int64_t>(value.storage());
    std::string text = value.ToText();
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t id = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), id);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
    return id;
}

}  // namespace

void Profile::FromJson(std::string_view json) {
    if (auto table = MiniJSON::jsonDecode(json).table()) FromHashtable(*table);
}

void Profile::FromHashtable(const JsonTable& table) {
    auto present = [&](std::string_view key) -> const JsonValue* {
        auto v = table.Find(key);
        return v && !v->isNull() ? v : nullptr;
    };
    if (auto v = present("Id")) _id = parseId(*v);
    if (auto v = present("GUID")) _sessionToken = v->ToText();
    if (auto v = present("LastSeen")) {
        // Cleared first, so an empty text means never seen instead of keeping the old time.
        _lastSeen.reset();
        std::string text = v->ToText();
        if (!text.empty()) _lastSeen = VornaUtils::ToDatetime(text);
    }
    if (auto v = present("Username")) _userName = v->ToText();
    if (auto v = present("Email")) email = v->ToText();
    if (auto v = present("CustomData"); v && v->isTable()) customData = v->table();
    if (auto v = present("AppCustomData"); v && v->isTable()) appCustomData = v->table();
    if (auto v = present("Platforms"); v && v->isList()) {
        _platforms.clear();
        // An element that is no table still adds a default entry, so positions match the list.
        for (auto& element : *v->list())
            _platforms.push_back(element.isTable() ? ProfilePlatform(*element.table()) : ProfilePlatform());
    }
}

// Both limits are inclusive. With 120 and 60, 30 seconds give Playing, 90 give Online and 121 give
// Offline. A playing limit below 1 turns Playing off.
engine::UserState Profile::StateAt(DateTime nowUtc, int onlineSeconds, int playingSeconds) const {
    if (!_lastSeen) return engine::UserState::Offline;
    std::int64_t seconds = (nowUtc.ticks - _lastSeen->ticks) / DateTime::TicksPerSecond;
    if (seconds > onlineSeconds) return engine::UserState::Offline;
    if (playingSeconds < 1 || seconds > playingSeconds) return engine::UserState::Online;
    return engine::UserState::Playing;
}

bool Profile::isFriend() const {
    auto* manager = VornaManager::instance();
    // The order matters: manager is used only once isInitialized has held.
    if (!VornaManager::isInitialized() || !manager->isAuthenticated()) return false;
    std::string mine = id();
    for (auto& f : VornaManager::localUser()->friends())
        if (f && f->id() == mine) return true;
    return false;
}

engine::UserState Profile::state() const {
    auto* manager = VornaManager::instance();
    return StateAt(DateTime::UtcNow(), manager ? manager->onlineSeconds : 120, manager ? manager->playingSeconds : 120);
}

}  // namespace online
