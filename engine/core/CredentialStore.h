#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The host's protected credential store: secrets by name in a file only its owner can read or write (0600, in
/// a 0700 folder), rewritten atomically. Values never reach the log.
///
/// Each change also rewrites a second copy beside it (`copyPath()`), and the file ends with a checksum, so that
/// damage is seen rather than read as a store that lacks its secrets. A store that cannot be read is restored
/// from a readable copy; with no readable copy it is damaged: it is left as it is, reads find nothing and
/// writes are refused, so that a secret is never written over.
class CredentialStore {
public:
    enum class State {
        Ready,    ///< readable (perhaps just restored from its copy)
        Missing,  ///< neither the store nor its copy exists: nothing was ever kept here
        Damaged,  ///< the store exists but cannot be read, and no readable copy is left
    };

    static bool Set(std::string_view key, std::string_view secret);
    static std::optional<std::string> Get(std::string_view key);
    static bool Delete(std::string_view key);
    /// Reads the store (restoring it from its copy when needed) and says how it stands.
    static State state();

    /// The file (default: "credentials" in Application's persistent data folder).
    static void SetPath(std::string path);
    static std::string path();
    /// The second copy: the file's path + ".copy".
    static std::string copyPath();
};

}  // namespace engine
