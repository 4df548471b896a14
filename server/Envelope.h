#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceSettings.h"
#include "server/SessionStore.h"

#include <string>
#include <variant>

namespace server {

/// Opens a request envelope: "token" (Base64 of the session token) names the session, "data" (Base64 of the
/// AES ciphertext of a JSON object of text fields) carries the request, whose "app_id" and "app_secret" must be
/// the application's and whose "sig_time" must be later than the last one the session took (a replayed or
/// reordered envelope is refused). Gives the opened request, or the error text to reply with.
std::variant<Request, std::string> OpenEnvelope(const FormFields& form, SessionStore& sessions,
                                                const ServiceSettings& settings);

/// The reply text for an opened request: with encrypted replies on, {"d": Base64 of the AES ciphertext of the
/// reply text, "t": server time}; otherwise the reply text itself.
std::string SealReply(const Json& reply, const Session& session, bool encrypt);

}  // namespace server
