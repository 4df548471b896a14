/*
 * Turns a client's encrypted form fields into a Request tied to its session, and turns the JSON
 * answer into the text sent back. Opening is a chain of checks that stops at the first failure
 * with an error text. The session must be found and authorized before its AES key is used on the
 * data, and the decrypted text must be a JSON object before its fields are read. Sealing uses the
 * key of the session it is given.
 */
#include "server/Envelope.h"

#include "server/AesCbc.h"
#include "server/Base64.h"
#include "server/Dates.h"
#include "server/JsonRead.h"
#include "server/PasswordHash.h"

namespace server {

namespace {

// Text is taken as it is, without quotes, and null becomes empty. Other values keep their JSON
// text, so the number 5 arrives as "5".
std::string FieldText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return JsonText(value);
}

}  // namespace

std::variant<Request, std::string> OpenEnvelope(const FormFields& form, SessionStore& sessions,
                                                const ServiceSettings& settings) {
  auto token = form.find("token");
  if (token == form.end() || token->second.empty()) return std::string("Missing session token");
  auto tokenText = Base64Decode(token->second);
  if (!tokenText) return std::string("Invalid session token");
  auto session = sessions.Find(*tokenText);
  if (!session) return std::string("Invalid session");
  if (!session->authorized) return std::string("Session not authorized");

  auto data = form.find("data");
  if (data == form.end() || data->second.empty()) return std::string("Missing data");
  auto cipher = Base64Decode(data->second);
  auto plain = cipher ? AesDecrypt(session->aes, *cipher) : std::nullopt;
  if (!plain) return std::string("Invalid data");
  // ParseJson refuses the same depth, but only with a discarded value; checking here gives the
  // client a message of its own.
  if (!NestsWithin(*plain, kMaxJsonDepth)) return std::string("Invalid data: nested too deeply");
  Json object = ParseJson(*plain);
  if (!object.is_object()) return std::string("Invalid data");

  Request request{*tokenText, *session, {}, ""};
  for (const auto& [name, value] : object.items()) request.fields[name] = FieldText(value);
  if (!SecretEquals(request.Field("app_id"), settings.appId) ||
      !SecretEquals(request.Field("app_secret"), settings.appSecret))
    return std::string("Invalid application credentials");
  // A captured envelope sent again (an old "update" after a newer one) must not undo what came after it.
  auto sigTime = request.IntField("sig_time");
  if (!sigTime) return std::string("Missing sig_time");
  // Taken last, so an envelope refused for its credentials does not use up a sig_time.
  if (!sessions.TakeSigTime(*session, *sigTime))
    return std::string("Stale request: sig_time is not later than the last one");
  return request;
}

std::string SealReply(const Json& reply, const Session& session, bool encrypt) {
  std::string text = JsonText(reply);
  if (!encrypt) return text;
  // Written by hand: Base64 and the date need no escaping, and this is the text the JSON writer makes of
  // {"d": ..., "t": ...}.
  std::string sealed = Base64Encode(AesEncrypt(session.aes, text)), now = Now();
  std::string out;
  // The fixed text is 6 + 7 + 2 = 15 characters, so 16 is enough to append without growing again.
  out.reserve(sealed.size() + now.size() + 16);
  out.append(R"({"d":")").append(sealed).append(R"(","t":")").append(now).append(R"("})");
  return out;
}

}  // namespace server
