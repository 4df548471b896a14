#pragma once

#include "server/Database.h"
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
};

}  // namespace server
