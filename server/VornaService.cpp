/*
 * Runs the HTTP service. Start checks the settings, opens the storage and keys, builds Impl with
 * its API objects, registers the paths and starts the listening thread. A POST then passes through
 * ReadForm and Serve to Dispatch, which opens the envelope into a Request, lets Route hand it to
 * the API for its path and seals the reply. Requests share the one Impl, so it has to outlive
 * them; Stop sees to that by joining the thread before dropping it.
 */
#include "server/VornaService.h"

#include "server/ContactsApi.h"
#include "server/Database.h"
#include "server/DirectoryApi.h"
#include "server/Envelope.h"
#include "server/HandshakeApi.h"
#include "server/HttpSettings.h"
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

// The form fields of a POST body, read here rather than by the HTTP library, whose own reading refuses URL-encoded
// bodies far below the service's body limit. The library still stops a body over that limit (413). The first of
// two fields of one name counts; file parts are no fields. False when the body could not be read.
bool ReadForm(const httplib::Request& req, const httplib::ContentReader& reader, FormFields& form) {
  if (req.is_multipart_form_data()) {
    std::string name, value;
    bool isField = false;
    // A part's data arrives in pieces without an end mark, so a field is stored when the next part
    // begins, and the last one by the call after the reading.
    auto flush = [&] {
      if (isField) form.emplace(name, value);
      isField = false;
    };
    bool read = reader(
        [&](const httplib::MultipartFormData& part) {
          flush();
          name = part.name;
          value.clear();
          isField = part.filename.empty();
          return true;
        },
        [&](const char* data, size_t size) {
          if (isField) value.append(data, size);
          return true;
        });
    flush();
    return read;
  }
  std::string body;
  if (!reader([&](const char* data, size_t size) {
        body.append(data, size);
        return true;
      }))
    return false;
  // Another content type is no reading error: the form stays empty and Dispatch replies "Missing
  // data". Comparing only the start lets parameters such as "; charset=utf-8" follow.
  if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) return true;
  httplib::Params params;
  // This function is in the library's internal namespace, so check it when the library is updated.
  httplib::detail::parse_query_text(body, params);
  for (const auto& [name, value] : params) form.emplace(name, value);
  return true;
}

// The service listens on loopback only, so a peer is a process of this machine: a reverse proxy in front of the
// service names the client in the last entry of X-Forwarded-For (entries before it are the client's own claims).
std::string ClientAddress(const httplib::Request& req) {
  std::string forwarded = req.get_header_value("X-Forwarded-For");
  size_t comma = forwarded.rfind(',');
  std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
  // For "a, b" the result is "b", without its blanks. When the header is missing or its last entry
  // is blank, the peer's own address is used.
  size_t begin = last.find_first_not_of(" \t"), end = last.find_last_not_of(" \t");
  return begin == std::string::npos ? req.remote_addr : last.substr(begin, end - begin + 1);
}

}  // namespace

struct VornaService::Impl {
  Impl(const ServiceSettings& settings, std::unique_ptr<Database> database, RsaKey key,
       std::optional<PlatformProof> proof)
      : db(std::move(database)), rsa(std::move(key)), platformProof(std::move(proof)), sessions(*db),
        context{settings, *db, sessions, rsa, platformProof ? &*platformProof : nullptr}, handshake(context),
        users(context), directory(context), contacts(context), leaderboards(context), mail(context), news(context) {}

  std::string Dispatch(const std::string& path, const FormFields& form, const std::string& clientAddress);
  Json Route(const std::string& path, const Request& request);
  void Serve(const std::string& path, const FormFields& form, const httplib::Request& req, httplib::Response& res);

