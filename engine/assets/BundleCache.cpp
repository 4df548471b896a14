/*
 * Keeps bundles on disk, one file each, beside a text index that ties an address to its version
 * and file name. Nothing is held in memory: lookups and changes read the index afresh. The order
 * of writes carries the design: Store writes the bundle before the index that names it and deletes
 * a replaced file last, while Remove rewrites the index before deleting.
 */
#include "engine/assets/BundleCache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kIndexHeader = "bundle-cache 1";

std::string IndexPath() { return BundleCache::path() + "/index"; }

/// An address can be recorded when the index's line format can hold it.
bool Recordable(std::string_view url) { return !url.empty() && url.find_first_of("\t\r\n") == std::string::npos; }

// Version 3 gives sixteen hex digits followed by "-3.bundle". ReadIndex recomputes this name for
// each line and skips those that differ, so a change to the hash or the pattern makes the cache
// forget what it already holds.
std::string FileName(std::string_view url, int version) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : url) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%016llx-%d.bundle", static_cast<unsigned long long>(h), version);
    return buf;
}

std::vector<BundleCache::Entry> ReadIndex() {
    std::vector<BundleCache::Entry> out;
    auto text = AtomicFile::Read(IndexPath());
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    // A missing or different header counts as an empty cache, so raising the number in it drops an
    // old index as a whole.
    if (!std::getline(in, line) || line != kIndexHeader) return out;
    while (std::getline(in, line)) {
        // A line holds version, file and address, parted by tabs. Without a first tab the second
        // search starts at npos and finds nothing, so both tests below stay valid.
        auto a = line.find('\t'), b = line.find('\t', a == std::string::npos ? a : a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        BundleCache::Entry e;
        try {
            e.version = std::stoi(line.substr(0, a));
        } catch (...) {
            continue;
        }
        e.file = line.substr(a + 1, b - a - 1);
        e.url = line.substr(b + 1);
        // Only names this cache makes are trusted, so a damaged index cannot point outside the folder.
        if (e.file != FileName(e.url, e.version)) continue;
        out.push_back(std::move(e));
    }
    return out;
}

bool WriteIndex(const std::vector<BundleCache::Entry>& entries, std::string* error) {
    std::string text(kIndexHeader);
    text += "\n";
    for (auto& e : entries) text += std::to_string(e.version) + "\t" + e.file + "\t" + e.url + "\n";
    return AtomicFile::Write(IndexPath(), text, 0644, error);
}

// The result points into `entries`, so it holds only while the caller's vector lives and is not
// changed.
const BundleCache::Entry* Find(const std::vector<BundleCache::Entry>& entries, std::string_view url) {
    for (auto& e : entries)
        if (e.url == url) return &e;
    return nullptr;
}

void RemoveFile(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(BundleCache::path() + "/" + file, ec);
}

}  // namespace

std::string BundleCache::path() { return Application::persistentDataPath() + "/BundleCache"; }

std::vector<BundleCache::Entry> BundleCache::entries() { return ReadIndex(); }

bool BundleCache::IsVersionCached(std::string_view url, int version) {
    auto all = ReadIndex();
    const Entry* e = Find(all, url);
    return e && e->version == version && std::filesystem::exists(path() + "/" + e->file);
}

std::optional<std::string> BundleCache::Read(std::string_view url, int version) {
    auto all = ReadIndex();
    const Entry* e = Find(all, url);
    if (!e || e->version != version) return std::nullopt;
    return AtomicFile::Read(path() + "/" + e->file);
}

bool BundleCache::Store(std::string_view url, int version, std::string_view bytes, std::string* error) {
    // A tab or line break inside the address would split its index line into the wrong fields.
    if (!Recordable(url)) {
        if (error) *error = "address cannot be cached";
        return false;
    }
    if (!AtomicFile::CreateDirectories(path())) {
        if (error) *error = "cannot create " + path();
        return false;
    }
    Entry entry{std::string(url), version, FileName(url, version)};
    if (!AtomicFile::Write(path() + "/" + entry.file, std::string(bytes), 0644, error)) return false;
    auto all = ReadIndex();
    std::string replaced;
    bool found = false;
    for (auto& e : all)
        if (e.url == url) {
            // Storing the same version again yields the same file name, already overwritten above.
            // `replaced` then stays empty, as deleting that file would delete the new bundle.
            if (e.file != entry.file) replaced = e.file;
            e = entry;
            found = true;
        }
    if (!found) all.push_back(entry);
    if (!WriteIndex(all, error)) {
        // The new file goes unless the index already named it. If version 2 was to replace version
        // 1, the version 2 file is removed and the version 1 entry and file stay.
        bool namedBefore = found && replaced.empty();
        if (!namedBefore) RemoveFile(entry.file);
        return false;
    }
    // The old version goes only once the index no longer names it.
    if (!replaced.empty()) RemoveFile(replaced);
    return true;
}

void BundleCache::Remove(std::string_view url) {
    auto all = ReadIndex();
    const Entry* e = Find(all, url);
    if (!e) return;
    // Copied before erase_if, which shifts the elements `e` points into.
    std::string file = e->file;
    std::erase_if(all, [&](const Entry& x) { return x.url == url; });
    if (WriteIndex(all, nullptr)) RemoveFile(file);
}

bool BundleCache::ClearCache() {
    std::error_code ec;
    // A folder that does not exist is no error for remove_all, so clearing an empty cache
    // succeeds.
    std::filesystem::remove_all(path(), ec);
    if (ec) {
        Log::Error("Bundle cache could not be flushed: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
