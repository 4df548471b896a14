// Bundles fetched over HTTP from the content host: plain downloads, the versioned cache on disk, its flush, and
// downloads that must fail without touching the cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "BundleHostTest.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"

using namespace engine;

namespace {

// Serves bundle files from a local content host and requests them by version. Tests change or
// remove the served file between requests, so the content that comes back shows whether it was
// downloaded or read from disk.
class BundleDownloadTest : public BundleHostTest {
protected:
    // Returns once the request is done, and a failed request is done too, so callers must check
    // error(). A `crc` of 0 asks for no checksum comparison.
    std::shared_ptr<BundleDownload> Fetch(const std::string& relative, int version, std::uint32_t crc = 0) {
        auto d = BundleDownload::LoadFromCacheOrDownload(Url(relative), version, crc);
        EXPECT_TRUE(RunUntil([&] { return d->isDone(); }));
        return d;
    }
    static std::size_t FilesInCache() {
        // Only `.bundle` files count, because the cache keeps its index in the same folder. A
        // folder that does not exist yet counts as empty.
        std::size_t n = 0;
        if (std::filesystem::exists(BundleCache::path()))
            for (auto& f : std::filesystem::directory_iterator(BundleCache::path()))
                if (f.path().extension() == ".bundle") ++n;
        return n;
    }
};

}  // namespace

TEST_F(BundleDownloadTest, AVersionIsDownloadedOnceAndThenServedFromDisk) {
    Serve("ab/a.ab", Bundle({{"a", "SceneObject"}}));
    // The counter keeps running across tests, so the check below compares with this starting
    // value.
    int before = BundleDownload::transfersStarted();
    auto first = Fetch("ab/a.ab", 3);
    ASSERT_EQ(first->error(), "");
    ASSERT_TRUE(first->assetBundle());
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(first->progress(), 1.0f);
    EXPECT_TRUE(BundleCache::IsVersionCached(Url("ab/a.ab"), 3));

    // The host no longer has it: the cache alone serves the same version, also after a restart.
    std::filesystem::remove(contentDir + "/ab/a.ab");
    // Resetting the runtime stands for a restart: what the second request finds must come from
    // disk.
    Runtime::Reset();
    auto second = Fetch("ab/a.ab", 3);
    EXPECT_EQ(second->error(), "");
    EXPECT_TRUE(second->fromCache());
    ASSERT_TRUE(second->assetBundle());
    EXPECT_TRUE(second->assetBundle()->Contains("a"));
    // One transfer for two requests; the second never contacted the host.
    EXPECT_EQ(BundleDownload::transfersStarted(), before + 1);
}

TEST_F(BundleDownloadTest, ANewVersionReplacesTheOldOneOnDisk) {
    Serve("ab/a.ab", Bundle({{"a", "SceneObject"}}));
    Fetch("ab/a.ab", 1);
    // Same address but a different asset name inside, so a stale copy would be recognised by its
    // content.
    Serve("ab/a.ab", Bundle({{"a2", "SceneObject"}}));
    auto d = Fetch("ab/a.ab", 2);
    ASSERT_EQ(d->error(), "");
    EXPECT_FALSE(d->fromCache());
    EXPECT_TRUE(d->assetBundle()->Contains("a2"));
    // The cache holds one version per address: storing version 2 removes the file of version 1.
    EXPECT_EQ(FilesInCache(), 1u);
    EXPECT_FALSE(BundleCache::IsVersionCached(Url("ab/a.ab"), 1));
}

TEST_F(BundleDownloadTest, FlushingTheCacheMakesTheNextRequestDownload) {
    Serve("ab/a.ab", Bundle({{"a", "SceneObject"}}));
    Fetch("ab/a.ab", 1);
    ASSERT_TRUE(BundleCache::ClearCache());
    EXPECT_EQ(FilesInCache(), 0u);
    EXPECT_FALSE(BundleCache::IsVersionCached(Url("ab/a.ab"), 1));
    // Same address and version as before the flush, so only the emptied cache explains the new
    // download.
    EXPECT_FALSE(Fetch("ab/a.ab", 1)->fromCache());
}