  // Members are built in this order, whatever the constructor's list says: the sessions need the
  // database, the context refers to the members above it, and the APIs take the context. Keep the
  // order, and do not move an Impl, since the context points into it.
  std::unique_ptr<Database> db;
  RsaKey rsa;
  std::optional<PlatformProof> platformProof;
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

std::string VornaService::Impl::Dispatch(const std::string& path, const FormFields& form,
                                         const std::string& clientAddress) {
  // Only "token" and "authorize" on server.php may come without an envelope. They read the bare
  // form and are answered in plain JSON, as no session has been opened to seal with.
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
  Request& request = std::get<Request>(opened);
  request.clientAddress = clientAddress;
  Json reply = Route(path, request);
  // The "info" reply of server.php is left unencrypted even when the settings ask for encryption.
  bool encrypt = context.settings.encryptReplies && !(path == "server.php" && request.action() == "info");
  return SealReply(reply, request.session, encrypt);
}

Json VornaService::Impl::Route(const std::string& path, const Request& request) {
  if (path == "server.php") return handshake.Handle(request);
  // Two APIs share this path: DirectoryApi claims its own actions first, and the rest, unknown
  // ones included, go to UsersApi.
  if (path == "users.php")
    return DirectoryApi::Handles(request.action()) ? directory.Handle(request) : users.Handle(request);
  if (path == "contacts.php") return contacts.Handle(request);
  if (path == "leaderboards.php") return leaderboards.Handle(request);
  if (path == "mail.php") return mail.Handle(request);
  if (path == "news.php") return news.Handle(request);
  if (path == "extra/login_wordpress.php") return users.SiteLogin(request);
  return Fail("Unknown path");
}

void VornaService::Impl::Serve(const std::string& path, const FormFields& form, const httplib::Request& req,
                               httplib::Response& res) {
  std::string body;
  // The exception's own text is not passed to the client, and the HTTP status stays as it is.
  // Anything not derived from std::exception goes on to the handler set in Start, which answers
  // 500.
  try {
    body = Dispatch(path, form, ClientAddress(req));
  } catch (const std::exception&) {
    body = JsonText(Fail("Internal error"));
  }
  res.set_content(body, kJson);
}

VornaService::VornaService(ServiceSettings settings) : settings_(std::move(settings)) {}

VornaService::~VornaService() { Stop(); }

// Returns the port, or 0 with the reason in error_; when already running it just returns the port.
// impl_ is set only once the server runs, so a failed start can be repeated.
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
  auto db = Database::OpenStorage(settings_.database, settings_.dataDir, error_);
  if (!db) return 0;
  auto key = RsaKey::LoadOrCreate(settings_.dataDir / "service-key.pem", error_);
  if (!key) return 0;
  std::optional<PlatformProof> proof;
  // The platform key is optional: without a file ProvePlatform refuses every request, but a file
  // that is named and cannot be loaded stops the start.
  if (!settings_.platformKeyFile.empty() && !(proof = PlatformProof::Load(settings_.platformKeyFile, error_)))
    return 0;

  auto impl = std::make_unique<Impl>(settings_, std::move(db), std::move(*key), std::move(proof));
  httplib::Server& http = impl->http;
  HttpSettings::Apply(http, settings_);
  for (const char* path : {"server.php", "users.php", "contacts.php", "leaderboards.php", "mail.php", "news.php",
                           "extra/login_wordpress.php"}) {
    // The pointer stays valid when the unique_ptr is later moved into impl_, because the Impl
    // itself does not move.
    Impl* self = impl.get();
    std::string name = path;
    http.Post("/" + name, [self, name](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
      FormFields form;
      if (ReadForm(req, reader, form)) self->Serve(name, form, req, res);
    });
    http.Get("/" + name, [](const httplib::Request&, httplib::Response& res) {
      res.status = 405;
      res.set_content(JsonText(Fail("Use POST")), kJson);
    });
  }
  if (!settings_.contentDir.empty()) http.set_mount_point("/content/", settings_.contentDir.string());
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library also calls this for the 405 reply above, whose own text must be kept.
    if (res.body.empty()) res.set_content(JsonText(Fail("HTTP error " + std::to_string(res.status))), kJson);
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(JsonText(Fail("Internal error")), kJson);
  });

  // Bound here and not in the thread, so that a failure can still be returned to the caller.
  int port = HttpSettings::Bind(http, "127.0.0.1", settings_.port);
  if (port <= 0) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(settings_.port);
    return 0;
  }
  // The thread sets listenEnded when listening is over, so the wait below also ends if listening
  // fails at once.
  Impl* self = impl.get();
  impl->thread = std::thread([self] {
    self->http.listen_after_bind();
    self->listenEnded = true;
  });
  // Stop() right after Start() must find the server running, or its stop would be lost.
  while (!http.is_running() && !impl->listenEnded) std::this_thread::yield();
  if (!http.is_running()) {
    // Joined before `impl` goes out of scope, since destroying a joinable std::thread terminates
    // the program.
    impl->thread.join();
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return 0;
  }
  impl_ = std::move(impl);
  port_ = port;
  return port_;
}

// Stopping the server lets listen_after_bind return, so the join can finish, and only then is the
// Impl destroyed. A second call does nothing. Do not call it from a request handler, as the join
// would wait for that very handler.
void VornaService::Stop() {
  if (!impl_) return;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_.reset();
}

std::string VornaService::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

}  // namespace server
