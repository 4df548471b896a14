#pragma once
// The line between the game and its online service, with faults on order: a relay on 127.0.0.1 that forwards
// each request to the service and its reply back, unless it is told to hold requests (the service stalls) or to
// cut the replies of some requests after the service has answered them (the reply is lost on its way back).
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FaultyLink {
public:
    explicit FaultyLink(int servicePort) : servicePort_(servicePort) {
        relay_.set_keep_alive_max_count(1);
        relay_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        port_ = relay_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { relay_.listen_after_bind(); });
        while (!relay_.is_running()) std::this_thread::yield();
    }
    ~FaultyLink() {
        Release();
        relay_.stop();
        thread_.join();
    }

    /// The root the game is given.
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    /// Where the service listens now (it may come back on another port after a restart).
    void SetServicePort(int port) { servicePort_ = port; }

    /// From now on requests (to `path` only, when given) are held, not forwarded: the service stalls.
    void Stall(const std::string& path = "") {
        std::lock_guard lock(mutex_);
        stalled_ = true;
        stallPath_ = path.empty() ? "" : "/" + path;
    }
    /// The held requests go on to the service (answered when this returns), and the next ones pass again.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            stalled_ = false;
        }
        wake_.notify_all();
        while (held_ > 0) std::this_thread::yield();
    }
    int held() const { return held_; }
    /// The next `count` requests to `path` reach the service, whose replies are then cut off.
    void CutReplies(const std::string& path, int count) {
        std::lock_guard lock(mutex_);
        cutPath_ = "/" + path;
        cuts_ = count;
    }
    /// Replies cut so far.
    int cut() const { return cut_; }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        bool cutThis = false, wasHeld = false;
        {
            std::unique_lock lock(mutex_);
            if (stalled_ && (stallPath_.empty() || req.path == stallPath_)) {
                wasHeld = true;
                ++held_;
                wake_.wait(lock, [this] { return !stalled_; });
            }
            if (cuts_ > 0 && req.path == cutPath_) {
                --cuts_;
                cutThis = true;
            }
        }
        httplib::Client service("127.0.0.1", servicePort_);
        auto type = req.get_header_value("Content-Type");
        auto answer = service.Post(req.path, req.body, type.empty() ? "application/x-www-form-urlencoded" : type);
        if (wasHeld) --held_;  // forwarded: Release may return
        if (cutThis) {
            ++cut_;
            // The headers go out, then the line drops: the client sees a broken reply.
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        res.set_content(answer->body, answer->get_header_value("Content-Type"));
    }

    httplib::Server relay_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> servicePort_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stalled_ = false;
    std::string stallPath_;
    std::atomic<int> held_{0};
    std::string cutPath_;
    int cuts_ = 0;
    std::atomic<int> cut_{0};
};
