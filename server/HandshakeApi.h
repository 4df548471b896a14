#pragma once

#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

namespace server {

/// "server.php": the handshake and the ping.
///  - "token" (plain form): starts a session; replies "token" (Base64 of the session token), the public key as
///    "xml" (Base64 of the XML key) and as "modulus" and "exponent".
///  - "authorize" (plain form): "app", "secret", "key", "iv" under RSA; installs the client's AES key and IV once.
///  - "info" (envelope): the service version, time, settings and whether replies are encrypted. Always plain,
///    since the client opens encrypted replies only once it has this answer.
///  - "ping" (envelope): the logged-in account's own record, with its "GUID"; refused without a login.
class HandshakeApi {
 public:
  static constexpr const char* kVersion = "3.0.15";

  explicit HandshakeApi(ServiceContext& context) : context_(context) {}

  Json Token(const FormFields& form);
  Json Authorize(const FormFields& form);
  Json Handle(const Request& request);

 private:
  Json Info();
  Json Ping(const Request& request);

  ServiceContext& context_;
};

}  // namespace server
