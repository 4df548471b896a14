#pragma once

#include "server/ServiceSettings.h"

#include <memory>
#include <string>

namespace server {

/// The online service and content host in one HTTP server on 127.0.0.1, run on threads of its own.
///
/// URL layout under `url()`:
///  - "server.php", "users.php", "contacts.php", "leaderboards.php", "mail.php", "news.php" and the web site's
///    login "extra/login_wordpress.php": the service's form POSTs; every reply is a JSON object or array (errors
///    as {"success": false, "message": ...}).
///  - "content/<path>": the files of `ServiceSettings::contentDir`, when one is set (GET).
///
/// The data folder holds the database, the service's RSA key (made on first start) and the reset outbox.
/// Sessions live in the database, so a restart keeps them.
class VornaService {
 public:
  explicit VornaService(ServiceSettings settings);
  VornaService(const VornaService&) = delete;
  VornaService& operator=(const VornaService&) = delete;
  /// Stops the server and joins its threads.
  ~VornaService();

  /// Opens the data folder and starts listening. Returns the bound port, or 0 with `error()` set.
  int Start();
  /// Stops listening and joins the server's threads; safe to call twice.
  void Stop();

  /// "http://127.0.0.1:<port>/" once started; the root of the service's paths.
  std::string url() const;
  /// `url()` + "content/": the root of the content host.
  std::string contentUrl() const { return url() + "content/"; }
  int port() const { return port_; }
  const std::string& error() const { return error_; }

 private:
  struct Impl;

  ServiceSettings settings_;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::string error_;
};

}  // namespace server
