/*
 * Sets up the client's session with the service and sends its requests one at a time. On the first
 * frame the manager runs a chain in which each reply starts the next request: a token and public
 * key come in, the encrypted credentials and AES key go out, and the server info is fetched. Its
 * arrival, or its failure, marks the client initialised. Requests pass through Post into
 * DownloadUrl, a routine that waits for the shared pipe, sends, decrypts the reply and calls back.
 * The instance, platform and encryption state are static, while the progress of the handshake
 * lives in `run_`.
 */
#include "online/VornaManager.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/social/Social.h"
#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/UrlResolver.h"
#include "online/VornaPlatform.h"

ENGINE_REGISTER_COMPONENT(online::VornaManager);

namespace online {
namespace {

struct ClientStatics {
    engine::Handle<VornaManager> instance;
    std::shared_ptr<VornaPlatform> platform;
    int resetHook = 0;
};

ClientStatics& statics() {
    static ClientStatics s;
    // The reset leaves `resetHook` set, so the hook is not added a second time once Add has
    // returned a non-zero id.
    if (s.resetHook == 0) {
        // A runtime reset (between tests) forgets the manager and the platform, as a new run would.
        s.resetHook = engine::FrameHooks::Add(engine::FrameHooks::Point::Reset, [] {
            statics().instance = nullptr;
            statics().platform.reset();
        });
    }
    return s;
}

std::string trimmed(std::string s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    return s.substr(start);
}

// The text of a member, trimmed; "" when missing, none or empty.
std::string memberText(const JsonTable& table, std::string_view key) {
    auto v = table.Find(key);
    return v && !v->isNull() ? trimmed(v->ToText()) : "";
}

// The service's refusal of a session it does not know.
bool IsUnknownSession(const std::string& text) {
    auto reply = MiniJSON::jsonDecode(text).table();
    if (!reply) return false;
    auto success = reply->Find("success");
    // ParseBool gives an optional, and an empty one does not equal false, so an unreadable
    // "success" is not taken for a refusal.
    return success && ParseBool(success->ToText()) == false && memberText(*reply, "message") == "Invalid session";
}

void appendSlash(std::string& root) {
    if (root.empty() || root.back() != '/') root += '/';
}

// Aborts the request of a routine that ends before its reply: a reply that comes later is ignored.
struct InFlight {
    std::shared_ptr<engine::WebRequest> request;
    ~InFlight() {
        // Runs on normal completion and also when the routine is destroyed while suspended.
        if (request && !request->isDone()) request->Abort();
    }
};

}  // namespace

void VornaManager::DeclareMethods(engine::MethodTable<VornaManager>& methods) {
    // The timer finds its target by this name, so it must match the text given to CallRepeating
    // and CancelCalls.
    methods.Add("AutoPing", &VornaManager::AutoPing);
}

VornaManager* VornaManager::instance() { return statics().instance.get(); }

bool VornaManager::isInitialized() {
    auto* manager = instance();
    return manager && manager->run_.serverInfo.has_value();
}

VornaPlatform* VornaManager::platform() { return statics().platform.get(); }

UserPtr VornaManager::localUser() {
    auto* p = platform();
    return p ? p->localAccount() : nullptr;
}

std::string VornaManager::sessionToken() { return encryption().Token(); }

VornaEncryption& VornaManager::encryption() {
    // Created on first use and shared by successive managers; the runtime reset above does not
    // touch it.
    static VornaEncryption shared;
    return shared;
}

bool VornaManager::isAuthenticated() const {
    auto user = localUser();
    return user && user->authenticated();
}

VornaForm VornaManager::CreateForm() const {
    // The service refuses an envelope whose "sig_time" is not later than the last one it took on the session, so
    // two forms made within one tick, or after the local clock was set back (a summer-time change), still count up.
    static std::int64_t lastTicks = 0;
    DateTime now = DateTime::Now();
    // With `lastTicks` at 1000 and a clock reading 990, the form gets 1001; a reading of 1500 is
    // used as it is.
    now.ticks = std::max(now.ticks, lastTicks + 1);
    lastTicks = now.ticks;
    return VornaForm(appId, appSecret, now);
}

std::string VornaManager::GetUrl(std::string_view relativeUrl) const {
    return ResolveUrl(useStage ? urlRootStage : urlRootProduction, relativeUrl);
}

void VornaManager::SetLocalUser(UserPtr user) {
    if (auto* p = platform()) p->SetLocalUser(std::move(user));
}

void VornaManager::OnCreate() {
    auto& s = statics();
    if (s.instance && s.instance.get() != this) {
        // OnEnable, OnDisable and OnFirstFrame test this flag, so a duplicate starts neither pings
        // nor a handshake.
        run_.duplicate = true;
        engine::Object::Destroy(this);
        return;
    }
    if (dontDestroyOnLoad) engine::Object::KeepAcrossScenes(sceneObject());
    s.instance = this;
    run_.pipe->downloading = false;
    run_.pipe->cancelling = false;
    // Must be read before SetActive below, or the manager would record its own platform as the
    // default.
    run_.defaultSocialPlatform = engine::Social::ActivePlatform();
    // A manager created after the first was destroyed passes the test above and replaces the
    // platform that was kept.
    s.platform = std::make_shared<VornaPlatform>();
    if (setAsDefaultSocialPlatform) engine::Social::SetActive(s.platform);
}

void VornaManager::OnEnable() {
    if (run_.duplicate) return;
    // The first ping is due at once, but Ping returns without doing anything until the handshake
    // has finished.
    if (pingIntervalSeconds > 0) CallRepeating("AutoPing", 0.0f, pingIntervalSeconds);
}

void VornaManager::OnDisable() {
    if (run_.duplicate) return;
    if (pingIntervalSeconds > 0) CancelCalls("AutoPing");
}

void VornaManager::OnFirstFrame() {
    if (run_.duplicate) return;
    // Both roots are completed before InitializeServer makes the first URL; a root that already
    // ends in a slash is unchanged.
    appendSlash(urlRootProduction);
    appendSlash(urlRootStage);
    InitializeServer();
}

void VornaManager::InitializeServer() {
    // Returns before `connecting` is set, so Reconnect can still start a handshake once the
    // settings are filled in.
    if (appId.empty() || appSecret.empty()) {
        engine::Log::Error("Vorna initialization failed: missing App Id or Secret Key");
        return;
    }
    run_.connecting = true;
    // Counted before the request is queued, because Post stamps each request with the current
    // number.
    ++run_.handshakes;
    engine::Log::Info("Connecting to Vorna server...");
    engine::WebForm form;
    form.AddField("action", "token");
    form.AddField("version", std::string(VORNA_VERSION));
    CallWebservice(GetUrl("server.php"), std::move(form),
                   [this](const std::string& text, const std::string& error) { OnTokenReply(text, error); });
}

void VornaManager::OnTokenReply(const std::string& text, const std::string& error) {
    std::string token, xml, modulus, exponent;
    if (error.empty() && !text.empty()) {
        if (auto reply = MiniJSON::jsonDecode(text).table()) {
            token = memberText(*reply, "token");
            xml = memberText(*reply, "xml");
            modulus = memberText(*reply, "modulus");
            exponent = memberText(*reply, "exponent");
        }
    }
    // The key may come as XML or as modulus and exponent together; a modulus alone fails. When
    // both kinds are present, the XML is used.
    if (token.empty() || (xml.empty() && (modulus.empty() || exponent.empty()))) {
        engine::Log::Error("Failed connection to Vorna server" + (error.empty() ? "" : ": " + error));
        run_.connecting = false;
        return;
    }
    if (!xml.empty())
        encryption().LoadRSA(token, xml);
    else
        encryption().LoadRSA(token, modulus, exponent);
    // Kept apart because a ping may later replace the token in the encryption state, and the log
    // must go on hiding this one.
    run_.handshakeToken = token;

    auto& enc = encryption();
    engine::WebForm form;
    form.AddField("action", "authorize");
    form.AddField("token", token);
    // EncryptRSA uses the key LoadRSA has just installed, so these fields cannot be filled before
    // it. The AES key and IV travel as their Base64 text.
    form.AddField("app", enc.EncryptRSA(appId));
    form.AddField("secret", enc.EncryptRSA(appSecret));
    form.AddField("key", enc.EncryptRSA(enc.Key()));
    form.AddField("iv", enc.EncryptRSA(enc.IV()));
    CallWebservice(GetUrl("server.php"), std::move(form),
                   [this](const std::string& text, const std::string& error) { OnAuthorizeReply(text, error); });
}

void VornaManager::OnAuthorizeReply(const std::string& text, const std::string& error) {
    std::string failure = error;
    bool success = false;
    if (error.empty() && !text.empty()) {
        if (auto reply = MiniJSON::jsonDecode(text).table()) {
            auto v = reply->Find("success");
            // A missing or unreadable "success" counts as false.
            success = v && ParseBool(v->ToText()).value_or(false);
            if (auto message = reply->Find("message"); message && !message->isNull()) failure = message->ToText();
        }
    }
    if (!success) {
        engine::Log::Error("Failed authorization from Vorna server" + (failure.empty() ? "" : ": " + failure));
        run_.connecting = false;
        return;
    }
    // This is the first request sent as an encrypted envelope, so it has to wait until the service
    // has accepted the AES key.
    GetServerInfo([this](bool ok, const VornaServerInfo* info) { OnInfoReply(ok, info); });
}

void VornaManager::OnInfoReply(bool ok, const VornaServerInfo* info) {
    if (ok) {
        // Copied because `info` points to a local variable of the reply handler in GetServerInfo.
        run_.serverInfo = *info;
        engine::Log::Info(run_.serverInfo->ToString());
    } else {
        // Even a default value fills the optional, and that is what isInitialized tests.
        run_.serverInfo = VornaServerInfo();
        engine::Log::Error("Failed to get Vorna server info");
    }
    run_.connecting = false;
}

void VornaManager::Reconnect() {
    if (run_.duplicate || run_.connecting) return;
    // Besides marking the client uninitialised, this makes DownloadUrl pass no server info to
    // DecryptResponse, so the plain replies of the new handshake are accepted.
    run_.serverInfo.reset();
    run_.sessionLost = false;
    InitializeServer();
}

void VornaManager::GetServerInfo(std::function<void(bool, const VornaServerInfo*)> callback) {
    auto form = CreateForm();
    form.AddField("action", "info");
    CallWebservice(GetUrl("server.php"), form,
                   [callback](const std::string& text, const std::string& error) {
                       JsonTablePtr reply;
                       if (error.empty() && !text.empty()) reply = MiniJSON::jsonDecode(text).table();
                       if (!callback) return;
                       if (!reply) {
                           callback(false, nullptr);
                           return;
                       }
                       auto info = VornaServerInfo::FromReply(*reply);
                       // The pointer is valid only during the callback; a caller that needs the
                       // info later must copy it.
                       callback(true, &info);
                   });
}

void VornaManager::Ping(bool onlyIfAuthenticated, std::function<void(bool)> callback) {
    if (!isInitialized()) return;
    if (onlyIfAuthenticated && !isAuthenticated()) {
        // Called before Ping returns, unlike the later callback, which comes with the reply.
        if (callback) callback(false);
        return;
    }
    auto form = CreateForm();
    form.AddField("action", "ping");
    CallWebservice(GetUrl("server.php"), form, [callback](const std::string& text, const std::string& error) {
        bool result = false;
        JsonTablePtr reply;
        if (error.empty() && !text.empty()) reply = MiniJSON::jsonDecode(text).table();
        if (reply) {
            auto success = reply->Find("success");
            result = success && ParseBool(success->ToText()).value_or(false);
        }
        auto local = localUser();
        auto message = reply ? reply->Find("message") : nullptr;
        // The user is checked again because the account may have changed while the request was
        // queued or under way.
        if (result && local && local->authenticated() && message && !message->isNull()) {
            User record(message->ToText());
            // A record without a positive id is ignored, leaving the local user and the token as
            // they were.
            if (record.idLong() > 0) {
                local->FromUser(record);
                // A record without a session token leaves the one the envelope carries.
                if (!record.sessionToken().empty()) encryption().SetToken(record.sessionToken());
            }
        }
        if (callback) callback(result);
    });
}

void VornaManager::AutoPing() {
    // While the client is not initialised Ping makes no callback, so a Reconnect does not by
    // itself clear the local user.
    Ping(true, [](bool success) {
        if (!success)
            if (auto* p = platform()) p->SetLocalUser(std::make_shared<User>());
    });
}

void VornaManager::CallWebservice(const std::string& url, const VornaForm& form, Callback onComplete) {
    if (auto* password = form.textData.Find("Password")) run_.formSecrets->AddSecret(*password);
    // The form is encrypted now, not when its turn comes: token, key and language are those in
    // force at queueing.
    Post(url, form.GetForm(encryption(), language), std::move(onComplete), true);
}

void VornaManager::CallWebservice(const std::string& url, engine::WebForm form, Callback onComplete) {
    Post(url, std::move(form), std::move(onComplete), false);
}

void VornaManager::Post(const std::string& url, engine::WebForm form, Callback onComplete, bool envelope) {
    StartRoutine(DownloadUrl(url, std::move(form), std::move(onComplete), envelope, run_.handshakes));
}

void VornaManager::CancelRequest() {
    // Only raises a flag; the routine holding the pipe sees it on its next pass, aborts the
    // request and reports "Request cancelled" to its callback.
    if (run_.pipe->downloading && !run_.pipe->cancelling) run_.pipe->cancelling = true;
}

VornaLogRedactor VornaManager::Redactor() const {
    // Works on a copy, rebuilt for each log line, so the current token and keys are hidden without
    // piling up in `formSecrets`.
    VornaLogRedactor redactor = *run_.formSecrets;
    auto& enc = encryption();
    for (const std::string& secret : {appSecret, enc.Key(), enc.IV(), enc.Token(), Base64::Encode(enc.Token()),
                                      run_.handshakeToken})
        redactor.AddSecret(secret);
    return redactor;
}

std::string VornaManager::DescribeForm(const engine::WebForm& form) const {
    // The body as sent, less the value of "token"; file parts by name only.
    engine::WebForm shown;
    for (auto& f : form.fields()) shown.AddField(f.name, f.name == "token" ? "" : f.value);
    std::string body = shown.UrlEncoded();
    // A file field "shot" of 2048 bytes is shown as "&shot=<2048 bytes>".
    for (auto& f : form.files()) body += "&" + f.name + "=<" + std::to_string(f.content.size()) + " bytes>";
    return body;
}

// The parameters are taken by value because the routine runs on after the caller's arguments are
// gone.
engine::Routine VornaManager::DownloadUrl(std::string url, engine::WebForm form, Callback onComplete, bool envelope,
                                          int handshake) {
    // The routine holds its own share of the pipe, so the ticket does not depend on the manager
    // keeping it alive.
    auto pipe = run_.pipe;
    VornaRequestPipe::Ticket ticket(pipe);
    while (!ticket.CanTake()) co_await engine::WaitSeconds{0.3f};
    // Nothing suspends between the successful CanTake and this call, so no other routine can take
    // the pipe in between.
    ticket.Take();
    if (logDebugInfo) engine::Log::Info(Redactor().Redact("Sending: " + url + "?" + DescribeForm(form)));

    InFlight flight{engine::WebRequest::Post(url, form)};
    std::string error;
    for (;;) {
        // Tested before the cancel flag: a request that has already finished delivers its reply
        // even if a cancel arrived in the same frame.
        if (flight.request->isDone()) {
            error = flight.request->error();
            break;
        }
        if (pipe->cancelling) {
            error = "Request cancelled";
            flight.request->Abort();
            break;
        }
        co_await engine::NextFrame{};
    }
    std::string text = error.empty() ? flight.request->text() : "";
    if (error.empty()) {
        // Passes the stored info itself, not a copy, because DecryptResponse advances its `time`
        // for the next reply.
        auto reply = encryption().DecryptResponse(text, run_.serverInfo ? &*run_.serverInfo : nullptr);
        text = reply.text;
        error = reply.error;
    }
    // Runs on the decrypted text. A request queued under handshake 1 and refused after a Reconnect
    // has raised the count to 2 does not mark the new session lost. Testing `sessionLost` keeps
    // the warning to one per loss.
    if (envelope && handshake == run_.handshakes && error.empty() && IsUnknownSession(text) && !run_.sessionLost) {
        run_.sessionLost = true;
        engine::Log::Warning("The online service no longer knows this session");
    }
    if (logDebugInfo) engine::Log::Info("TEXT: " + Redactor().Redact(text) + "\nERROR: " + Redactor().Redact(error));
    // The pipe is still held here, so a request queued by the callback waits for the release
    // below.
    if (onComplete) {
        try {
            onComplete(text, error);
        } catch (const std::exception& e) {
            // A failing callback must not leave the pipe held: every later request would wait for ever.
            engine::Log::Exception(e.what());
        }
    }
    // Leaves half a second between the end of one request and the start of the next.
    co_await engine::WaitSeconds{0.5f};
    ticket.Release();
}

}  // namespace online
