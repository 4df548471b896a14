#include "server/AesCbc.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace server {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Looking the cipher up by name, and making a context, cost more than the work on a short message: the cipher is
// looked up once, and each thread keeps its context.
const EVP_CIPHER* Cipher() {
  static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), &EVP_CIPHER_free);
  if (!cipher) throw std::runtime_error("AES-256-CBC not available");
  return cipher.get();
}

EVP_CIPHER_CTX* ThreadContext() {
  thread_local CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw std::runtime_error("AES context failed");
  return ctx.get();
}

std::optional<std::string> Run(const AesKey& key, std::string_view input, bool encrypt) {
  EVP_CIPHER_CTX* ctx = ThreadContext();
  if (EVP_CipherInit_ex(ctx, Cipher(), nullptr, key.key.data(), key.iv.data(), encrypt ? 1 : 0) != 1)
    throw std::runtime_error("AES context failed");
  std::string out(input.size() + 16, '\0');
  int written = 0, tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx, dst, &written, reinterpret_cast<const unsigned char*>(input.data()), int(input.size())) !=
      1)
    return std::nullopt;
  if (EVP_CipherFinal_ex(ctx, dst + written, &tail) != 1) return std::nullopt;
  out.resize(size_t(written + tail));
  return out;
}

}  // namespace

std::string AesEncrypt(const AesKey& key, std::string_view plain) { return *Run(key, plain, true); }

std::optional<std::string> AesDecrypt(const AesKey& key, std::string_view cipher) {
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  return Run(key, cipher, false);
}

}  // namespace server
