#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace online {

class JsonValue;
class JsonTable;
using JsonList = std::vector<JsonValue>;
using JsonTablePtr = std::shared_ptr<JsonTable>;
using JsonListPtr = std::shared_ptr<JsonList>;

/// One JSON value of the client: none, boolean, number, text, list or table. Numbers read from JSON are doubles;
/// integers a caller stores stay integers. Tables and lists are held by shared pointer, so copying a value shares
/// the table (records rely on that: a user copied from another shares its custom data).
class JsonValue {
public:
    using Storage = std::variant<std::monostate, bool, double, std::int64_t, std::string, JsonListPtr, JsonTablePtr>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : value_(b) {}
    JsonValue(double d) : value_(d) {}
    JsonValue(float f) : value_(static_cast<double>(f)) {}
    JsonValue(int i) : value_(static_cast<std::int64_t>(i)) {}
    JsonValue(long i) : value_(static_cast<std::int64_t>(i)) {}
    JsonValue(long long i) : value_(static_cast<std::int64_t>(i)) {}
    JsonValue(unsigned u) : value_(static_cast<std::int64_t>(u)) {}
    JsonValue(char c) : value_(std::string(1, c)) {}
    JsonValue(std::string s) : value_(std::move(s)) {}
    JsonValue(std::string_view s) : value_(std::string(s)) {}
    JsonValue(const char* s) : value_(std::string(s)) {}
    JsonValue(JsonListPtr list);
    JsonValue(JsonTablePtr table);

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return isDouble() || isInteger(); }
    bool isDouble() const { return std::holds_alternative<double>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isList() const { return list() != nullptr; }
    bool isTable() const { return table() != nullptr; }

    bool asBool() const { return std::get<bool>(value_); }
    /// The number as a double (integers converted); 0 for anything else.
    double asDouble() const;
    const std::string& asString() const { return std::get<std::string>(value_); }
    /// May be null.
    const JsonListPtr& list() const;
    /// May be null.
    const JsonTablePtr& table() const;

    /// The value printed as text: "" for none, "True"/"False", numbers in the writer's form (10 prints as "10"),
    /// text as it is. Lists and tables print as "" (they are never read back as JSON from their text form).
    std::string ToText() const;

    const Storage& storage() const { return value_; }
    bool operator==(const JsonValue& other) const;

private:
    Storage value_;
};

/// A JSON object: text keys to values in insertion order. Setting a key that exists keeps its place.
class JsonTable {
public:
    using Entry = std::pair<std::string, JsonValue>;

    void Set(std::string key, JsonValue value);
    /// The value under `key`, or null when absent.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// True when `key` is present and its value is not none.
    bool HasValue(std::string_view key) const;
    bool Remove(std::string_view key);
    void Clear();

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

inline JsonTablePtr MakeTable() { return std::make_shared<JsonTable>(); }
inline JsonListPtr MakeList() { return std::make_shared<JsonList>(); }

/// Reads "true"/"false" in any letter case with blanks around them.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace online
