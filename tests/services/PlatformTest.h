#pragma once
// The platform services against the real online service and content host, run in-process on an ephemeral
// loopback port; the content folder is the test's own.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sdk/GameServicesServerCode.h"
#include "services/WebAdress.h"
#include "tests/game/OnlineGameTest.h"

class PlatformTest : public OnlineGameTest {
protected:
    void SetUp() override {
        OnlineGameTest::SetUp();
        contentDir = dataDir + "/content";
        std::filesystem::create_directories(contentDir + "/post");
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = kAppId;
        settings.appSecret = kAppSecret;
        settings.passwordIterations = 1000;
        settings.contentDir = contentDir;
        // The service checks platform logins with the game-services stand-in's key, as the game's embedded one does.
        settings.platformKeyFile = engine::GameServicesServerCode::PublicKeyFile();
        service.reset();
        service = std::make_unique<server::VornaService>(settings);
        ASSERT_GT(service->Start(), 0) << service->error();
        WebAdress::url_pre = service->contentUrl();
    }

    /// Writes a file of the content host (path under the content folder).
    void Serve(const std::string& path, const std::string& contents) {
        std::ofstream out(contentDir + "/" + path, std::ios::binary | std::ios::trunc);
        out << contents;
    }

    std::string contentDir;
};
