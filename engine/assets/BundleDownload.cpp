/*
 * Runs one bundle fetch from address to finished operation. Start picks the source: the cache for
 * a version of 0 or more, then a local file, then a web transfer. Bytes from disk or network meet
 * in Accept, which validates them, stores them if versioned and hands over the bundle. The success
 * and failure paths end in Finish, which publishes the result and drops the request.
 */
#include "engine/assets/BundleDownload.h"

#include "engine/assets/BundleCache.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";

int& transferCount() {
    static int n = 0;
    return n;
}

// "a/b.bundle?x=1" becomes "b.bundle". Without a slash, npos + 1 wraps to 0 and the whole text is
// kept.
std::string NameOf(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

BundleDownload::BundleDownload(std::string url, int version, std::uint32_t crc)
    : url_(std::move(url)), version_(version), crc_(crc) {}

std::shared_ptr<BundleDownload> BundleDownload::Get(std::string url, std::uint32_t crc) {
    return LoadFromCacheOrDownload(std::move(url), -1, crc);
}

std::shared_ptr<BundleDownload> BundleDownload::LoadFromCacheOrDownload(std::string url, int version,
                                                                        std::uint32_t crc) {
    // The constructor is private, so make_shared cannot reach it. Start must wait until the
    // shared_ptr exists, because weak_from_this gives an empty pointer before that.
    std::shared_ptr<BundleDownload> d(new BundleDownload(std::move(url), version, crc));
    d->Start();
    return d;
}

int BundleDownload::transfersStarted() { return transferCount(); }

void BundleDownload::Start() {
    if (url_.empty()) {
        Finish("no address given", nullptr);
        return;
    }
    if (version_ >= 0) {
        if (auto bytes = BundleCache::Read(url_, version_)) {
            std::string error;
            auto bundle = AssetBundle::LoadFromMemory(*bytes, NameOf(url_), &error);
            if (bundle && CheckCrc(*bundle).empty()) {
                fromCache_ = true;
                Finish("", std::move(bundle));
                return;
            }
            // A damaged cache file is no reason to fail: forget it and fetch the bundle again.
            Log::Warning("Cached bundle " + url_ + " is unreadable (" + (bundle ? CheckCrc(*bundle) : error) +
                         "); downloading it again.");
            BundleCache::Remove(url_);
        }
    }
    if (url_.starts_with(kFileScheme) || url_.starts_with("/")) {
        ReadLocalFile();
        return;
    }
    // Reached only by web transfers: cache hits and local files have returned by now.
    ++transferCount();
    request_ = WebRequest::Get(url_);
    // A weak pointer, so a pending transfer does not keep the download alive. If its owner has
    // dropped it, or Dispose has taken the request, the callback does nothing.
    std::weak_ptr<BundleDownload> self = weak_from_this();
    request_->OnCompleted([self] {
        auto d = self.lock();
        if (!d || !d->request_) return;
        auto request = d->request_;  // Finish lets go of it
        d->Received(*request);
    });
}

void BundleDownload::ReadLocalFile() {
    // Only the scheme is cut off, so the slash that follows it stays as the start of an absolute
    // path.
    std::string path = url_.starts_with(kFileScheme) ? url_.substr(kFileScheme.size()) : url_;
    auto bytes = AtomicFile::Read(path);
    if (!bytes) {
        Finish("Cannot read " + path, nullptr);
        return;
    }
    Accept(*bytes);
}

void BundleDownload::Received(const WebRequest& request) {
    if (!request.error().empty()) {
        Finish(request.error(), nullptr);
        return;
    }
    Accept(std::string(request.data().begin(), request.data().end()));
}

void BundleDownload::Accept(const std::string& bytes) {
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bytes, NameOf(url_), &error);
    if (!bundle) {
        Finish("The downloaded data is not a valid asset bundle: " + error, nullptr);
        return;
    }
    if (std::string crcError = CheckCrc(*bundle); !crcError.empty()) {
        Finish(crcError, nullptr);
        return;
    }
    // A failed store only logs a warning, since the bundle itself is good and the download still
    // succeeds. Local files with a version are cached here too.
    if (version_ >= 0 && !BundleCache::Store(url_, version_, bytes, &error))
        Log::Warning("Bundle " + url_ + " was not cached: " + error);
    Finish("", std::move(bundle));
}

// Returns an empty text for a match. An expected value of 0 means that no check was asked for.
std::string BundleDownload::CheckCrc(const AssetBundle& bundle) const {
    if (crc_ == 0 || bundle.crc() == crc_) return {};
    return "CRC mismatch: expected " + std::to_string(crc_) + ", the bundle has " + std::to_string(bundle.crc());
}

// The error and bundle are set before SetDone, so whoever sees the operation done finds its result
// in place.
void BundleDownload::Finish(std::string error, AssetBundlePtr bundle) {
    error_ = std::move(error);
    bundle_ = std::move(bundle);
    request_.reset();
    SetDone();
}

float BundleDownload::progress() const {
    if (isDone()) return 1.0f;
    return request_ ? request_->downloadProgress() : 0.0f;
}

void BundleDownload::Dispose() {
    // Moved out before Abort, so a completion callback run by it finds request_ empty and returns.
    auto request = std::move(request_);
    if (request && !isDone()) request->Abort();
}

}  // namespace engine
