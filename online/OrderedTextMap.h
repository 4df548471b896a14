#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace online {

/// Text keys to text values in insertion order; setting a key that exists keeps its place and takes the new value.
class OrderedTextMap {
public:
    using Entry = std::pair<std::string, std::string>;

    void Set(std::string key, std::string value) {
        for (auto& e : entries_) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        entries_.emplace_back(std::move(key), std::move(value));
    }
    /// May be null.
    const std::string* Find(std::string_view key) const {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace online
