#pragma once

#include <string>

namespace server {

/// `count` bytes from the operating system's cryptographic generator; throws when it cannot deliver.
std::string RandomBytes(size_t count);

/// A fresh secret of `bytes` random bytes written as lowercase hexadecimal (session tokens, reset codes).
std::string RandomHex(size_t bytes);

/// A decimal number of `digits` random digits, for generated account names.
std::string RandomDigits(size_t digits);

}  // namespace server
