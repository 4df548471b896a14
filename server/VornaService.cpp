#include "server/VornaService.h"

#include "server/ContactsApi.h"
#include "server/Database.h"
#include "server/DirectoryApi.h"
#include "server/Envelope.h"
#include "server/HandshakeApi.h"
#include "server/LeaderboardsApi.h"
#include "server/MailApi.h"
#include "server/NewsApi.h"
#include "server/PrivateFiles.h"
#include "server/RsaKey.h"
#include "server/ServiceContext.h"
#include "server/SessionStore.h"
#include "server/UsersApi.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace server {

namespace {

constexpr const char* kJson = "application/json";

FormFields ReadForm(const httplib::Request& req) {
  FormFields form;
  for (const auto& [name, value] : req.params) form.emplace(name, value);
  for (const auto& [name, part] : req.files)
    if (part.filename.empty()) form.emplace(name, part.content);
  return form;
}

}  // namespace

struct VornaService::Impl {
  Impl(const ServiceSettings& settings, std::unique_ptr<Database> database, RsaKey key)
      : db(std::move(database)), rsa(std::move(key)), sessions(*db), context{settings, *db, sessions, rsa},
        handshake(context), users(context), directory(context), contacts(context), leaderboards(context),
        mail(context), news(context) {}

  std::string Dispatch(const std::string& path, const FormFields& form);
  Json Route(const std::string& path, const Request& request);
  void Serve(const std::string& path, const httplib::Request& req, httplib::Response& res);

  std::unique_ptr<Database> db;
  RsaKey rsa;
  SessionStore sessions;
  ServiceContext context;
  HandshakeApi handshake;
  UsersApi users;
  DirectoryApi directory;
  ContactsApi contacts;
  LeaderboardsApi leaderboards;
  MailApi mail;
  NewsApi news;
  httplib::Server http;
  std::thread thread;
  std::atomic<bool> listenEnded{false};
};

std::string VornaService::Impl::Dispatch(const std::string& path, const FormFields& form) {
  if (!form.contains("data")) {
    auto action = form.find("action");
    if (path == "server.php" && action != form.end()) {
      if (action->second == "token") return JsonText(handshake.Token(form));
      if (action->second == "authorize") return JsonText(handshake.Authorize(form));
    }
    return JsonText(Fail("Missing data"));
  }
  auto opened = OpenEnvelope(form, sessions, context.settings);
  if (auto* error = std::get_if<std::string>(&opened)) return JsonText(Fail(*error));
  const Request& request = std::get<Request>(opened);
  Json reply = Route(path, request);
  bool encrypt = context.settings.encryptReplies && !(path == "server.php" && request.action() == "info");
  return SealReply(reply, request.session, encrypt);
}

Json VornaService::Impl::Route(const std::string& path, const Request& request) {
  if (path == "server.php") return handshake.Handle(request);
  if (path == "users.php")
    return DirectoryApi::Handles(request.action()) ? directory.Handle(request) : users.Handle(request);
  if (path == "contacts.php") return contacts.Handle(request);
  if (path == "leaderboards.php") return leaderboards.Handle(request);
  if (path == "mail.php") return mail.Handle(request);
  if (path == "news.php") return news.Handle(request);
  return Fail("Unknown path");
}

void VornaService::Impl::Serve(const std::string& path, const httplib::Request& req, httplib::Response& res) {
  std::string body;
  try {
    body = Dispatch(path, ReadForm(req));
  } catch (const std::exception&) {
    body = JsonText(Fail("Internal error"));
  }
  res.set_content(body, kJson);
}

VornaService::VornaService(ServiceSettings settings) : settings_(std::move(settings)) {}

VornaService::~VornaService() { Stop(); }

int VornaService::Start() {
  if (impl_) return port_;
  error_.clear();
  if (settings_.appId.empty() || settings_.appSecret.empty()) {
    error_ = "missing app id or app secret";
    return 0;
  }
  if (settings_.dataDir.empty()) {
    error_ = "missing data folder";
    return 0;
  }
  if (!settings_.contentDir.empty() && !std::filesystem::is_directory(settings_.contentDir)) {
    error_ = "content folder not found: " + settings_.contentDir.string();
    return 0;
  }
  error_ = MakePrivateDirectory(settings_.dataDir);
  if (!error_.empty()) return 0;
  auto db = Database::Open(settings_.dataDir / "vorna.db", error_);
  if (!db) return 0;
  auto key = RsaKey::LoadOrCreate(settings_.dataDir / "service-key.pem", error_);
  if (!key) return 0;

  auto impl = std::make_unique<Impl>(settings_, std::move(db), std::move(*key));
  httplib::Server& http = impl->http;
  http.set_payload_max_length(settings_.maxBodyBytes);
  for (const char* path : {"server.php", "users.php", "contacts.php", "leaderboards.php", "mail.php", "news.php"}) {
    Impl* self = impl.get();
    std::string name = path;
    http.Post("/" + name, [self, name](const httplib::Request& req, httplib::Response& res) {
      self->Serve(name, req, res);
    });
    http.Get("/" + name, [](const httplib::Request&, httplib::Response& res) {
      res.status = 405;
      res.set_content(JsonText(Fail("Use POST")), kJson);
    });
  }
  if (!settings_.contentDir.empty()) http.set_mount_point("/content/", settings_.contentDir.string());
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(JsonText(Fail("HTTP error " + std::to_string(res.status))), kJson);
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(JsonText(Fail("Internal error")), kJson);
  });

  int port = settings_.port == 0 ? http.bind_to_any_port("127.0.0.1")
                                 : (http.bind_to_port("127.0.0.1", settings_.port) ? settings_.port : -1);
  if (port <= 0) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(settings_.port);
    return 0;
  }
  Impl* self = impl.get();
  impl->thread = std::thread([self] {
    self->http.listen_after_bind();
    self->listenEnded = true;
  });
  // Stop() right after Start() must find the server running, or its stop would be lost.
  while (!http.is_running() && !impl->listenEnded) std::this_thread::yield();
  if (!http.is_running()) {
    impl->thread.join();
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return 0;
  }
  impl_ = std::move(impl);
  port_ = port;
  return port_;
}

void VornaService::Stop() {
  if (!impl_) return;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_.reset();
}

std::string VornaService::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

}  // namespace server
