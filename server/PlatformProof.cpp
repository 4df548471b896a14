/*
 * Loads an Ed25519 public key and uses it to check login codes. Check works from the outside in:
 * the code's shape, its encoding, the signature, then the JSON fields and the time. Nothing in the
 * payload is parsed as JSON before its signature holds. It keeps no record of the codes it has
 * seen.
 */
#include "server/PlatformProof.h"

#include "server/JsonRead.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <sstream>

namespace server {

namespace {

constexpr const char* kInvalid = "Invalid server code";
/// Far beyond any real issue time, yet small enough to count in nanoseconds.
constexpr int64_t kLatestIssue = int64_t(1) << 40;

int Base64UrlDigit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

/// Unpadded Base64url; none for any other character.
std::optional<std::string> Unbase64Url(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v = Base64UrlDigit(c);
    if (v < 0) return std::nullopt;
    // Older bits may run off the top, since fewer than 8 are still waiting when a digit arrives.
    // Two digits bring 12 bits: one byte goes out and 4 bits are left over, which are ignored.
    bits = (bits << 6) | uint32_t(v);
    if ((count += 6) >= 8) {
      count -= 8;
      out += char((bits >> count) & 0xff);
    }
  }
  if (count >= 6) return std::nullopt;  // a lone character carries no byte
  return out;
}

}  // namespace

std::optional<PlatformProof> PlatformProof::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream pem;
  pem << in.rdbuf();
  if (!in) {
    error = "cannot read the platform key file " + file.string();
    return std::nullopt;
  }
  std::string text = pem.str();
  // The BIO reads straight from the text without copying it, so the text must stay alive until the
  // key is read.
  BIO* bio = BIO_new_mem_buf(text.data(), int(text.size()));
  std::shared_ptr<EVP_PKEY> key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
  BIO_free(bio);
  if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
    error = "the platform key file " + file.string() + " holds no Ed25519 public key";
    return std::nullopt;
  }
  return PlatformProof(std::move(key));
}

std::optional<PlatformProof::Claim> PlatformProof::Check(const std::string& code,
                                                         std::chrono::system_clock::time_point now,
                                                         std::string& error) const {
  // Set up front so that each early return carries it; only the time check replaces it, and
  // success clears it.
  error = kInvalid;
  size_t dot = code.find('.');
  if (code.size() > kMaxCodeBytes || code.rfind("4/", 0) != 0 || dot == std::string::npos) return std::nullopt;
  // The prefix holds no dot, so the dot is at position 2 or later and the length cannot wrap.
  // "4/abc.xyz" has its dot at 5 and gives "abc".
  std::string payload = code.substr(2, dot - 2);
  auto signature = Unbase64Url(std::string_view(code).substr(dot + 1));
  auto json = Unbase64Url(payload);
  if (!signature || !json) return std::nullopt;

  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 takes no separate digest, hence the null arguments, and verifies in one call. The
  // signed bytes are the encoded payload, not the decoded JSON.
  bool signedByKey = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key_.get()) == 1 &&
                     EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature->data()),
                                      signature->size(), reinterpret_cast<const unsigned char*>(payload.data()),
                                      payload.size()) == 1;
  EVP_MD_CTX_free(ctx);
  if (!signedByKey) return std::nullopt;

  Json claim = ParseJson(*json);
  // Each type is tested before the values are read below, where a wrong type would throw.
  if (!claim.is_object() || !claim.contains("player") || !claim["player"].is_string() || !claim.contains("nonce") ||
      !claim["nonce"].is_string() || !claim.contains("issued") || !claim["issued"].is_number_integer())
    return std::nullopt;
  int64_t issued = claim["issued"].get<int64_t>();
  if (issued < 0 || issued > kLatestIssue) return std::nullopt;
  Claim result{claim["player"], claim["nonce"],
               std::chrono::system_clock::time_point(std::chrono::seconds(issued))};
  // A little of the future is allowed for the two clocks; the past only as long as a code lives.
  if (result.issued > now + std::chrono::minutes(1) || result.issued + kLifetime < now) {
    error = "Expired server code";
    return std::nullopt;
  }
  error.clear();
  return result;
}

}  // namespace server
