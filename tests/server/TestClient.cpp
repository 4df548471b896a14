/*
 * Speaks the service's protocol from the client's side, over HTTP on the loopback address. The
 * handshake fetches a token and an RSA public key, sends a fresh AES key and IV encrypted with it,
 * and last asks whether replies come encrypted. A later call encrypts its JSON with AES-256-CBC,
 * posts it as a form beside the token and opens an encrypted reply with the same key. The steps
 * share the token, key and flag members, so they have to run in that order.
 */
#include "TestClient.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace server_test {

TestClient::TestClient(int port, std::string appId, std::string appSecret)
    : appId_(std::move(appId)), appSecret_(std::move(appSecret)) {
  MoveTo(port);
}

// Replaces only the HTTP client. Token, key, IV and flag stay, which lets the session go on at the
// new port; a reference taken earlier from http() is left dangling.
void TestClient::MoveTo(int port) {
  http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
  http_->set_read_timeout(std::chrono::seconds(30));
}

std::string TestClient::Base64(const std::string& bytes) {
  // EVP_EncodeBlock also writes a closing NUL that its return value leaves out, hence the extra
  // byte, which the resize drops again: 32 bytes need 4 * 11 + 1 = 45 and end as 44 characters.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  out.resize(size_t(n));
  return out;
}

std::string TestClient::Unbase64(const std::string& text) {
  std::string out(text.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) throw std::runtime_error("not Base64");
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives n = 3, and taking off the 2 padding
  // characters leaves the single byte "A".
  size_t pad = text.size() >= 2 && text[text.size() - 1] == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
  out.resize(size_t(n) - pad);
  return out;
}

std::string TestClient::Md5Hex(const std::string& text) {
  // An empty password stays empty on the wire instead of becoming the digest of no bytes.
  if (text.empty()) return "";
  unsigned char digest[16];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

Json TestClient::Message(const Json& reply) {
  if (!reply.is_object() || !reply.contains("message") || !reply["message"].is_string()) return nullptr;
  return Json::parse(reply["message"].get<std::string>(), nullptr, false);
}

std::string TestClient::RsaEncrypt(const std::string& plain) const {
  std::string n = Unbase64(modulus_), e = Unbase64(exponent_);
  BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(n.data()), int(n.size()), nullptr);
  BIGNUM* be = BN_bin2bn(reinterpret_cast<const unsigned char*>(e.data()), int(e.size()), nullptr);
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  // The builder keeps only a pointer to each number until OSSL_PARAM_BLD_to_param copies it, so
  // both must live at least that long.
  OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, bn);
  OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, be);
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
  EVP_PKEY_CTX* make = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* key = nullptr;
  EVP_PKEY_fromdata_init(make);
  EVP_PKEY_fromdata(make, &key, EVP_PKEY_PUBLIC_KEY, params);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  EVP_PKEY_encrypt_init(ctx);
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
  EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1());
  EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1());
  size_t size = 0;
  auto* in = reinterpret_cast<const unsigned char*>(plain.data());
  // With no output buffer the call only reports the largest ciphertext size; the second call
  // writes the bytes and sets the true size.
  EVP_PKEY_encrypt(ctx, nullptr, &size, in, plain.size());
  std::string out(size, '\0');
  if (EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &size, in, plain.size()) != 1)
    out.clear();
  out.resize(size);
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(key);
  EVP_PKEY_CTX_free(make);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  BN_free(bn);
  BN_free(be);
  return Base64(out);
}

std::string TestClient::Aes(const std::string& input, bool encrypt) const {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.data()),
                    reinterpret_cast<const unsigned char*>(iv_.data()), encrypt ? 1 : 0);
  // Padding adds 1 to 16 bytes when encrypting, so 16 bytes of input fill 32 of the 48 reserved.
  std::string out(input.size() + 32, '\0');
  int a = 0, b = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  bool ok = EVP_CipherUpdate(ctx, dst, &a, reinterpret_cast<const unsigned char*>(input.data()),
                             int(input.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, dst + a, &b) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return "";
  out.resize(size_t(a + b));
  return out;
}

std::string TestClient::EncryptData(const std::string& plain) const { return Base64(Aes(plain, true)); }

Json TestClient::PostForm(const std::string& path, const httplib::Params& form) {
  auto res = http_->Post(("/" + path).c_str(), form);
  raw_ = res ? res->body : "";
  return Json::parse(raw_, nullptr, false);
}

