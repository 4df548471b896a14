#pragma once

#include "server/ServiceSettings.h"

#include <string>

namespace httplib {
class Server;
}

namespace server {

/// The HTTP server's side of keeping up: answers without waiting to gather packets (TCP_NODELAY), kept connections
/// that serve many requests, a worker per connection that may be open at once (the library keeps a worker for each
/// kept connection), and a listen backlog that does not drop connection attempts in a burst. A server measured
/// beside the service takes the same settings.
class HttpSettings {
 public:
  static constexpr int kListenBacklog = 1024;
  static constexpr size_t kKeepAliveRequests = 1000;

  /// Before the routes and the bind.
  static void Apply(httplib::Server& http, const ServiceSettings& settings);
  /// Binds `host`:`port` (0: a free port) with the service's backlog; the bound port, or -1.
  static int Bind(httplib::Server& http, const std::string& host, int port);
};

}  // namespace server
