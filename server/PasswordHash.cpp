/*
 * Creates and checks password records, and compares secrets without the timing telling how much of
 * them matched. HashPassword and VerifyPassword share Derive, so the same digest, salt and
 * iteration count give the same hash.
 */
#include "server/PasswordHash.h"

#include "server/Base64.h"
#include "server/SecureRandom.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <charconv>
#include <stdexcept>

namespace server {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kHashBytes = 32;

std::string Derive(std::string_view digest, std::string_view salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(digest.data(), int(digest.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

}  // namespace

std::string HashPassword(std::string_view digest, int iterations) {
  // A fresh salt makes two records of the same digest differ, so a record can only be checked
  // through VerifyPassword.
  std::string salt = RandomBytes(16);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Base64Encode(salt) + "$" +
         Base64Encode(Derive(digest, salt, iterations));
}

bool VerifyPassword(std::string_view digest, std::string_view stored) {
  size_t a = stored.find('$'), b = stored.find('$', a + 1), c = stored.find('$', b + 1);
  if (a == std::string_view::npos || b == std::string_view::npos || c == std::string_view::npos) return false;
  if (stored.substr(0, a) != kScheme) return false;
  // The count comes from the record itself, so records made with another cost still verify.
  int iterations = 0;
  std::string_view count = stored.substr(a + 1, b - a - 1);
  auto parsed = std::from_chars(count.data(), count.data() + count.size(), iterations);
  // The whole field must be a number of at least 1: an empty field and "12x" both fail.
  if (parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || iterations < 1) return false;
  auto salt = Base64Decode(stored.substr(b + 1, c - b - 1));
  auto hash = Base64Decode(stored.substr(c + 1));
  // The length must be checked first, as the comparison reads exactly kHashBytes from both sides.
  if (!salt || !hash || hash->size() != kHashBytes) return false;
  return CRYPTO_memcmp(Derive(digest, *salt, iterations).data(), hash->data(), kHashBytes) == 0;
}

// Hashing first gives two values of equal length, which CRYPTO_memcmp needs.
bool SecretEquals(std::string_view a, std::string_view b) {
  unsigned char da[SHA256_DIGEST_LENGTH], db[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(a.data()), a.size(), da);
  SHA256(reinterpret_cast<const unsigned char*>(b.data()), b.size(), db);
  return CRYPTO_memcmp(da, db, sizeof da) == 0;
}

}  // namespace server
