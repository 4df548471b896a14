#pragma once

#include "server/ServiceSettings.h"

namespace httplib {
class Server;
}

namespace server {

/// Sets up an HTTP server as the service runs its own, before it binds; a server measured beside the service
/// takes the same settings.
void ApplyHttpSettings(httplib::Server& http, const ServiceSettings& settings);

}  // namespace server
