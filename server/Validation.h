#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr size_t kMaxNameBytes = 64;
inline constexpr size_t kMaxEmailBytes = 254;
inline constexpr size_t kMaxDigestBytes = 256;
inline constexpr size_t kMaxCustomDataBytes = 64 * 1024;
inline constexpr size_t kMaxPlatformBytes = 128;
/// Below the service's reading bound, so that a record carrying custom data still reads whole where a reply
/// nests it in lists and objects of its own.
inline constexpr int kMaxCustomDataDepth = 500;

/// Each check returns the error text to reply with, empty when the value is acceptable.
std::string CheckUsername(std::string_view name);
std::string CheckEmail(std::string_view email);
/// A password digest for a new password: the client sends MD5 hex, so an empty digest is an empty password.
std::string CheckNewPassword(std::string_view digest);
std::string CheckPlatform(std::string_view key, std::string_view id);

/// The custom-data text of `field` normalised, when it is a JSON object of acceptable size and depth; otherwise
/// none, with the error text to reply with in `error`.
std::optional<std::string> ParseCustomData(std::string_view field, std::string_view text, std::string& error);

}  // namespace server
