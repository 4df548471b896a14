#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct evp_pkey_st;

namespace server {

/// Checks the proof a platform login carries: a game-services server code, signed by the game services with a
/// key whose public half the service is given as a PEM file.
///
/// A code is "4/" + P + "." + S: P is the unpadded Base64url of the JSON object {"player": the player's id,
/// "issued": seconds since 1970 (UTC), "nonce": a text unique to the code}, and S the unpadded Base64url of the
/// Ed25519 signature of the text P. A code counts within `kLifetime` of being issued, and once (the caller
/// records its nonce).
class PlatformProof {
 public:
  static constexpr auto kLifetime = std::chrono::minutes(10);
  static constexpr size_t kMaxCodeBytes = 1024;

  struct Claim {
    std::string player;
    std::string nonce;
    std::chrono::system_clock::time_point issued;
  };

  /// No value, and `error` set, when the file cannot be read or holds no Ed25519 public key.
  static std::optional<PlatformProof> Load(const std::filesystem::path& file, std::string& error);

  /// What a well-signed, current code says; none, with the reply's reason in `error`, otherwise.
  std::optional<Claim> Check(const std::string& code, std::chrono::system_clock::time_point now,
                             std::string& error) const;

 private:
  explicit PlatformProof(std::shared_ptr<evp_pkey_st> key) : key_(std::move(key)) {}

  std::shared_ptr<evp_pkey_st> key_;
};

}  // namespace server
