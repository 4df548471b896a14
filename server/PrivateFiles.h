#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Makes the folder (and missing parents) readable by the owner only (0700). An existing folder is left as it
/// is. Returns an error text, empty on success.
std::string MakePrivateDirectory(const std::filesystem::path& dir);

/// Writes the file atomically (temporary file, flush, rename) with owner-only rights (0600).
std::string WritePrivateFile(const std::filesystem::path& file, std::string_view content);

/// Creates an empty owner-only file when none exists, so that a library creating it later inherits the rights.
std::string TouchPrivateFile(const std::filesystem::path& file);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace server
