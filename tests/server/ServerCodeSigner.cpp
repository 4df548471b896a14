/*
 * Makes signed server codes for the tests. The constructor creates the key pair and writes out the
 * public half, which has to be on disk before a service is told to read it. Code fills in a
 * payload and passes it to CodeOf, which encodes it, signs the encoded text and joins the two; a
 * caller who wants an unusual payload can go to CodeOf directly.
 */
#include "ServerCodeSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <fstream>

namespace server_test {

ServerCodeSigner::ServerCodeSigner(const std::filesystem::path& publicKeyFile) {
  key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, key_);
  char* data = nullptr;
  // `data` points into the memory of the BIO, so the text is copied into a string before BIO_free.
  long size = BIO_get_mem_data(bio, &data);
  std::filesystem::create_directories(publicKeyFile.parent_path());
  std::ofstream(publicKeyFile, std::ios::binary) << std::string(data, size_t(size));
  BIO_free(bio);
}

ServerCodeSigner::~ServerCodeSigner() { EVP_PKEY_free(key_); }

std::string ServerCodeSigner::Base64Url(const std::string& bytes) {
  // Room for four characters per three bytes begun, plus the NUL that EVP_EncodeBlock adds. A
  // 64-byte signature needs 4 * 22 + 1 = 89; n is then 88, and dropping the two "=" leaves 86
  // characters.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  out.resize(size_t(n));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out;
}

std::string ServerCodeSigner::CodeOf(const std::string& json) const {
  std::string payload = Base64Url(json);
  std::string signature(64, '\0');
  size_t size = signature.size();
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so no digest is named and the message is signed in a single
  // call. What is signed is the encoded payload, not the JSON.
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
  EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                 reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
  EVP_MD_CTX_free(ctx);
  return "4/" + payload + "." + Base64Url(signature.substr(0, size));
}

std::string ServerCodeSigner::Code(const std::string& player, std::chrono::seconds age) const {
  unsigned char nonce[16];
  RAND_bytes(nonce, sizeof nonce);
  std::string hex;
  // Two hex digits per byte, high half first: 0xa7 becomes "a7". The random nonce makes two codes
  // differ even for the same player in the same second.
  for (unsigned char c : nonce) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  // The age is subtracted from the present, so a negative one gives a code issued in the future.
  auto issued = std::chrono::duration_cast<std::chrono::seconds>(
      (std::chrono::system_clock::now() - age).time_since_epoch()).count();
  return CodeOf("{\"player\": \"" + player + "\", \"issued\": " + std::to_string(issued) + ", \"nonce\": \"" + hex +
                "\"}");
}

}  // namespace server_test
