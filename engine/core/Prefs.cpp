/*
 * Keeps typed values in memory and mirrors them in a text file. Reads and changes first load the
 * file if it isn't loaded yet, and each change rewrites the whole file before returning. SetPath
 * and Reload only clear the loaded flag, which makes the next access read again. Each record is
 * one line holding a type letter, the key and the value, separated by tabs.
 */
#include "engine/core/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::string path;
    bool loaded = false;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
};

Store& store() {
    static Store s;
    return s;
}

// Tabs and newlines separate fields and records, so they must not appear raw in a key or value.
// The backslash is escaped too, so that unescape can tell a literal one from the start of an
// escape.
std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

// An escape other than n, r or t yields the character after the backslash, which is how a doubled
// backslash becomes one. A lone backslash at the end is kept.
std::string unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char n = text[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
    }
    return out;
}

std::string filePath() {
    Store& s = store();
    // The default is stored once resolved, so a later change of the data folder has no effect
    // unless SetPath is called with an empty path.
    if (s.path.empty()) s.path = Application::persistentDataPath() + "/prefs";
    return s.path;
}

void load() {
    Store& s = store();
    if (s.loaded) return;
    // Set before reading, so a missing file leaves an empty store and is not tried again on every
    // access.
    s.loaded = true;
    s.values.clear();
    auto text = AtomicFile::Read(filePath());
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // type \t key \t value
        size_t a = line.find('\t');
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        // The type is one character, so the first tab must be at index 1. In a line with type i,
        // key hp and value 5, b is 4 and the key is the 2 characters from index 2. Lines that
        // don't fit are skipped, and the next save drops them from the file.
        if (a != 1 || b == std::string::npos) continue;
        std::string key = unescape(std::string_view(line).substr(2, b - 2));
        std::string value = unescape(std::string_view(line).substr(b + 1));
        switch (line[0]) {
            case 'i': s.values[key] = static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); break;
            case 'f': s.values[key] = std::strtof(value.c_str(), nullptr); break;
            case 's': s.values[key] = value; break;
            default: break;
        }
    }
}

void save() {
    std::string out;
    char buf[64];
    for (auto& [key, value] : store().values) {
        if (auto* i = std::get_if<int>(&value)) {
            out += "i\t" + escape(key) + "\t" + std::to_string(*i) + "\n";
        } else if (auto* f = std::get_if<float>(&value)) {
            // Nine significant digits let any finite float read back as the same value.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
            out += "f\t" + escape(key) + "\t" + buf + "\n";
        } else {
            out += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value)) + "\n";
        }
    }
    std::string path = filePath();
    // A path without a slash makes `dir` equal to `path`, and a file directly under the root makes
    // it empty. Neither needs a directory created.
    std::string dir = path.substr(0, path.find_last_of('/'));
    if (!dir.empty() && dir != path) AtomicFile::CreateDirectories(dir, 0700);
    std::string error;
    if (!AtomicFile::Write(path, out, 0600, &error)) Log::Error("Preferences could not be saved: " + error);
}

// A value stored under another type counts as absent: GetInt on a stored float returns the
// caller's default, not a converted number.
template <class T>
std::optional<T> get(std::string_view key) {
    load();
    auto it = store().values.find(key);
    if (it == store().values.end()) return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void set(std::string_view key, Value value) {
    // Without this load, the save below would replace the file with the new value alone.
    load();
    store().values[std::string(key)] = std::move(value);
    save();
}

}  // namespace

void Prefs::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
std::string Prefs::GetString(std::string_view key, std::string_view d) {
    return get<std::string>(key).value_or(std::string(d));
}
void Prefs::SetInt(std::string_view key, int value) { set(key, value); }
int Prefs::GetInt(std::string_view key, int d) { return get<int>(key).value_or(d); }
void Prefs::SetFloat(std::string_view key, float value) { set(key, value); }
float Prefs::GetFloat(std::string_view key, float d) { return get<float>(key).value_or(d); }

bool Prefs::HasKey(std::string_view key) {
    load();
    return store().values.find(key) != store().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    load();
    auto it = store().values.find(key);
    // Deleting an absent key does not touch the file.
    if (it == store().values.end()) return;
    store().values.erase(it);
    save();
}

void Prefs::DeleteAll() {
    load();
    store().values.clear();
    save();
}

void Prefs::Save() {}

void Prefs::SetPath(std::string path) {
    // Values in memory are not carried over to the new path; the next load clears them.
    store().path = std::move(path);
    store().loaded = false;
}

std::string Prefs::path() { return filePath(); }

void Prefs::Reload() { store().loaded = false; }

}  // namespace engine
