#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server_test {

using Json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

/// A small client of the service written from the protocol alone (it shares no code with the service): the
/// three-step handshake, encrypted request envelopes and the opening of encrypted replies.
class TestClient {
 public:
  TestClient(int port, std::string appId, std::string appSecret);

  /// "token": keeps the session token and the public key. Returns the reply.
  Json RequestToken();
  /// "authorize" with the given credentials; draws a fresh AES key and IV first.
  Json Authorize(const std::string& appId, const std::string& appSecret);
  /// Draws a fresh AES key and IV, as "authorize" does, for a peer that takes envelopes without a handshake.
  void DrawKey();
  /// "info", opened plain; remembers whether replies come encrypted.
  Json Info();
  /// The whole handshake with this client's credentials; false when a step failed.
  bool Handshake();

  /// An envelope with "action" and `fields` (after "app_id", "app_secret", "sig_time") posted to `path`;
  /// the reply opened and parsed (a null value when it is not JSON).
  Json Call(const std::string& path, const std::string& action, const Fields& fields = {});
  /// The envelope's members as `Call` sends them, for tests that change them before sending.
  nlohmann::ordered_json Data(const std::string& action, const Fields& fields = {});
  /// Posts the JSON text `data` as the envelope's "data" to `path`; the reply opened and parsed.
  Json Send(const std::string& path, const std::string& data);
  /// "sig_time" as the client writes it: 100-nanosecond ticks since 0001-01-01 of the local clock, later at
  /// every call.
  std::string SigTime();
  /// The reply text of the last call, as received.
  const std::string& raw() const { return raw_; }

  /// A plain form POST; the reply parsed as JSON (null when it is not JSON).
  Json PostForm(const std::string& path, const httplib::Params& form);
  httplib::Client& http() { return *http_; }
  /// Talks to the service on `port` from now on, in the same session: another instance on the same database.
  void MoveTo(int port);

  /// The token text the envelopes carry; a ping's "GUID" replaces it as the real client does.
  const std::string& token() const { return token_; }
  void SetToken(std::string token) { token_ = std::move(token); }
  void SetAppSecret(std::string secret) { appSecret_ = std::move(secret); }
  /// Encrypts as the envelope does, with this client's key: for tests that build envelopes by hand.
  std::string EncryptData(const std::string& plain) const;

  const std::string& modulus() const { return modulus_; }
  const std::string& exponent() const { return exponent_; }
  bool responseEncrypted() const { return responseEncrypted_; }

  // Helpers over `Call` for the account actions, with the password sent as its MD5 digest.
  Json Create(const std::string& name, const std::string& password, const Fields& more = {});
  Json Login(const std::string& name, const std::string& password);
  /// Pings and, on success, takes the record's "GUID" as the token, as the client does after a login.
  Json Ping();

  static std::string Md5Hex(const std::string& text);
  static std::string Base64(const std::string& bytes);
  static std::string Unbase64(const std::string& text);
  /// The JSON held as text in the reply's "message".
  static Json Message(const Json& reply);

 private:
  std::string RsaEncrypt(const std::string& plain) const;
  std::string Aes(const std::string& input, bool encrypt) const;

  std::unique_ptr<httplib::Client> http_;
  std::string appId_, appSecret_;
  std::string handshakeToken_;  // as received: Base64
  std::string token_;
  std::string modulus_, exponent_;
  std::string key_, iv_;
  bool responseEncrypted_ = false;
  std::string raw_;
  int64_t lastSigTime_ = 0;
};

/// True when `text` has the shape of `pattern`, where "9" stands for any digit and every other character for
/// itself, e.g. "9999-99-99 99:99:99" for a date.
inline bool HasShape(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
  return true;
}

inline constexpr const char* kDateShape = "9999-99-99 99:99:99";

}  // namespace server_test
