/*
 * Runs HTTP requests without blocking, on one shared libcurl multi handle. Get and Post create a
 * request, Start configures its easy handle and gives it to the loop, and the loop's reference
 * keeps it alive until it finishes or is aborted. Each Poll advances the transfers, during which
 * libcurl calls back into the request's own buffers, then completes those that ended. A request is
 * always detached from the loop before it is marked done. Nothing here locks, so calls must come
 * from one thread.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/FrameHooks.h"

namespace engine {

/// The process-wide libcurl multi handle and the requests in flight, advanced from the frame-start hook.
class WebRequestLoop {
public:
    static WebRequestLoop& instance() {
        static WebRequestLoop loop;
        return loop;
    }

    void Add(std::shared_ptr<WebRequest> request) {
        curl_multi_add_handle(multi_, static_cast<CURL*>(request->easy_));
        active_.emplace(request->easy_, std::move(request));
        if (hook_ == 0) {
            hook_ = FrameHooks::Add(FrameHooks::Point::FrameStart, [] { WebRequest::Poll(); });
            FrameHooks::Add(FrameHooks::Point::Reset, [] { instance().AbortAll(); });
        }
    }

    // A reset runtime (between tests) starts without the transfers and the open connections of the old one.
    void AbortAll() {
        // Abort erases from active_, which would invalidate an iteration over the map itself, so
        // the requests are copied out first.
        std::vector<std::shared_ptr<WebRequest>> requests;
        for (auto& [easy, request] : active_) requests.push_back(request);
        for (auto& r : requests) r->Abort();
        curl_multi_cleanup(multi_);
        multi_ = curl_multi_init();
    }

    // Detaches the request's handle; the loop's reference is returned so the caller decides when it is dropped.
    std::shared_ptr<WebRequest> Remove(WebRequest* request) {
        auto it = active_.find(request->easy_);
        // Null tells the caller that the request has already left the loop.
        if (it == active_.end()) return nullptr;
        curl_multi_remove_handle(multi_, static_cast<CURL*>(request->easy_));
        // Taken out before the erase, since this may be the last reference and the request may be
        // running one of its own methods.
        auto keep = std::move(it->second);
        active_.erase(it);
        return keep;
    }

    void Poll(int waitMs) {
        if (active_.empty()) return;
        // Sleeps until there is socket activity or waitMs has passed; with 0 the call never waits.
        if (waitMs > 0) curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active_.find(msg->easy_handle);
            if (it == active_.end()) continue;
            // Keeps a reference and copies the result, because the message does not stay valid
            // once its handle is removed.
            finished_.emplace_back(it->second, msg->data.result);
        }
        // Complete after reading every message: completion callbacks may start or abort requests.
        auto finished = std::move(finished_);
        // The batch now lives in a local, so a Poll made from a completion callback works on its
        // own list.
        finished_.clear();
        for (auto& [request, result] : finished) {
            auto keep = Remove(request.get());
            // An earlier callback in this batch may have aborted this request, which must not
            // complete twice.
            if (!keep) continue;
            request->Finish(ErrorText(*request, result));
        }
    }

    int activeCount() const { return static_cast<int>(active_.size()); }

private:
    // The global initialisation must come before any other libcurl call; building the loop as a
    // function-local static makes it happen once.
    WebRequestLoop() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~WebRequestLoop() {
        // Requests still in flight at exit are dropped without completing.
        for (auto& [easy, request] : active_) curl_multi_remove_handle(multi_, static_cast<CURL*>(easy));
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    // Prefers the detailed text libcurl wrote to the request's buffer over the generic one for the
    // code. An empty result means the transfer itself succeeded.
    static std::string ErrorText(const WebRequest& request, CURLcode result) {
        if (result == CURLE_OK) return "";
        if (request.errorBuffer_[0] != '\0') return request.errorBuffer_.data();
        return curl_easy_strerror(result);
    }

    CURLM* multi_ = nullptr;
    int hook_ = 0;
    // Keyed by easy handle, which is what libcurl's messages carry, to lead back to the request.
    std::unordered_map<void*, std::shared_ptr<WebRequest>> active_;
    std::vector<std::pair<std::shared_ptr<WebRequest>, CURLcode>> finished_;
};

namespace {

// Appends each chunk as it arrives. Returning any count other than the bytes received would make
// libcurl fail the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<std::uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// Called once per header line, which is not null-terminated, hence the explicit length.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    // Each response (a redirect included) starts with its status line; keep the last one without its line break.
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        *static_cast<std::string*>(user) = line;
    }
    return size * count;
}

template <class Progress>
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* progress = static_cast<Progress*>(user);
    progress->now = static_cast<std::uint64_t>(now);
    progress->total = static_cast<std::uint64_t>(total);
    // A nonzero return would abort the transfer.
    return 0;
}

}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

// The loop holds a reference while the handle is attached, so the handle is already detached when
// this runs.
WebRequest::~WebRequest() {
    if (mime_) curl_mime_free(static_cast<curl_mime*>(mime_));
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    // shared_from_this in Start needs an owning shared_ptr, so the request is wrapped before this
    // call. Without a form, libcurl's default method, GET, applies.
    request->Start(nullptr);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    request->Start(&form);
    return request;
}

// Sets every option before joining the loop. libcurl keeps raw pointers to the members passed
// here, so they must stay in place for as long as the handle uses them.
void WebRequest::Start(const WebForm* form) {
    auto& loop = WebRequestLoop::instance();  // initialises libcurl before the first handle
    CURL* easy = curl_easy_init();
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit, so a server cannot send the request on to a file: URL, for
    // instance.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Bounds only the connection phase, in seconds, not the whole transfer.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &statusLine_);
    // Progress callbacks are off by default; without this onProgress would not run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress<Progress>);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.data());
    if (form) {
        if (form->isMultipart()) {
            curl_mime* mime = curl_mime_init(easy);
            mime_ = mime;
            for (auto& f : form->fields()) {
                curl_mimepart* part = curl_mime_addpart(mime);
                curl_mime_name(part, f.name.c_str());
                // libcurl copies the part data, so the form need not outlive this call.
                curl_mime_data(part, f.value.data(), f.value.size());
            }
            for (auto& f : form->files()) {
                curl_mimepart* part = curl_mime_addpart(mime);
                curl_mime_name(part, f.name.c_str());
                curl_mime_data(part, reinterpret_cast<const char*>(f.content.data()), f.content.size());
                curl_mime_filename(part, f.fileName.c_str());
                curl_mime_type(part, f.mimeType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        } else {
            // Kept in a member because libcurl does not copy the POSTFIELDS data and reads it
            // during later polls.
            postBody_ = form->UrlEncoded();
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody_.c_str());
        }
    }
    loop.Add(shared_from_this());
}

// Runs after the loop has let go of the handle, which is still open and can be queried. The code
// stays 0 when no response arrived.
void WebRequest::Finish(std::string error) {
    long code = 0;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = code;
    // libcurl reports a 404 as a successful transfer, so the status line, such as "HTTP/1.1 404
    // Not Found", becomes the error here.
    if (error.empty() && responseCode_ >= 400) error = statusLine_;
    error_ = std::move(error);
    // Comes last so that whoever reacts to completion sees the final code and error.
    SetDone();
}

void WebRequest::Abort() {
    if (isDone()) return;
    // Holds the loop's reference until the method returns, as it may be the only one left.
    auto keep = WebRequestLoop::instance().Remove(this);
    error_ = "Request aborted";
    SetDone();
}

float WebRequest::downloadProgress() const {
    // Done includes failed and aborted requests, so 1 does not mean success.
    if (isDone()) return 1.0f;
    // The total is 0 until the size is known, and stays so if the server never sends one.
    // Otherwise 50 of 200 bytes gives 0.25.
    if (progress_.total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(progress_.now) / static_cast<float>(progress_.total));
}

void WebRequest::Poll(int waitMs) { WebRequestLoop::instance().Poll(waitMs); }

// A request leaves this count just before it is marked done, so a completion callback no longer
// sees its own request counted.
int WebRequest::activeCount() { return WebRequestLoop::instance().activeCount(); }

}  // namespace engine
