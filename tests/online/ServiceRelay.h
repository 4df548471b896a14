#pragma once
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/sdk/GameServicesServerCode.h"
#include "online/MiniJSON.h"
#include "online/VornaManager.h"
#include "server/VornaService.h"

/// The real service on 127.0.0.1 behind a recording relay, also on 127.0.0.1: the client talks to the relay, which
/// opens each envelope with the run's AES key to record its fields in order, then forwards the request untouched.
/// A test may answer an action itself (`SetOverride`) to show the client a reply the service never sends.
class ServiceRelay {
public:
    using Field = std::pair<std::string, std::string>;
    struct Received {
        std::string path;
        std::string action;
        std::vector<Field> data;  ///< the envelope's members, in order

        /// The fields the operation added, in order: the members after "app_id", "app_secret" and "sig_time".
        std::vector<Field> Fields() const {
            return data.size() > 3 ? std::vector<Field>(data.begin() + 3, data.end()) : std::vector<Field>{};
        }
    };
    /// A plain JSON reply for a request, or none to let the service answer.
    using Override = std::function<std::optional<std::string>(const Received&)>;

    static constexpr const char* AppId = "prize-parade-test";
    static constexpr const char* AppSecret = "relay-secret-4711";

    explicit ServiceRelay(const std::filesystem::path& dataDir) {
        server::ServiceSettings settings;
        settings.dataDir = dataDir;
        settings.appId = AppId;
        settings.appSecret = AppSecret;
        settings.passwordIterations = 1000;
        // Platform logins are checked with the game-services stand-in's key, as the game's embedded service does.
        settings.platformKeyFile = engine::GameServicesServerCode::PublicKeyFile();
        service_ = std::make_unique<server::VornaService>(settings);
        servicePort_ = service_->Start();
        relay_.set_keep_alive_max_count(1);
        // The body is read here, not by the HTTP library, whose own reading refuses URL-encoded bodies over 8 KB
        // that the service takes.
        relay_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) { Handle(req, res, reader); });
        port_ = relay_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { relay_.listen_after_bind(); });
        while (!relay_.is_running()) std::this_thread::yield();
    }
    ~ServiceRelay() {
        relay_.stop();
        if (thread_.joinable()) thread_.join();
        service_->Stop();
    }

    bool started() const { return servicePort_ > 0 && port_ > 0; }
    std::string error() const { return service_->error(); }
    /// The root the client is given.
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    server::VornaService& service() { return *service_; }

    void SetOverride(Override override) {
        std::lock_guard lock(mutex_);
        override_ = std::move(override);
    }
    /// The requests to `path` with this "action", in arrival order.
    std::vector<Received> Requests(const std::string& path, const std::string& action) const {
        std::lock_guard lock(mutex_);
        std::vector<Received> out;
        for (auto& r : received_)
            if (r.path == path && r.action == action) out.push_back(r);
        return out;
    }
    std::vector<Received> AllRequests() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    struct Body {
        std::string raw;  ///< a URL-encoded body as received
        httplib::MultipartFormDataItems parts;
        httplib::Params fields;
    };
    static bool Read(const httplib::Request& req, const httplib::ContentReader& reader, Body& body) {
        if (!req.is_multipart_form_data()) {
            bool read = reader([&](const char* data, size_t size) {
                body.raw.append(data, size);
                return true;
            });
            httplib::detail::parse_query_text(body.raw, body.fields);
            return read;
        }
        bool read = reader(
            [&](const httplib::MultipartFormData& part) {
                body.parts.push_back({part.name, "", part.filename, part.content_type});
                return true;
            },
            [&](const char* data, size_t size) {
                body.parts.back().content.append(data, size);
                return true;
            });
        for (auto& part : body.parts)
            if (part.filename.empty()) body.fields.emplace(part.name, part.content);
        return read;
    }
    static std::string FieldOf(const Body& body, const std::string& name) {
        auto it = body.fields.find(name);
        return it == body.fields.end() ? "" : it->second;
    }

    void Handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        Body body;
        if (!Read(req, reader, body)) return;
        Received r;
        r.path = req.path.substr(1);
        if (body.fields.count("data")) {
            auto opened = online::MiniJSON::jsonDecode(
                online::VornaManager::encryption().DecryptAES(FieldOf(body, "data")));
            if (auto table = opened.table())
                for (auto& [k, v] : *table) r.data.emplace_back(k, v.ToText());
            for (auto& [k, v] : r.data)
                if (k == "action") r.action = v;
        } else {
            r.action = FieldOf(body, "action");
        }
        Override override;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(r);
            override = override_;
        }
        if (auto plain = override ? override(r) : std::nullopt) {
            // Replies to envelopes travel encrypted once the handshake is over, as the service sends them.
            std::string reply = r.data.empty() ? *plain
                                               : "{\"d\":\"" + online::VornaManager::encryption().EncryptAES(*plain) +
                                                     "\",\"t\":\"2024-05-01 10:20:30\"}";
            res.set_content(reply, "application/json");
            return;
        }
        httplib::Client client("127.0.0.1", servicePort_);
        auto type = req.get_header_value("Content-Type");
        auto answer = req.is_multipart_form_data()
                          ? client.Post(req.path, body.parts)
                          : client.Post(req.path, body.raw, type.empty() ? "application/x-www-form-urlencoded" : type);
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        res.set_content(answer->body, answer->get_header_value("Content-Type"));
    }

    std::unique_ptr<server::VornaService> service_;
    int servicePort_ = 0;
    httplib::Server relay_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Override override_;
    std::vector<Received> received_;
};
