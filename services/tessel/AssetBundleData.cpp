/*
 * Keeps a bundle's output location as separate folder and file parts, along with an ordered list
 * of content entries. The constructor and SetPath turn backslashes into "/", which lets Path join
 * the parts with a single separator style.
 */
#include "services/tessel/AssetBundleData.h"

#include <algorithm>

namespace tessel {

namespace {

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

AssetBundleData::AssetBundleData(const std::string& dir, std::string file)
    : _directory(Slashes(dir)), _file(std::move(file)) {}

std::string AssetBundleData::Path() const { return _directory.empty() ? _file : _directory + "/" + _file; }

void AssetBundleData::SetPath(const std::string& path) {
    std::string p = Slashes(path);
    std::size_t slash = p.rfind('/');
    // "a\b\c.bundle" becomes folder "a/b" and file "c.bundle"; "/c.bundle" has its slash at 0, so
    // the folder is empty and Path returns "c.bundle".
    _directory = slash == std::string::npos || slash < 1 ? std::string() : p.substr(0, slash);
    _file = slash == std::string::npos ? p : p.substr(slash + 1);
}

std::vector<std::string> AssetBundleData::GetAllContentsPath() const {
    std::vector<std::string> out;
    for (auto& c : _contents)
        for (auto& p : c.GetContents()) out.push_back(std::move(p));
    return out;
}

// The pointer refers into the vector, so adding or removing entries can invalidate it.
iContent* AssetBundleData::GetContent(int idx) {
    if (idx < 0 || idx >= static_cast<int>(_contents.size())) return nullptr;
    return &_contents[static_cast<std::size_t>(idx)];
}

void AssetBundleData::AddFile(const std::string& path) {
    iContent c;
    c.Initialize(path);
    _contents.push_back(std::move(c));
}

void AssetBundleData::AddDirectory(const std::string& directory, const std::string& pattern) {
    iContent c;
    c.Initialize(directory, pattern);
    _contents.push_back(std::move(c));
}

// Entries after the removed one move down an index; a name that matches nothing leaves the list
// unchanged.
void AssetBundleData::Remove(const std::string& info) {
    auto it = std::find_if(_contents.begin(), _contents.end(), [&](const iContent& c) { return c.Name() == info; });
    if (it != _contents.end()) _contents.erase(it);
}

}  // namespace tessel
