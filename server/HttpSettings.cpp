/*
 * Applies the service's limits and threading to an httplib server, and binds it with a longer
 * listen queue.
 */
#include "server/HttpSettings.h"

#include <httplib.h>
#include <sys/socket.h>

#include <memory>

namespace server {

void HttpSettings::Apply(httplib::Server& http, const ServiceSettings& settings) {
  http.set_payload_max_length(settings.maxBodyBytes);
  http.set_tcp_nodelay(true);
  http.set_keep_alive_max_count(kKeepAliveRequests);
  size_t workers = settings.workerThreads;
  // The worker count is copied into the lambda, because the server calls it after Apply has
  // returned and then owns the pool.
  http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

int HttpSettings::Bind(httplib::Server& http, const std::string& host, int port) {
  // The library listens with a backlog of 5; listening again on the bound socket raises it.
  auto socket = std::make_shared<int>(-1);
  // This callback replaces the library's default one, so the defaults are applied here by hand.
  http.set_socket_options([socket](int fd) {
    httplib::default_socket_options(fd);
    *socket = fd;
  });
  int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
  if (bound > 0 && *socket >= 0 && ::listen(*socket, kListenBacklog) != 0) return -1;
  return bound;
}

}  // namespace server