Json TestClient::RequestToken() {
  Json reply = PostForm("server.php", {{"action", "token"}, {"version", "3.0.15"}});
  if (reply.is_object() && reply.contains("token")) {
    // Authorize sends the token back as received, while Send encodes token_ itself, so the decoded
    // bytes are kept beside the text.
    handshakeToken_ = reply["token"].get<std::string>();
    token_ = Unbase64(handshakeToken_);
    modulus_ = reply.value("modulus", "");
    exponent_ = reply.value("exponent", "");
  }
  return reply;
}

void TestClient::DrawKey() {
  key_.assign(32, '\0');
  iv_.assign(16, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(key_.data()), 32);
  RAND_bytes(reinterpret_cast<unsigned char*>(iv_.data()), 16);
}

Json TestClient::Authorize(const std::string& appId, const std::string& appSecret) {
  DrawKey();
  return PostForm("server.php", {{"action", "authorize"},
                                 {"token", handshakeToken_},
                                 {"app", RsaEncrypt(appId)},
                                 {"secret", RsaEncrypt(appSecret)},
                                 {"key", RsaEncrypt(Base64(key_))},
                                 {"iv", RsaEncrypt(Base64(iv_))}});
}

Json TestClient::Info() {
  Json reply = Call("server.php", "info");
  // The flag is set after the reply was read, so on a new client the "info" reply is taken as it
  // came and opening starts with the next call.
  responseEncrypted_ = reply.is_object() && reply.value("responseEncrypted", false);
  return reply;
}

bool TestClient::Handshake() {
  Json token = RequestToken();
  if (!token.is_object() || token_.empty()) return false;
  Json authorized = Authorize(appId_, appSecret_);
  if (!authorized.is_object() || authorized.value("success", false) != true) return false;
  return Info().is_object();
}

std::string TestClient::SigTime() {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // tm_gmtoff moves the count to local time: one hour east adds 3600 * 10,000,000 ticks. A
  // fraction of 123,456,789 ns adds 1,234,567 ticks.
  int64_t ticks = kTicksAtUnixEpoch + (int64_t(seconds) + local.tm_gmtoff) * kTicksPerSecond +
                  (sinceEpoch % 1'000'000'000) / 100;
  // Two calls within one tick, or a clock set back, still give a later value than before.
  lastSigTime_ = std::max(ticks, lastSigTime_ + 1);
  return std::to_string(lastSigTime_);
}

nlohmann::ordered_json TestClient::Data(const std::string& action, const Fields& fields) {
  // ordered_json keeps the members in the order they are set, where plain Json would sort them by
  // name. A field with the name of an earlier member overwrites its value in place.
  nlohmann::ordered_json data;
  data["app_id"] = appId_;
  data["app_secret"] = appSecret_;
  data["sig_time"] = SigTime();
  data["action"] = action;
  for (const auto& [name, value] : fields) data[name] = value;
  return data;
}

Json TestClient::Call(const std::string& path, const std::string& action, const Fields& fields) {
  return Send(path, Data(action, fields).dump());
}

Json TestClient::Send(const std::string& path, const std::string& data) {
  Json reply = PostForm(path, {{"token", Base64(token_)}, {"data", EncryptData(data)}});
  // A reply without both members passes through unopened, so plain replies still reach the caller
  // while the flag is set.
  if (responseEncrypted_ && reply.is_object() && reply.contains("d") && reply.contains("t")) {
    std::string plain = Aes(Unbase64(reply["d"].get<std::string>()), false);
    reply = Json::parse(plain, nullptr, false);
  }
  return reply;
}

Json TestClient::Create(const std::string& name, const std::string& password, const Fields& more) {
  Fields fields{{"Password", Md5Hex(password)}, {"Username", name}};
  fields.insert(fields.end(), more.begin(), more.end());
  // The defaults are added only when no extra fields are given; a caller that passes some must
  // include the custom data it needs.
  if (more.empty()) {
    fields.push_back({"CustomData", "{}"});
    fields.push_back({"AppCustomData", "{}"});
  }
  return Call("users.php", "create", fields);
}

Json TestClient::Login(const std::string& name, const std::string& password) {
  return Call("users.php", "login", {{"Username", name}, {"Password", Md5Hex(password)}});
}

Json TestClient::Ping() {
  Json reply = Call("server.php", "ping");
  Json record = Message(reply);
  // The GUID is kept as text, not decoded, and Send encodes that text; a failed ping leaves the
  // old token in use.
  if (reply.is_object() && reply.value("success", false) && record.is_object() && record.contains("GUID"))
    token_ = record["GUID"].get<std::string>();
  return reply;
}

}  // namespace server_test
