#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"

/// A fresh runtime with its data folder in a temporary directory, the log captured and muted.
class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("online-tests-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Prefs::SetPath((dir / "prefs").string());
        engine::Prefs::Reload();
        engine::CredentialStore::SetPath((dir / "credentials").string());
    }
    void TearDown() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(true);
        std::filesystem::remove_all(dir);
    }

    /// A manager on its own object, set up as the scene would before its first frame.
    online::VornaManager* MakeManager(const std::string& root, const std::string& appId, const std::string& appSecret,
                                      float pingInterval = 0.0f) {
        // Built inactive, as a scene sets a component's fields before it wakes.
        auto* go = engine::SceneObject::Create("VornaManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<online::VornaManager>();
        manager->appId = appId;
        manager->appSecret = appSecret;
        manager->urlRootProduction = root;
        manager->pingIntervalSeconds = pingInterval;
        go->SetActive(true);
        return manager;
    }

    /// Runs frames until `done`, waiting briefly for network activity between frames; false after ~20 s.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        return engine::Runtime::RunUntil(
            [&] {
                engine::WebRequest::Poll(engine::WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames);
    }

    /// Runs until the manager's handshake is over (initialised, or nothing left in the pipe).
    static bool RunHandshake() {
        return RunUntil([] { return online::VornaManager::isInitialized(); });
    }

    std::filesystem::path dir;
    engine::LogCapture log;
};
