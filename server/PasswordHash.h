#pragma once

#include <string>
#include <string_view>

namespace server {

/// Salted slow hash of the password digest a client sends (PBKDF2-HMAC-SHA256), stored as
/// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with Base64 salt and hash, so the cost can rise later.
std::string HashPassword(std::string_view digest, int iterations);

/// Recomputes the stored hash for `digest` and compares in constant time; false for a malformed record.
bool VerifyPassword(std::string_view digest, std::string_view stored);

/// Constant-time equality that also hides where and whether the lengths differ.
bool SecretEquals(std::string_view a, std::string_view b);

}  // namespace server
