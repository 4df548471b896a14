/*
 * Runs an HTTP server on a free loopback port and plays the service's part for client tests. Both
 * POST paths share one handler, which turns the posted fields into a record, appends it to a list,
 * asks the scripted responder and falls back to built-in replies. The handler runs on the server's
 * threads while a test reads the record or swaps the responder, so a mutex guards both. Encryption
 * goes through the object VornaManager holds in this process, so both ends use one key.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/Base64.h"
#include "online/MiniJSON.h"
#include "online/VornaManager.h"
#include "TestRsaKey.h"

/// A scripted stand-in for the service on 127.0.0.1: it opens the envelope with the run's AES key, records every
/// request and answers the handshake by itself; `respond` answers everything else.
class FakeVornaService {
public:
    struct Received {
        std::string path;
        std::vector<std::pair<std::string, std::string>> form;  ///< the posted fields, in order
        std::vector<std::pair<std::string, std::string>> data;  ///< the envelope's members, in order
        std::string action;

        // The first member with this name wins. A missing member reads as "", the same as an empty
        // one; DataNames tells the two apart.
        std::string Data(const std::string& name) const {
            for (auto& [k, v] : data)
                if (k == name) return v;
            return "";
        }
        std::vector<std::string> DataNames() const {
            std::vector<std::string> names;
            for (auto& [k, v] : data) names.push_back(k);
            return names;
        }
    };
    struct Answer {
        std::string body;
        int status = 200;
    };
    using Responder = std::function<std::optional<Answer>(const Received&)>;

    FakeVornaService() {
        // The connection closes after one request, so no worker sits waiting on an idle keep-alive
        // connection when the server is stopped.
        server_.set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_.Post("/server.php", handler);
        server_.Post("/users.php", handler);
        // Binding here, before the thread starts, fixes the port, so root() is valid as soon as
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server reports running; otherwise an early request
        // or stop() could come before the listening loop.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeVornaService() {
        // stop() makes the listening loop return, and only then can join() finish. The join has to
        // come before the members go, because the thread uses them.
        server_.stop();
        thread_.join();
    }

    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    /// Scripted answers; return none to fall back to the built-in handshake answers.
    void SetResponder(Responder r) {
        // A request that has already copied the old responder still finishes with it.
        std::lock_guard lock(mutex_);
        respond_ = std::move(r);
    }
    // Hands out a copy, so callers can walk it while new requests arrive.
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    /// The requests with this envelope "action" (or plain "action"), in arrival order.
    std::vector<Received> ReceivedAction(const std::string& action) const {
        std::vector<Received> out;
        for (auto& r : received())
            if (r.action == action) out.push_back(r);
        return out;
    }

    /// {"d": ..., "t": ...} around `plain`, as the service sends encrypted replies.
    static std::string Envelope(const std::string& plain) {
        // The encrypted text goes between the quotes unescaped, so it must not contain quotes or
        // backslashes.
        return "{\"d\":\"" + online::VornaManager::encryption().EncryptAES(plain) + "\",\"t\":\"2024-05-01 10:20:30\"}";
    }

    // The token has a blank on each side of its Base64 text, so a client has to cope with the
    // padding.
    static std::string TokenReply() {
        return "{\"token\":\" " + online::Base64::Encode("fake-session") + " \",\"modulus\":\"" + key().ModulusBase64() +
               "\",\"exponent\":\"" + key().ExponentBase64() + "\"}";
    }
    static const TestRsaKey& key() {
        // Made once on first use and then shared; the language makes this initialisation
        // thread-safe.
        static TestRsaKey k;
        return k;
    }

    // Set by the test and read on the server's threads without the mutex, hence atomic.
    std::atomic<bool> encryptReplies{false};

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Received r;
        r.path = req.path;
        for (auto& [k, v] : req.params) r.form.emplace_back(k, v);
        if (req.has_param("data")) {
            auto table = online::MiniJSON::jsonDecode(
                             online::VornaManager::encryption().DecryptAES(req.get_param_value("data")))
                             .table();
            // Data that does not decode to a table leaves the members and the action empty, but
            // the request is still recorded.
            if (table)
                for (auto& [k, v] : *table) r.data.emplace_back(k, v.ToText());
            r.action = r.Data("action");
        } else {
            r.action = req.get_param_value("action");
        }
        Responder respond;
        {
            // The lock covers just the record and the copy of the responder. Calling the responder
            // under it would deadlock as soon as a script asked for received().
            std::lock_guard lock(mutex_);
            received_.push_back(r);
            respond = respond_;
        }
        // Calling an empty std::function throws, so an unset responder counts as "no answer".
        std::optional<Answer> answer = respond ? respond(r) : std::nullopt;
        if (!answer) answer = Default(r);
        res.status = answer->status;
        // "info" stays plain because its reply is what tells the client whether the others are
        // encrypted. Requests without envelope members are answered plainly too.
        bool wrap = encryptReplies && !r.data.empty() && r.action != "info";
        res.set_content(wrap ? Envelope(answer->body) : answer->body, "application/json");
    }

    Answer Default(const Received& r) const {
        if (r.action == "token") return {TokenReply()};
        if (r.action == "authorize") return {"{\"success\":true}"};
        if (r.action == "info")
            return {std::string("{\"version\":\"3.0.15\",\"time\":\"2024-05-01 10:00:00\",\"responseEncrypted\":") +
                    (encryptReplies ? "true" : "false") + "}"};
        return {"{\"success\":false,\"message\":\"unexpected\"}"};
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Responder respond_;
    std::vector<Received> received_;
};
