/*
 * Covers three independent helpers: resolving a relative URL, hiding secrets in log text, and
 * loading or creating the app's credentials. The first two only compare strings. The credentials
 * test works on a real folder and on the process's environment, so it clears both before and
 * after, and its steps build on one another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "online/UrlResolver.h"
#include "online/VornaAppCredentials.h"
#include "online/VornaLogRedactor.h"

using namespace online;

TEST(UrlResolver, RelativeReferences) {
    struct Case {
        const char* base;
        const char* ref;
        const char* expected;
    };
    // A relative name replaces whatever follows the last slash of the base path, so index.html
    // goes but api/ stays. A reference starting with // keeps only the scheme, and one starting
    // with ? keeps the path and replaces the query.
    const Case cases[] = {
        {"http://h:8/api/", "users.php", "http://h:8/api/users.php"},
        {"http://h:8/api/index.html", "users.php", "http://h:8/api/users.php"},
        {"http://h:8/api/", "../extra/login_wordpress.php", "http://h:8/extra/login_wordpress.php"},
        {"http://h:8/api/", "/root.php", "http://h:8/root.php"},
        {"http://h:8/api/", "https://other/x", "https://other/x"},
        {"http://h:8/api/", "//other/x", "http://other/x"},
        {"http://h:8/api/?q=1", "?p=2", "http://h:8/api/?p=2"},
        {"http://h:8", "server.php", "http://h:8/server.php"},
        {"http://h:8/a/b/", "./c/../d.php", "http://h:8/a/b/d.php"},
    };
    for (auto& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.ref), c.expected) << c.base << " + " << c.ref;
}

TEST(VornaLogRedactor, TokensAtAnyDepthAndSecretsInEveryForm) {
    VornaLogRedactor r;
    // The slash, plus and equals signs make this secret look different when it is percent-encoded
    // or JSON-escaped, and each form has to be found.
    r.AddSecret("se/cr+et==");
    r.AddSecret("ab");  // too short to hide safely: ignored
    // JSON text is parsed and written again, which is why the expected text has spaces after its
    // commas. A string member that itself holds JSON is treated the same way.
    EXPECT_EQ(r.Redact(R"({"token":"t1","x":{"GUID":"g1","n":1},"message":"{\"GUID\":\"g2\",\"Id\":3}"})"),
              R"({"token":"", "x":{"GUID":"", "n":1}, "message":"{\"GUID\":\"\", \"Id\":3}"})");
    EXPECT_EQ(r.Redact("Sending: u?data=se%2Fcr%2Bet%3D%3D&x=se/cr+et=="), "Sending: u?data=***&x=***");
    EXPECT_EQ(r.Redact("not json \"se\\/cr+et==\""), "not json \"***\"");
    EXPECT_EQ(r.Redact("ab cd"), "ab cd");
}

TEST(VornaAppCredentials, EnvironmentThenFolderFileCreatedOwnerOnly) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("vorna-app-" + std::to_string(::getpid())) / "data";
    std::filesystem::remove_all(dir.parent_path());
    ::unsetenv("VORNA_APP_ID");
    ::unsetenv("VORNA_APP_SECRET");
    // Load only reads: with no variables and no file it gives nothing and leaves the creating to
    // LoadOrCreate.
    EXPECT_FALSE(VornaAppCredentials::Load(dir));

    std::string error;
    auto made = VornaAppCredentials::LoadOrCreate(dir, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->appSecret.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / VornaAppCredentials::FileName).c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The second call must read the stored file; new values here would mean the app changes its
    // identity at every start.
    auto again = VornaAppCredentials::LoadOrCreate(dir);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->appId, made->appId);
    EXPECT_EQ(again->appSecret, made->appSecret);

    ::setenv("VORNA_APP_ID", "env-id", 1);
    ::setenv("VORNA_APP_SECRET", "env-secret", 1);
    // The file from the steps above still exists, so this shows that the environment wins over it.
    // The variables are removed before the assertion, so a failure cannot leave them set for later
    // tests.
    auto env = VornaAppCredentials::Load(dir);
    ::unsetenv("VORNA_APP_ID");
    ::unsetenv("VORNA_APP_SECRET");
    ASSERT_TRUE(env);
    EXPECT_EQ(env->appId, "env-id");
    std::filesystem::remove_all(dir.parent_path());
}