TEST_F(BundleDownloadTest, APlainDownloadIsNeverCached) {
    Serve("ab/a.ab", Bundle({{"a", "SceneObject"}}));
    auto d = BundleDownload::Get(Url("ab/a.ab"));
    ASSERT_TRUE(RunUntil([&] { return d->isDone(); }));
    EXPECT_TRUE(d->assetBundle());
    // Get takes no version, and its result leaves no entry behind.
    EXPECT_TRUE(BundleCache::entries().empty());
}

TEST_F(BundleDownloadTest, FailedOrRefusedDownloadsLeaveTheCacheAlone) {
    std::string good = Bundle({{"a", "SceneObject"}});
    std::string damaged = good;
    // One flipped bit in the middle keeps the size right, so the damage has to be found in the
    // content.
    damaged[damaged.size() / 2] ^= 0x20;
    Serve("ab/good.ab", good);
    Serve("ab/damaged.ab", damaged);
    Serve("ab/page.ab", "<html>hello</html>");
    // The first file is never served. The last one is intact and fails only because the caller
    // expects another checksum.
    struct Case {
        const char* file;
        std::uint32_t crc;
        const char* error;
    } cases[] = {{"ab/missing.ab", 0, "404"},
                 {"ab/damaged.ab", 0, "not a valid asset bundle"},
                 {"ab/page.ab", 0, "not a valid asset bundle"},
                 {"ab/good.ab", 12345, "CRC mismatch"}};
    for (auto& c : cases) {
        auto d = Fetch(c.file, 1, c.crc);
        EXPECT_NE(d->error().find(c.error), std::string::npos) << c.file << ": " << d->error();
        EXPECT_FALSE(d->assetBundle()) << c.file;
    }
    // Checked after all four failures: none of them, not even the intact file with the wrong
    // checksum, was stored.
    EXPECT_TRUE(BundleCache::entries().empty());
    // The file refused above is accepted once the expected checksum is its own.
    EXPECT_EQ(Fetch("ab/good.ab", 1, AssetBundleFile::StoredCrc(good))->error(), "");
}

TEST_F(BundleDownloadTest, ADamagedCacheFileIsFetchedAgain) {
    Serve("ab/a.ab", Bundle({{"a", "SceneObject"}}));
    Fetch("ab/a.ab", 1);
    auto entries = BundleCache::entries();
    ASSERT_EQ(entries.size(), 1u);
    // Only the bundle file is overwritten. The index still lists version 1, so the damage is
    // noticed when the file is read.
    ASSERT_TRUE(AtomicFile::Write(BundleCache::path() + "/" + entries[0].file, "garbage"));
    LogCapture log;
    auto d = Fetch("ab/a.ab", 1);
    EXPECT_EQ(d->error(), "");
    EXPECT_FALSE(d->fromCache());
    EXPECT_TRUE(log.Contains("downloading it again"));
    // The fresh download has replaced the damaged file, so a later request can be served from disk
    // again.
    EXPECT_TRUE(BundleCache::Read(Url("ab/a.ab"), 1).has_value());
}

TEST_F(BundleDownloadTest, CacheFilesStayInTheCacheFolderWhateverTheAddress) {
    const std::string hostile = "http://127.0.0.1:1/../../../../tmp/evil/..%2f..%2fx.ab";
    ASSERT_TRUE(BundleCache::Store(hostile, 7, "bytes"));
    auto entries = BundleCache::entries();
    ASSERT_EQ(entries.size(), 1u);
    // The file name contains no slash, so the path parts of the address cannot lead out of the
    // cache folder.
    EXPECT_EQ(entries[0].file.find('/'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(BundleCache::path() + "/" + entries[0].file));
    // The entry is still found by its full address and version, however the file is named.
    EXPECT_EQ(BundleCache::Read(hostile, 7), "bytes");
    // The index holds one entry per line, so an address containing a line break cannot be stored.
    EXPECT_FALSE(BundleCache::Store("http://x/a\nb", 1, "bytes"));

    // An index edited to name a file elsewhere is not believed.
    ASSERT_TRUE(AtomicFile::Write(BundleCache::path() + "/index", "bundle-cache 1\n1\t../../prefs\thttp://x/a\n"));
    // An index line holds version, file name and address, separated by tabs. The address and
    // version match here, so it is the file name leading out of the folder that rules the entry
    // out.
    EXPECT_FALSE(BundleCache::Read("http://x/a", 1).has_value());
}
