/*
 * Describes bundle content as a file or a folder with a pattern and resolves it to file paths on
 * request. Initialize fixes the kind of entry and normalizes separators, which the later path
 * splitting and joining rely on.
 */
#include "services/tessel/iContent.h"

#include <algorithm>
#include <filesystem>

namespace tessel {

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

void iContent::Initialize(const std::string& path) {
    _path = Slashes(path);
    Type = Types::File;
}

void iContent::Initialize(const std::string* directory, const std::string& pattern) {
    if (directory) {
        // Trailing slashes are dropped because Name and GetContents add their own: "art/" is
        // stored as "art".
        std::string d = Slashes(*directory);
        while (!d.empty() && d.back() == '/') d.pop_back();
        _path = d;
    }
    Type = Types::Directory;
    // The default matches only names that contain a dot.
    _pattern = pattern.empty() ? "*.*" : pattern;
}

std::string iContent::Name() const { return Type == Types::Directory ? _path + "/" + _pattern : _path; }

std::string iContent::Directory() const {
    if (Type == Types::Directory) return _path;
    std::size_t slash = _path.rfind('/');
    return slash == std::string::npos ? std::string() : _path.substr(0, slash);
}

// On a mismatch the scan returns to the latest "*" and lets it take one more character. For
// "a.b.txt" and "*.txt" the star first tries "a", fails at "b", grows to "a.b" and then matches
// ".txt". Letter case matters.
bool iContent::Matches(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> iContent::GetContents() const {
    std::vector<std::string> out;
    if (Type == Types::File) {
        out.push_back(Name());
        return out;
    }
    std::error_code ec;
    // The error code keeps file system failures from throwing; a missing folder gives an empty
    // list.
    for (auto it = std::filesystem::directory_iterator(Directory(), ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string file = it->path().filename().string();
        if (!Matches(file, _pattern)) continue;
        std::string path = Slashes(Directory() + "/" + file);
        if (path.find(".meta") != std::string::npos) continue;
        out.push_back(path);
    }
    return out;
}

}  // namespace tessel
