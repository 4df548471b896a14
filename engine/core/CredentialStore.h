#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The host's protected credential store: secrets by name in a file only its owner can read or write (0600, in
/// a 0700 folder), rewritten atomically. Values never reach the log.
class CredentialStore {
public:
    static bool Set(std::string_view key, std::string_view secret);
    static std::optional<std::string> Get(std::string_view key);
    static bool Delete(std::string_view key);

    /// The file (default: "credentials" in Application's persistent data folder).
    static void SetPath(std::string path);
    static std::string path();
};

}  // namespace engine
