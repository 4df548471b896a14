#pragma once

#include "server/Database.h"
#include "server/PlatformProof.h"
#include "server/RsaKey.h"
#include "server/ServiceSettings.h"
#include "server/SessionStore.h"

namespace server {

/// What the request handlers share; owned by `VornaService`.
struct ServiceContext {
  const ServiceSettings& settings;
  Database& db;
  SessionStore& sessions;
  const RsaKey& rsa;
  /// Null when the service was given no platform key.
  const PlatformProof* platformProof;
};

}  // namespace server
