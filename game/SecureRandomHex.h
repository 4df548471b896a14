#pragma once
#include <cstddef>
#include <string>

/// `bytes` bytes from the system's cryptographic generator, as lowercase hexadecimal (at most 64 bytes). Throws
/// when the generator fails.
std::string SecureRandomHex(size_t bytes);
