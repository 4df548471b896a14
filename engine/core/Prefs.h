#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The preferences store: strings, integers and floats by key, kept in one file that every change rewrites
/// atomically, so nothing is lost or half-written on a crash. Flags are integers 0 or 1.
class Prefs {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Changes are already on disk; kept for callers that save explicitly.
    static void Save();

    /// The file (default: "prefs" in Application's persistent data folder). Loads it on the next access.
    static void SetPath(std::string path);
    static std::string path();
    /// Forgets what is in memory; the next access reads the file again (a restart, in tests).
    static void Reload();
};

}  // namespace engine
