#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Random.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class StorageTest : public RuntimeTest {};

TEST_F(StorageTest, PrefsSurviveAWriterKilledBetweenWriteAndRename) {
    Prefs::SetInt("P_PlayTime", 5);
    Prefs::SetString("LoginName", "tab\tand\nnewline");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile::SetBeforeRenameHook([](const std::string&) { raise(SIGKILL); });
        Prefs::SetInt("P_PlayTime", 4);
        _exit(0);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 5) << "the old file is whole";
    EXPECT_EQ(Prefs::GetString("LoginName"), "tab\tand\nnewline");
    Prefs::SetInt("P_PlayTime", 4);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 4) << "the next write replaces the stale temporary";
}

TEST_F(StorageTest, PrefsKeepTheirTypesAndExactFloats) {
    Prefs::SetFloat("musicvol", 0.1f);
    Prefs::SetInt("sound_on", 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetFloat("musicvol"), 0.1f);
    EXPECT_EQ(Prefs::GetInt("musicvol", -1), -1) << "a float is not read as an int";
    EXPECT_TRUE(Prefs::HasKey("sound_on"));
    Prefs::DeleteKey("sound_on");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("sound_on"));
    EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
}

TEST_F(StorageTest, CredentialStoreIsOwnerOnly) {
    ASSERT_TRUE(CredentialStore::Set("LoginPassword", "digest\n=value"));
    struct stat st{};
    ASSERT_EQ(::stat(CredentialStore::path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CredentialStore::Get("LoginPassword").value_or(""), "digest\n=value");
    EXPECT_FALSE(CredentialStore::Get("other").has_value());
    ::chmod(CredentialStore::path().c_str(), 0644);
    LogCapture log;
    EXPECT_TRUE(CredentialStore::Get("LoginPassword").has_value());
    ::stat(CredentialStore::path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "loose permissions are tightened";
    EXPECT_FALSE(log.Contains("digest"));
    EXPECT_TRUE(CredentialStore::Delete("LoginPassword"));
    EXPECT_FALSE(CredentialStore::Get("LoginPassword").has_value());
}

TEST_F(StorageTest, WorkersAndTimersReachTheMainThreadThroughTheDispatcher) {
    auto count = std::make_shared<std::atomic<int>>(0);
    int onMain = 0;
    auto job = BackgroundWorkers::Run([count, &onMain] {
        count->fetch_add(1);
        MainThreadDispatcher::Enqueue([&onMain] { ++onMain; });
    });
    job->Join();
    EXPECT_EQ(onMain, 0) << "nothing runs on the main thread before the frame drains the queue";
    Frames(1);
    EXPECT_EQ(onMain, 1);

    auto ticks = std::make_shared<std::atomic<int>>(0);
    {
        SystemTimer timer(0.001, [ticks] { ticks->fetch_add(1); });
        while (ticks->load() < 3) std::this_thread::yield();
    }  // joined here
    int seen = ticks->load();
    EXPECT_GE(seen, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ticks->load(), seen) << "a stopped timer ticks no more";
}

TEST_F(StorageTest, RandomIsSeededAndDeterministic) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 8; ++i) a.push_back(Random::Range(0, 100));
    Random::InitState(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0, 100), a[i]);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LT(Random::Range(3, 5), 5);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(StorageTest, OpenURLRecordsEveryAddressAndBrowsesOnlyTheWeb) {
    std::vector<std::string> browsed;
    Application::SetBrowser([&](const std::string& url) { browsed.push_back(url); });
    Application::OpenURL("https://example.org/store/apps/details?id=x");
    Application::OpenURL("file:///etc/passwd");
    Application::OpenURL("javascript:alert(1)");
    EXPECT_EQ(Application::openedURLs().size(), 3u);
    EXPECT_EQ(browsed, (std::vector<std::string>{"https://example.org/store/apps/details?id=x"}));
}

}  // namespace
