#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace server {

/// How failed logins are limited. Once a scope has had `freeFailures` failures in a row, every further failure
/// blocks its logins for a delay that starts at `firstDelay` and doubles up to `maxDelay`; a scope whose last
/// failure lies `forgetAfter` back starts afresh. A success clears the account's count, not the address's.
struct LoginLimits {
  int accountFreeFailures = 5;
  /// Higher: one address may carry many players (a shared network).
  int addressFreeFailures = 20;
  std::chrono::milliseconds firstDelay{1000};
  std::chrono::milliseconds maxDelay = std::chrono::minutes(15);
  std::chrono::milliseconds forgetAfter = std::chrono::minutes(15);
};

/// Settings of one `VornaService`. Only the data folder and the application credentials are required.
struct ServiceSettings {
  /// Holds the database "vorna.db", the service key "service-key.pem" and the reset-code outbox "outbox/";
  /// made owner-only when missing.
  std::filesystem::path dataDir;
  /// "postgresql://USER@HOST:PORT/DB": the service keeps its data there instead of in "vorna.db", and any number of
  /// instances may share it (each with the same service key). Its password comes from the PostgreSQL password file
  /// or PGPASSWORD.
  std::string database;
  /// The credentials every client must present, in the handshake and inside every envelope.
  std::string appId;
  std::string appSecret;
  /// Served as the static content host under "/content/" when not empty.
  std::filesystem::path contentDir;
  /// Port to listen on at 127.0.0.1; 0 picks a free one.
  int port = 0;
  /// Announced in "info": replies to envelopes then travel AES-encrypted as {"d", "t"}.
  bool encryptReplies = true;
  /// Larger request bodies are refused before they are read.
  size_t maxBodyBytes = 1 << 20;
  /// Request threads: the most connections served at once (a kept connection holds its thread while open).
  size_t workerThreads = 128;
  /// PBKDF2 rounds for newly stored password hashes.
  int passwordIterations = 100000;
  /// The PEM public key that signs the game services' server codes (see `PlatformProof`). "login_platform" and
  /// "link_platform" are taken only with a server code it verifies; without a key they are refused.
  std::filesystem::path platformKeyFile;
  LoginLimits loginLimits;
  /// A user seen within this many seconds counts as online for the directory search.
  int onlineSeconds = 120;
};

}  // namespace server
