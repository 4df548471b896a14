#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The AES-256-CBC key and IV a client handed over in the handshake. The protocol uses the same IV for every
/// message of a session in both directions.
struct AesKey {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, 16> iv{};
};

/// AES-256-CBC with PKCS #7 padding.
std::string AesEncrypt(const AesKey& key, std::string_view plain);

/// No value when the ciphertext is not a whole number of blocks or its padding is wrong.
std::optional<std::string> AesDecrypt(const AesKey& key, std::string_view cipher);

}  // namespace server
