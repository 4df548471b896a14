#pragma once

#include "server/Session.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace server {

using FormFields = std::map<std::string, std::string>;

/// One opened envelope: the session it came on and the text fields of its encrypted "data".
struct Request {
  /// The token text the envelope carried (the handshake token or a login token of the session).
  std::string token;
  Session session;
  FormFields fields;
  /// Where the request came from: the peer's address, or the address a proxy on this machine forwarded it for.
  std::string clientAddress;

  bool Has(const std::string& name) const { return fields.contains(name); }
  std::string Field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? "" : it->second;
  }
  /// The field as a decimal 64-bit integer; none when missing or not a whole number.
  std::optional<int64_t> IntField(const std::string& name) const;
  std::string action() const { return Field("action"); }
};

}  // namespace server
