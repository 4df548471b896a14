#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The versioned bundle cache: one version of each address kept on disk in "BundleCache" under the app's data
/// folder. Files are named after a hash of the address and the version, never after anything in the address, so
/// no address can place a file outside that folder. Every write (bundle file, then the index) is atomic.
class BundleCache {
public:
    struct Entry {
        std::string url;
        int version = 0;
        std::string file;  ///< name inside the cache folder
    };

    /// The cache is usable (it is as soon as the app runs).
    static bool ready() { return true; }
    static std::string path();

    /// The bytes cached for `url` at `version`, or nothing.
    static std::optional<std::string> Read(std::string_view url, int version);
    static bool IsVersionCached(std::string_view url, int version);
    /// Keeps `bytes` as `url` at `version`, replacing any other version of it. False (with `error`) on failure;
    /// the cache then still holds what it held before.
    static bool Store(std::string_view url, int version, std::string_view bytes, std::string* error = nullptr);
    /// Forgets `url` (a cached file found damaged).
    static void Remove(std::string_view url);
    /// Flushes the whole cache: every cached bundle is gone from disk when this returns true.
    static bool ClearCache();
    static std::vector<Entry> entries();
};

}  // namespace engine
