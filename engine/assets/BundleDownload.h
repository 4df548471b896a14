#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class WebRequest;

/// A bundle fetched from an address through engine/net, either plainly or through the versioned cache. The
/// downloaded bytes must read as a whole, unaltered bundle (and match `crc` when one is given) before they are
/// handed out or cached; anything else ends the download with an error and leaves the cache as it was.
class BundleDownload : public AsyncOperation, public std::enable_shared_from_this<BundleDownload> {
public:
    /// A plain download, never cached.
    static std::shared_ptr<BundleDownload> Get(std::string url, std::uint32_t crc = 0);
    /// Served from the cache when it holds `url` at `version`, otherwise downloaded and cached. A negative
    /// version makes a plain download.
    static std::shared_ptr<BundleDownload> LoadFromCacheOrDownload(std::string url, int version,
                                                                   std::uint32_t crc = 0);

    const std::string& url() const { return url_; }
    int version() const { return version_; }
    /// Empty on success.
    const std::string& error() const { return error_; }
    /// The bundle once done without an error; null otherwise.
    const AssetBundlePtr& assetBundle() const { return bundle_; }
    bool fromCache() const { return fromCache_; }
    float progress() const override;
    /// Stops a transfer still running and lets go of the request.
    void Dispose();

    /// Number of transfers started (cache hits start none), for tests and tools that count requests.
    static int transfersStarted();

private:
    BundleDownload(std::string url, int version, std::uint32_t crc);
    void Start();
    void Received(const WebRequest& request);
    /// A file address ("file:///..." or an absolute path) is read from disk at once, as the platform reads the
    /// files shipped with the app.
    void ReadLocalFile();
    void Accept(const std::string& bytes);
    void Finish(std::string error, AssetBundlePtr bundle);
    std::string CheckCrc(const AssetBundle& bundle) const;

    std::string url_;
    int version_;
    std::uint32_t crc_;
    std::string error_;
    AssetBundlePtr bundle_;
    std::shared_ptr<WebRequest> request_;
    bool fromCache_ = false;
};

}  // namespace engine
