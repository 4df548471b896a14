#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/WebForm.h"

namespace engine {

/// One HTTP request on libcurl. Transfers advance at the start of every frame; a finished request completes there
/// (isDone, completion callbacks, routines waiting on it). TLS certificates and host names are always verified.
/// A request in flight is kept alive by the transfer loop, so dropping the last reference does not stop it; Abort
/// does.
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    /// Starts a GET of `url`.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// Starts a POST of `form`: URL-encoded, or multipart when it has file parts.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Stops the transfer; the request completes at once with the error "Request aborted". No effect once done.
    void Abort();

    const std::string& url() const { return url_; }
    /// Empty on success; otherwise the transport's error or "HTTP/1.1 404 Not Found" for an HTTP error status.
    const std::string& error() const { return error_; }
    /// The HTTP status code, 0 when no response arrived.
    long responseCode() const { return responseCode_; }
    const std::vector<std::uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    /// 0 to 1 while downloading (0 while the size is unknown); 1 once done.
    float downloadProgress() const;
    float progress() const override { return downloadProgress(); }
    std::uint64_t downloadedBytes() const { return progress_.now; }

    /// Advances every transfer and completes the finished ones. The frame loop calls it at the start of each
    /// frame; `waitMs` > 0 first waits up to that long for network activity (tests and tools that have nothing
    /// else to do).
    static void Poll(int waitMs = 0);
    /// Number of requests in flight.
    static int activeCount();

private:
    friend class WebRequestLoop;
    explicit WebRequest(std::string url);
    void Start(const WebForm* form);
    void Finish(std::string error);

    std::string url_;
    std::string error_;
    long responseCode_ = 0;
    std::string statusLine_;
    std::vector<std::uint8_t> body_;
    struct Progress {
        std::uint64_t now = 0;
        std::uint64_t total = 0;  ///< 0 while unknown
    } progress_;
    std::array<char, 256> errorBuffer_{};  // CURL_ERROR_SIZE
    void* easy_ = nullptr;
    void* mime_ = nullptr;
    std::string postBody_;
};

}  // namespace engine
