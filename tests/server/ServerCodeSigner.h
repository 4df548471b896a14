#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct evp_pkey_st;

namespace server_test {

/// The game services' side of server codes, written from the code's format alone: an Ed25519 key pair whose
/// public half is written as a PEM file for the service, and codes "4/" + P + "." + S signed with it.
class ServerCodeSigner {
 public:
  explicit ServerCodeSigner(const std::filesystem::path& publicKeyFile);
  ~ServerCodeSigner();

  /// A fresh code for `player`, issued `age` ago.
  std::string Code(const std::string& player, std::chrono::seconds age = std::chrono::seconds(0)) const;
  /// A code with the payload text `json` as it stands.
  std::string CodeOf(const std::string& json) const;

  static std::string Base64Url(const std::string& bytes);

 private:
  evp_pkey_st* key_ = nullptr;
};

}  // namespace server_test
