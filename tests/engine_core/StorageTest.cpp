/*
 * Checks that preferences and credentials survive on disk, and also covers worker and timer
 * dispatch, seeded random numbers and the opening of web addresses. Preference tests call
 * Prefs::Reload before reading, so that the values come from the file and not from memory. The
 * credential tests share the table kDamages: each entry spoils one file in place, and the tests
 * then check what the next store call returns, logs and leaves on disk. Since the classes under
 * test are static, every test starts from the state the fixture leaves, and steps within a test
 * build on each other.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Random.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class StorageTest : public RuntimeTest {};

TEST_F(StorageTest, PrefsSurviveAWriterKilledBetweenWriteAndRename) {
    Prefs::SetInt("P_PlayTime", 5);
    Prefs::SetString("LoginName", "tab\tand\nnewline");
    // The child gets its own copy of the process memory, so the hook it sets and its death leave
    // the parent's state as it was.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no cleanup runs: the new text is written but the rename
        // never happens.
        AtomicFile::SetBeforeRenameHook([](const std::string&) { raise(SIGKILL); });
        Prefs::SetInt("P_PlayTime", 4);
        _exit(0);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    // True only if a signal ended the child. If the hook had not run, the child would have left
    // through _exit and the test would stop here.
    ASSERT_TRUE(WIFSIGNALED(status));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 5) << "the old file is whole";
    EXPECT_EQ(Prefs::GetString("LoginName"), "tab\tand\nnewline");
    Prefs::SetInt("P_PlayTime", 4);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 4) << "the next write replaces the stale temporary";
}

TEST_F(StorageTest, PrefsKeepTheirTypesAndExactFloats) {
    // 0.1 has no exact binary form, so the equality check below passes only if the stored form
    // gives back the same float bit for bit.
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
    // The value holds a newline and an equals sign, the two characters that structure the store's
    // lines, so it must be encoded to come back whole.
    ASSERT_TRUE(CredentialStore::Set("LoginPassword", "digest\n=value"));
    struct stat st{};
    ASSERT_EQ(::stat(CredentialStore::path().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(CredentialStore::Get("LoginPassword").value_or(""), "digest\n=value");
    EXPECT_FALSE(CredentialStore::Get("other").has_value());
    ::chmod(CredentialStore::path().c_str(), 0644);
    LogCapture log;
    // This read must itself put the mode back to 0600, because nothing else touches the file
    // between the chmod and the next stat.
    EXPECT_TRUE(CredentialStore::Get("LoginPassword").has_value());
    ::stat(CredentialStore::path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "loose permissions are tightened";
    EXPECT_FALSE(log.Contains("digest"));
    EXPECT_TRUE(CredentialStore::Delete("LoginPassword"));
    EXPECT_FALSE(CredentialStore::Get("LoginPassword").has_value());
}

// The damage a data folder may suffer between runs, done to one file.
struct Damage {
    // Shown in failure messages, and compared with "removed" by the test that has to skip that
    // entry.
    const char* name;
    std::function<void(const std::string& path)> apply;
};
// The entries that cut or change the text dereference the result of Read, so the file must exist
// when they are applied. The changed byte also needs a text of at least 21 characters.
const Damage kDamages[] = {
    {"removed", [](const std::string& p) { std::remove(p.c_str()); }},
    {"emptied", [](const std::string& p) { AtomicFile::Write(p, "", 0600); }},
    {"cut short", [](const std::string& p) { AtomicFile::Write(p, AtomicFile::Read(p)->substr(0, 30), 0600); }},
    {"a byte changed",
     [](const std::string& p) {
         // The header line "credentials 1\n" takes indexes 0 to 13, so index 20 lies in the text
         // after it. The replacement always differs from the old byte: '0' becomes '1', anything
         // else becomes '0'.
         std::string text = *AtomicFile::Read(p);
         text[20] = text[20] == '0' ? '1' : '0';
         AtomicFile::Write(p, text, 0600);
     }},
    {"garbage", [](const std::string& p) { AtomicFile::Write(p, "\x01\x02 not a store", 0600); }},
};

TEST_F(StorageTest, ADamagedCredentialStoreIsRestoredFromItsCopy) {
    EXPECT_EQ(CredentialStore::state(), CredentialStore::State::Missing);
    ASSERT_TRUE(CredentialStore::Set("autologin.secret", "s3cret"));
    ASSERT_TRUE(CredentialStore::Set("other", "x"));
    EXPECT_EQ(CredentialStore::state(), CredentialStore::State::Ready);
    // Restoring must reproduce this text byte for byte, not just the same entries.
    std::string kept = *AtomicFile::Read(CredentialStore::path());
    for (const auto& damage : kDamages) {
        damage.apply(CredentialStore::path());
        LogCapture log;
        // Reading is what triggers the restore, so the file check below has to come after it. Each
        // pass thus hands a whole file to the next damage.
        EXPECT_EQ(CredentialStore::Get("autologin.secret").value_or(""), "s3cret") << damage.name;
        EXPECT_TRUE(log.Contains("it is restored from its copy " + CredentialStore::copyPath())) << damage.name;
        EXPECT_FALSE(log.Contains("s3cret"));
        EXPECT_EQ(AtomicFile::Read(CredentialStore::path()).value_or(""), kept) << damage.name;
    }
    for (const auto& damage : kDamages) {
        damage.apply(CredentialStore::copyPath());
        EXPECT_EQ(CredentialStore::Get("autologin.secret").value_or(""), "s3cret")
            << "a damaged copy leaves the store readable";
        // From the second pass on the value is already "y", yet the copy must still be written
        // again.
        ASSERT_TRUE(CredentialStore::Set("other", "y"));
        EXPECT_EQ(AtomicFile::Read(CredentialStore::copyPath()).value_or(""),
                  *AtomicFile::Read(CredentialStore::path()))
            << "the next change writes the copy again";
    }
}

TEST_F(StorageTest, ACredentialStoreWithoutAReadableCopyIsNeverWrittenOver) {
    ASSERT_TRUE(CredentialStore::Set("autologin.secret", "s3cret"));
    for (const auto& damage : kDamages) {
        // With the store and its copy both gone there is no damaged text to preserve, and the Read
        // below would have nothing to dereference.
        if (std::string(damage.name) == "removed") continue;
        // The previous pass removed both files, so each pass builds a new store and copy before
        // damaging it.
        ASSERT_TRUE(CredentialStore::Set("autologin.secret", "s3cret"));
        damage.apply(CredentialStore::path());
        // The copy must go before the first store call, or that call would restore the file from
        // it.
        std::remove(CredentialStore::copyPath().c_str());
        std::string damaged = *AtomicFile::Read(CredentialStore::path());
        LogCapture log;
        EXPECT_EQ(CredentialStore::state(), CredentialStore::State::Damaged) << damage.name;
        EXPECT_FALSE(CredentialStore::Get("autologin.secret").has_value());
        // Writing here would replace text that might still be recovered, so both changes must fail
        // and leave the damaged bytes alone.
        EXPECT_FALSE(CredentialStore::Set("autologin.secret", "new"));
        EXPECT_FALSE(CredentialStore::Delete("autologin.secret"));
        EXPECT_TRUE(log.Contains("cannot be read and has no readable copy"));
        EXPECT_EQ(AtomicFile::Read(CredentialStore::path()).value_or(""), damaged) << damage.name;
        // While a damaged file stays in place, the Set at the top of the next pass would be
        // refused.
        std::remove(CredentialStore::path().c_str());
    }
}

TEST_F(StorageTest, ACredentialStoreWrittenWithoutHeaderAndChecksumIsStillRead) {
    AtomicFile::Write(CredentialStore::path(), "6b6579=76616c7565\n", 0600);  // key=value
    EXPECT_EQ(CredentialStore::Get("key").value_or(""), "value");
    // A change rewrites the file with a header, and the entry read from the older form must be
    // carried over.
    ASSERT_TRUE(CredentialStore::Set("more", "v"));
    EXPECT_EQ(CredentialStore::Get("key").value_or(""), "value");
    EXPECT_TRUE(AtomicFile::Read(CredentialStore::path())->starts_with("credentials 1\n"));
}

TEST_F(StorageTest, WorkersAndTimersReachTheMainThreadThroughTheDispatcher) {
    auto count = std::make_shared<std::atomic<int>>(0);
    // A plain int is enough, because only the queued function changes it and that runs on the main
    // thread.
    int onMain = 0;
    auto job = BackgroundWorkers::Run([count, &onMain] {
        count->fetch_add(1);
        MainThreadDispatcher::Enqueue([&onMain] { ++onMain; });
    });
    // After the join the function is surely queued, so the zero below shows that it waits for a
    // frame and not that the worker was slow.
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
    // Five times the 1 ms period, long enough for a timer still running to show itself.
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
        // The float overload may return both ends, while the int overload leaves out the upper
        // one: Range(3, 5) gives 3 or 4. An empty int range gives its bound.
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
    // All three addresses are recorded, but only the https one reaches the browser function.
    EXPECT_EQ(Application::openedURLs().size(), 3u);
    EXPECT_EQ(browsed, (std::vector<std::string>{"https://example.org/store/apps/details?id=x"}));
}

}  // namespace
