#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// Files written so that a crash never leaves half a file: write a temporary beside it, flush it to disk, rename
/// it over the old one, then flush the folder.
class AtomicFile {
public:
    /// `mode` is the new file's permission bits (0600 for secrets). Returns false (with `error` set) on failure;
    /// the old file is then untouched.
    static bool Write(const std::string& path, const std::string& contents, unsigned mode = 0644,
                      std::string* error = nullptr);
    /// The whole file, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::string& path);
    /// Creates a folder and its parents; the last one with `mode`.
    static bool CreateDirectories(const std::string& path, unsigned mode = 0755);

    /// Called between the flush and the rename (tests stop the writer there).
    static void SetBeforeRenameHook(std::function<void(const std::string& tempPath)> hook);
};

}  // namespace engine
