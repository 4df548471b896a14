#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace server {

/// The service's 2048-bit RSA key pair. Clients receive the public half in the handshake and send the
/// application credentials and their AES key under it (RSAES-OAEP with SHA-1 and MGF1-SHA-1).
class RsaKey {
 public:
  /// Loads the PEM key file, or generates a key pair and stores it there (owner-only) when the file is missing.
  /// No value, and `error` set, when the file cannot be read or written.
  static std::optional<RsaKey> LoadOrCreate(const std::filesystem::path& file, std::string& error);

  RsaKey(RsaKey&&) noexcept;
  RsaKey& operator=(RsaKey&&) noexcept;
  ~RsaKey();

  /// Base64 of the big-endian modulus and public exponent.
  const std::string& modulus() const { return modulus_; }
  const std::string& exponent() const { return exponent_; }
  /// The public key as an "RSAKeyValue" XML document holding "Modulus" and "Exponent".
  std::string PublicKeyXml() const;

  /// No value when the ciphertext was not made with this key.
  std::optional<std::string> Decrypt(std::string_view cipher) const;

 private:
  explicit RsaKey(evp_pkey_st* key);

  evp_pkey_st* key_ = nullptr;
  std::string modulus_, exponent_;
};

}  // namespace server
