#include "server/AesCbc.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace server {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(const AesKey& key, std::string_view input, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data(),
                                encrypt ? 1 : 0) != 1)
    throw std::runtime_error("AES context failed");
  std::string out(input.size() + 16, '\0');
  int written = 0, tail = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       int(input.size())) != 1)
    return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) return std::nullopt;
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
