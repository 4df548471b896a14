/*
 * Resets the engine's global state around each test and points its files into a folder of the
 * test's own. A derived fixture that overrides SetUp must call this one first, because it creates
 * dataDir.
 */
#pragma once
// A fresh runtime for each test: no objects, no scenes, time at zero, files in a private temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, and suite and test
        // name separate the tests within one.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("pp-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Prefs::SetPath(dataDir + "/prefs");
        engine::CredentialStore::SetPath(dataDir + "/credentials");
        // A fixed seed makes random values repeat from run to run.
        engine::Random::InitState(0);
        engine::Log::SetEcho(std::getenv("TEST_LOG") != nullptr);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        std::error_code ec;
        // With an error code remove_all reports failure without throwing, so leftover files do not
        // fail the test.
        std::filesystem::remove_all(dataDir, ec);
    }
    /// Runs `n` frames of `dt` seconds.
    static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Runtime::RunFrames(n, dt); }

    std::string dataDir;
};
