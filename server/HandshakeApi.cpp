/*
 * Brings a session from creation to a shared AES key, then answers the two requests that arrive
 * through the envelope. Token creates the session and gives out the RSA public key. Authorize
 * needs that token again, together with four RSA-encrypted fields, and hands the AES key to the
 * session store. Handle receives requests that are already opened and picks the answer by action.
 */
#include "server/HandshakeApi.h"

#include "server/Accounts.h"
#include "server/Base64.h"
#include "server/Dates.h"
#include "server/PasswordHash.h"
#include "server/UserRecord.h"

#include <algorithm>

namespace server {

namespace {

// A missing field and one of only whitespace both give an empty text.
std::string Trimmed(const FormFields& form, const std::string& name) {
  auto it = form.find(name);
  if (it == form.end()) return "";
  const std::string& v = it->second;
  size_t begin = v.find_first_not_of(" \t\r\n"), end = v.find_last_not_of(" \t\r\n");
  // Both positions are inclusive: " ab " has begin 1 and end 2, so the length is 2 - 1 + 1 = 2.
  return begin == std::string::npos ? "" : v.substr(begin, end - begin + 1);
}

}  // namespace

Json HandshakeApi::Token(const FormFields&) {
  std::string token = context_.sessions.Create();
  return Json{{"success", true},
              {"token", Base64Encode(token)},
              {"xml", Base64Encode(context_.rsa.PublicKeyXml())},
              {"modulus", context_.rsa.modulus()},
              {"exponent", context_.rsa.exponent()}};
}

Json HandshakeApi::Authorize(const FormFields& form) {
  auto token = Base64Decode(Trimmed(form, "token"));
  if (!token || token->empty() || !context_.sessions.Find(*token)) return Fail("Invalid session");
  // Bad Base64 and a failed decryption both come out as nullopt, so the checks below need one test
  // per field.
  auto open = [&](const char* name) -> std::optional<std::string> {
    auto cipher = Base64Decode(Trimmed(form, name));
    return cipher ? context_.rsa.Decrypt(*cipher) : std::nullopt;
  };
  auto app = open("app"), secret = open("secret");
  if (!app || !secret || !SecretEquals(*app, context_.settings.appId) ||
      !SecretEquals(*secret, context_.settings.appSecret))
    return Fail("Invalid application credentials");
  // The key and IV are Base64 twice over: once around the RSA ciphertext, and once more inside the
  // decrypted text.
  auto keyText = open("key"), ivText = open("iv");
  auto key = keyText ? Base64Decode(*keyText) : std::nullopt;
  auto iv = ivText ? Base64Decode(*ivText) : std::nullopt;
  AesKey aes;
  // The sizes must match exactly, because std::copy below writes into the fixed arrays without
  // checking bounds.
  if (!key || !iv || key->size() != aes.key.size() || iv->size() != aes.iv.size()) return Fail("Invalid key");
  std::copy(key->begin(), key->end(), aes.key.begin());
  std::copy(iv->begin(), iv->end(), aes.iv.begin());
  if (!context_.sessions.Authorize(*token, aes)) return Fail("Session already authorized");
  return Ok();
}

Json HandshakeApi::Handle(const Request& request) {
  std::string action = request.action();
  if (action == "info") return Info();
  if (action == "ping") return Ping(request);
  return Fail("Unknown action");
}

Json HandshakeApi::Info() {
  return Json{{"success", true},
              {"version", kVersion},
              {"time", Now()},
              {"requireUpdate", false},
              {"settings", "{}"},
              {"responseEncrypted", context_.settings.encryptReplies}};
}

Json HandshakeApi::Ping(const Request& request) {
  if (request.session.accountId == 0) return Fail("Not logged in");
  Accounts accounts(context_.db);
  auto account = accounts.ById(request.session.accountId);
  // A session can still name an account that is no longer found; that counts as not logged in.
  if (!account) return Fail("Not logged in");
  accounts.Touch(*account);
  return Ok(JsonText(OwnRecord(*account, accounts.Platforms(account->id), request.session.loginToken)));
}

}  // namespace server
