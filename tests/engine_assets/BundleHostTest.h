#pragma once
// A fresh runtime with the service's content host on 127.0.0.1 (an ephemeral port) serving a folder of bundles.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundleFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "server/VornaService.h"
#include "tests/support/RuntimeTest.h"

class BundleHostTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        contentDir = dataDir + "/content";
        std::filesystem::create_directories(contentDir);
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = "bundles-test";
        settings.appSecret = "bundles-test-secret";
        settings.contentDir = contentDir;
        settings.passwordIterations = 1000;
        host = std::make_unique<server::VornaService>(settings);
        ASSERT_NE(host->Start(), 0) << host->error();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        host.reset();
        RuntimeTest::TearDown();
    }

    /// Writes a file of the content folder ("ab/post/Android/common.ab").
    void Serve(const std::string& relative, const std::string& bytes) {
        auto path = std::filesystem::path(contentDir) / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::AtomicFile::Write(path.string(), bytes));
    }
    /// A bundle of template entries (entry name -> registered template of the same name) and text entries.
    static std::string Bundle(std::vector<std::pair<std::string, std::string>> entries) {
        engine::AssetBundleFile::Contents c;
        for (auto& [name, type] : entries) c.entries.push_back({name, type, type == "TextAsset" ? "text of " + name : name});
        return engine::AssetBundleFile::Pack(c);
    }
    std::string Url(const std::string& relative) const { return host->contentUrl() + relative; }

    /// Runs frames until `done`, letting network replies in between; false after ~4000 frames.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        return engine::Runtime::RunUntil(
            [&] {
                engine::WebRequest::Poll(engine::WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames);
    }

    std::string contentDir;
    std::unique_ptr<server::VornaService> host;
};
