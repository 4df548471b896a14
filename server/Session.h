#pragma once

#include "server/AesCbc.h"

#include <cstdint>
#include <string>

namespace server {

/// What the service knows about one client run: the handshake token it handed out, the AES key and IV the client
/// sent under RSA ("authorize"), and the account that logged in on it. A copy taken at the start of a request;
/// changes go through `SessionStore`.
struct Session {
  /// The session's row in the store.
  int64_t id = 0;
  std::string handshakeToken;
  bool authorized = false;
  AesKey aes;
  /// The logged-in account, 0 when none.
  int64_t accountId = 0;
  /// The session token issued at the last login (the account record's "GUID"): an envelope may carry it in
  /// place of the handshake token, and both keep naming this session.
  std::string loginToken;
  /// The last "sig_time" written down for the session when it was read; 0 when none.
  int64_t storedSigTime = 0;
};

}  // namespace server
