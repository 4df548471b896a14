/*
 * Stores a JSON value as a variant, and a JSON object as a vector of entries plus a hash index
 * from key to position. The vector keeps the insertion order and the index finds a key without a
 * scan, so a change to one must be matched in the other. Reading a list or table from a value of
 * another type gives a null pointer instead of an exception.
 */
#include "online/JsonValue.h"

#include <cctype>

#include "online/MiniJSON.h"

namespace online {

// A null pointer leaves the value none, so isNull answers true and isList false.
JsonValue::JsonValue(JsonListPtr list) {
    if (list) value_ = std::move(list);
}

JsonValue::JsonValue(JsonTablePtr table) {
    if (table) value_ = std::move(table);
}

double JsonValue::asDouble() const {
    if (auto d = std::get_if<double>(&value_)) return *d;
    if (auto i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    return 0.0;
}

const JsonListPtr& JsonValue::list() const {
    // The getter returns a reference, so a type mismatch needs a null pointer that outlives the
    // call.
    static const JsonListPtr none;
    auto p = std::get_if<JsonListPtr>(&value_);
    return p ? *p : none;
}

const JsonTablePtr& JsonValue::table() const {
    static const JsonTablePtr none;
    auto p = std::get_if<JsonTablePtr>(&value_);
    return p ? *p : none;
}

std::string JsonValue::ToText() const {
    if (auto b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    if (auto d = std::get_if<double>(&value_)) return MiniJSON::FormatNumber(*d);
    if (auto i = std::get_if<std::int64_t>(&value_)) return std::to_string(*i);
    if (auto s = std::get_if<std::string>(&value_)) return *s;
    return "";
}

bool JsonValue::operator==(const JsonValue& other) const {
    // The stored types must match first: integer 1 and double 1.0 are unequal. Lists and tables
    // then compare by content, not by pointer, and tables also by entry order.
    if (value_.index() != other.value_.index()) return false;
    if (isList()) {
        return *list() == *other.list();
    }
    if (isTable()) {
        const auto& a = table()->entries();
        const auto& b = other.table()->entries();
        return a == b;
    }
    return value_ == other.value_;
}

void JsonTable::Set(std::string key, JsonValue value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The index copies the key before the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer refers into the entry vector, so adding or removing a key can invalidate it.
const JsonValue* JsonTable::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

JsonValue* JsonTable::Find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool JsonTable::HasValue(std::string_view key) const {
    auto v = Find(key);
    return v && !v->isNull();
}

bool JsonTable::Remove(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap moved down by one: after removing position 1 of three, index 2
    // becomes 1.
    for (auto& [k, i] : index_)
        if (i > at) --i;
    return true;
}

void JsonTable::Clear() {
    entries_.clear();
    index_.clear();
}

std::optional<bool> ParseBool(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Only the text is lowered, so the word passed in must be lower case.
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace online
