/*
 * Keeps an RSA key pair in an OpenSSL handle that the object owns and frees. LoadOrCreate is the
 * way in, as the constructor is private: it takes the handle from the PEM file or from a new pair
 * that has just been stored. The constructor encodes modulus and exponent once, so PublicKeyXml
 * only joins texts, while Decrypt works on the handle itself.
 */
#include "server/RsaKey.h"

#include "server/Base64.h"
#include "server/PrivateFiles.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <utility>

namespace server {

namespace {

std::string BigEndianBase64(EVP_PKEY* key, const char* name) {
  BIGNUM* value = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &value) != 1) return "";
  // The length leaves out leading zero bytes: an exponent of 65537 takes three bytes, 01 00 01.
  std::string bytes(size_t(BN_num_bytes(value)), '\0');
  BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(value);
  return Base64Encode(bytes);
}

// The caller owns the returned key; it is null when the text holds no readable private key.
EVP_PKEY* ReadPem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

std::string WritePem(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string pem;
  if (PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the text is copied before BIO_free releases it.
    pem.assign(data, size_t(size));
  }
  BIO_free(bio);
  return pem;
}

}  // namespace

std::optional<RsaKey> RsaKey::LoadOrCreate(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    auto pem = ReadWholeFile(file);
    EVP_PKEY* key = pem ? ReadPem(*pem) : nullptr;
    // A file that yields no RSA key is an error, not a reason to generate a new pair over it. The
    // free below accepts null.
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
      EVP_PKEY_free(key);
      error = "cannot read the service key " + file.string();
      return std::nullopt;
    }
    return RsaKey(key);
  }
  EVP_PKEY* key = EVP_RSA_gen(2048);
  if (!key) {
    error = "cannot generate the service key";
    return std::nullopt;
  }
  error = WritePrivateFile(file, WritePem(key));
  if (!error.empty()) {
    // No RsaKey owns the handle yet, so it is freed by hand.
    EVP_PKEY_free(key);
    return std::nullopt;
  }
  return RsaKey(key);
}

RsaKey::RsaKey(evp_pkey_st* key)
    : key_(key), modulus_(BigEndianBase64(key, OSSL_PKEY_PARAM_RSA_N)),
      exponent_(BigEndianBase64(key, OSSL_PKEY_PARAM_RSA_E)) {}

// Leaves the source with a null handle, so that its destructor does not free the key a second
// time.
RsaKey::RsaKey(RsaKey&& other) noexcept
    : key_(std::exchange(other.key_, nullptr)), modulus_(std::move(other.modulus_)),
      exponent_(std::move(other.exponent_)) {}

// Swapping hands the old key to `other`, whose destructor frees it; assigning an object to itself
// changes nothing.
RsaKey& RsaKey::operator=(RsaKey&& other) noexcept {
  std::swap(key_, other.key_);
  std::swap(modulus_, other.modulus_);
  std::swap(exponent_, other.exponent_);
  return *this;
}

RsaKey::~RsaKey() { EVP_PKEY_free(key_); }

std::string RsaKey::PublicKeyXml() const {
  return "<RSAKeyValue><Modulus>" + modulus_ + "</Modulus><Exponent>" + exponent_ + "</Exponent></RSAKeyValue>";
}

std::optional<std::string> RsaKey::Decrypt(std::string_view cipher) const {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
  std::optional<std::string> result;
  size_t size = 0;
  auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
  // The last call in this chain has no output buffer and only asks for the largest plaintext size;
  // the call below decrypts.
  if (ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) == 1 && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) == 1 &&
      EVP_PKEY_decrypt(ctx, nullptr, &size, in, cipher.size()) == 1) {
    std::string out(size, '\0');
    if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &size, in, cipher.size()) == 1) {
      // The second call sets `size` to the real length: 32 bytes of plaintext shrink the larger
      // buffer to 32.
      out.resize(size);
      result = std::move(out);
    }
  }
  EVP_PKEY_CTX_free(ctx);
  return result;
}

}  // namespace server
