#pragma once
// The game against the real online service: the service runs in-process on an ephemeral loopback port over the
// test's data folder, and a VornaManager in the scene talks to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/WebRequest.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesStore.h"
#include "game/AutoLoginSecret.h"
#include "game/CreditSync.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"
#include "server/VornaService.h"
#include "tests/game/GameTest.h"

class OnlineGameTest : public GameTest {
protected:
    static constexpr const char* kAppId = "prize-parade-test";
    static constexpr const char* kAppSecret = "game-test-secret-5c1d";

    void SetUp() override {
        GameTest::SetUp();
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = kAppId;
        settings.appSecret = kAppSecret;
        settings.passwordIterations = 1000;  // stored hashes name their cost, so tests may pay less
        service = std::make_unique<server::VornaService>(settings);
        ASSERT_GT(service->Start(), 0) << service->error();
        engine::Application::SetDeviceUniqueIdentifier("device-under-test");
    }
    void TearDown() override {
        engine::Runtime::Reset();
        service.reset();
        GameTest::TearDown();
    }

    /// A manager set up as the scene would; `secret` other than the service's leaves it uninitialised.
    online::VornaManager* MakeManager(const std::string& secret = kAppSecret) {
        auto* go = engine::SceneObject::Create("VornaManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<online::VornaManager>();
        manager->appId = kAppId;
        manager->appSecret = secret;
        manager->urlRootProduction = root.empty() ? service->url() : root;
        manager->pingIntervalSeconds = 0.0f;
        go->SetActive(true);
        return manager;
    }
    online::VornaManager* Connect() {
        auto* m = MakeManager();
        EXPECT_TRUE(RunUntil([] { return online::VornaManager::isInitialized(); }));
        return m;
    }

    /// Runs frames until `done`, waiting briefly for network activity between frames.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        return engine::Runtime::RunUntil(
            [&] {
                engine::WebRequest::Poll(engine::WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames);
    }

    /// Runs until the service confirmed every credit change the game made, and a frame more for what follows.
    static bool Settle() {
        bool settled = RunUntil([] { return CreditSync::Get().pending() == 0; });
        engine::Runtime::RunFrames(2);
        return settled;
    }

    /// Waits for a reply of the online client.
    std::pair<bool, std::string> Wait(const std::function<void(online::User::ResultCallback)>& start) {
        std::optional<std::pair<bool, std::string>> got;
        start([&](bool ok, const std::string& e) { got.emplace(ok, e); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(false, std::string("no answer")));
    }

    /// Creates the account and leaves it logged in as the local user, with "ticket" when given.
    void CreateAccount(const std::string& name, const std::string& password, std::optional<int> ticket) {
        auto* platform = online::VornaManager::platform();
        Wait([&](auto cb) { platform->Authenticate(name, password, cb); });
        auto user = online::VornaManager::localUser();
        user->password = password;
        ASSERT_TRUE(Wait([&](auto cb) { user->Update(cb); }).first);
        ASSERT_TRUE(Wait([&](auto cb) { platform->Authenticate(name, password, cb); }).first);
        if (!ticket) return;
        online::VornaManager::localUser()->customData->Set("ticket", *ticket);
        ASSERT_TRUE(Wait([&](auto cb) { online::VornaManager::localUser()->Update(cb); }).first);
    }
    /// The account of the automatic login (named after the device), as a returning player's.
    void CreatePlayer(std::optional<int> ticket) {
        CreateAccount(engine::Application::deviceUniqueIdentifier(), AutoLoginSecret::Get(), ticket);
    }

    /// The service's own copy of the account's balance, read by logging in again (the local user is replaced).
    std::optional<int> ServiceTicket(const std::string& name, const std::string& password) {
        // Requests go one at a time in the order made: this login reads after every save made before it.
        auto [ok, error] = Wait([&](auto cb) { online::VornaManager::platform()->Authenticate(name, password, cb); });
        if (!ok) return std::nullopt;
        auto* stored = online::VornaManager::localUser()->customData->Find("ticket");
        if (!stored) return std::nullopt;
        return std::stoi(stored->ToText());
    }
    std::optional<int> PlayerTicket() {
        return ServiceTicket(engine::Application::deviceUniqueIdentifier(), AutoLoginSecret::Get());
    }

    std::unique_ptr<server::VornaService> service;
    /// Where the game reaches the service (a relay in front of it); empty: the service itself.
    std::string root;
};
