#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ClientFixture.h"
#include "ServiceRelay.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesServerCode.h"
#include "engine/sdk/GameServicesStore.h"
#include "online/VornaPlatform.h"
#include "server/Database.h"

/// A client connected to the real service through the recording relay, with helpers to make accounts and to wait
/// for an operation's answer.
class OnlineServiceFixture : public ClientFixture {
protected:
    using Fields = std::vector<ServiceRelay::Field>;

    void SetUp() override {
        ClientFixture::SetUp();
        relay = std::make_unique<ServiceRelay>(dir / "service");
        ASSERT_TRUE(relay->started()) << relay->error();
        manager = MakeManager(relay->root(), ServiceRelay::AppId, ServiceRelay::AppSecret);
        ASSERT_TRUE(RunHandshake()) << log.Text();
        ASSERT_TRUE(RunUntil([this] { return !manager->isDownloading(); }));
    }
    void TearDown() override {
        engine::Runtime::Reset();
        relay.reset();
        ClientFixture::TearDown();
    }

    /// Runs `start` with a callback of any arguments and returns them once it has answered.
    template <class... Args>
    std::tuple<std::decay_t<Args>...> Await(
        const std::type_identity_t<std::function<void(std::function<void(Args...)>)>>& start) {
        std::optional<std::tuple<std::decay_t<Args>...>> got;
        start([&](Args... args) { got.emplace(args...); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); })) << "no answer";
        return got.value_or(std::tuple<std::decay_t<Args>...>{});
    }
    std::pair<bool, std::string> AwaitResult(const std::function<void(online::User::ResultCallback)>& start) {
        auto [ok, error] = Await<bool, const std::string&>(start);
        return {ok, error};
    }
    bool AwaitFlag(const std::function<void(std::function<void(bool)>)>& start) {
        return std::get<0>(Await<bool>(start));
    }

    /// Creates the account `name` (password `name` + "-pw") and logs it in; returns the local user.
    online::UserPtr LogIn(const std::string& name) {
        auto* platform = online::VornaManager::platform();
        auto [ok, error] = AwaitResult([&](auto cb) { platform->Authenticate(name, name + "-pw", cb); });
        if (!ok) {
            auto created = online::VornaManager::localUser();
            created->password = name + "-pw";
            std::tie(ok, error) = AwaitResult([&](auto cb) { created->Update(cb); });
            EXPECT_TRUE(ok) << error;
            std::tie(ok, error) = AwaitResult([&](auto cb) { platform->Authenticate(name, name + "-pw", cb); });
        }
        EXPECT_TRUE(ok) << error;
        return online::VornaManager::localUser();
    }
    void LogOut() {
        bool done = false;
        online::VornaManager::platform()->Logout([&] { done = true; });
        EXPECT_TRUE(RunUntil([&] { return done; }));
    }

    /// Signs `player` in to the game services (with server codes) and returns their id there with a fresh server
    /// code, the proof a platform login needs.
    std::pair<std::string, std::string> GameServicesIdentity(const std::string& player) {
        engine::GameServicesStore::SetDeviceAccount(player);
        engine::GameServicesConfig config;
        config.requestServerAuthCode = true;
        engine::GameServices::InitializeInstance(config);
        std::optional<bool> signedIn;
        engine::GameServices::Instance().Authenticate([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(RunUntil([&] { return signedIn.has_value(); }) && *signedIn);
        return {engine::GameServices::Instance().GetUserId(), engine::GameServicesServerCode::Get()};
    }

    /// The last request of `action` to `path`.
    ServiceRelay::Received Last(const std::string& path, const std::string& action) {
        auto all = relay->Requests(path, action);
        EXPECT_FALSE(all.empty()) << path << " " << action;
        return all.empty() ? ServiceRelay::Received{} : all.back();
    }
    /// The service's own database, as its owner commands open it.
    std::unique_ptr<server::Database> OwnerDatabase() {
        std::string error;
        auto db = server::Database::Open(dir / "service" / "vorna.db", error);
        EXPECT_TRUE(db) << error;
        return db;
    }

    std::unique_ptr<ServiceRelay> relay;
    online::VornaManager* manager = nullptr;
};
