#pragma once

#include "server/Database.h"

#include <string>

namespace server {

/// The game-services server codes already taken as proof of a platform login, kept until they expire: a code
/// proves one login.
class ServerCodes {
 public:
  explicit ServerCodes(Database& db) : db_(db) {}

  /// Records the code's nonce; false when it was taken before. `expires` is when the code stops counting anyway.
  bool Take(const std::string& nonce, const std::string& expires);

 private:
  Database& db_;
};

}  // namespace server
