/*
 * Checks how a version number fetched from the content host is compared with the built-in 1.000025
 * and shown on a label, with a panel that appears only for a higher number. A test serves the
 * version file, starts the check, waits until both of its requests are answered and then reads
 * label and panel. The log is the only signal that the replies are in, so a test that starts a
 * second check must clear it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "services/VersionCheck.h"
#include "tests/services/PlatformTest.h"

using namespace engine;

namespace {

class VersionCheckTest : public PlatformTest {
protected:
    // Creates a new label, panel and check on each call and overwrites the pointers. The check
    // stays inactive until it knows its label and panel, because activation sends the requests.
    void StartCheck() {
        label = SceneObject::Create("VersionText")->AddComponent<Text>();
        panel = SceneObject::Create("UpdatePanel");
        panel->SetActive(false);
        auto* go = SceneObject::Create("VersionCheck");
        go->SetActive(false);
        check = go->AddComponent<VersionCheck>();
        check->urltext = label;
        check->UpdateTrans = panel->transform();
        go->SetActive(true);
    }
    /// Both requests of the check answered.
    void WaitForReplies() {
        // Successes and errors are added up, so any mix of two replies ends the wait. Lines left
        // from an earlier check would count too and end it at once.
        EXPECT_TRUE(RunUntil([&] {
            return log.Count("Database connection working!") + log.Count("Database connection error") >= 2;
        }));
    }

    Text* label = nullptr;
    SceneObject* panel = nullptr;
    VersionCheck* check = nullptr;
    LogCapture log;
};

TEST_F(VersionCheckTest, AHigherSiteVersionShowsThePanelAndTheRecommendation) {
    Serve("version.txt", "1.1");
    StartCheck();
    EXPECT_EQ(check->url, service->contentUrl() + "version.txt");
    WaitForReplies();
    EXPECT_EQ(log.Count("Database connection working! Response: 1.1"), 2) << "the file is asked for twice";
    EXPECT_TRUE(check->fristload);
    // The literal is split after the escapes because a hex escape takes in every hex digit that
    // follows, and the 1 of the version would become part of it.
    EXPECT_EQ(label->text, "New Version\xEF\xBC\x9A" "1.1  Current Version\xEF\xBC\x9A" "1.000025Recommend to update");
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(VersionCheckTest, TheSameOrALowerVersionShowsNoPanel) {
    // The trailing line break does not disturb the comparison, 1.000025 still being equal, but the
    // label shows the served text unchanged.
    for (const char* site : {"1.000025", "1.000025\n", "0.9"}) {
        SCOPED_TRACE(site);
        Serve("version.txt", site);
        log.Clear();
        StartCheck();
        WaitForReplies();
        EXPECT_EQ(label->text, std::string("New Version\xEF\xBC\x9A") + site + "  Current Version\xEF\xBC\x9A" "1.000025");
        EXPECT_FALSE(panel->activeSelf());
        Object::DestroyImmediate(check->sceneObject());
    }
}

TEST_F(VersionCheckTest, AFileThatIsNoNumberShowsTheTextAndNoPanel) {
    Serve("version.txt", "soon");
    StartCheck();
    WaitForReplies();
    EXPECT_TRUE(log.Contains("The version file holds no version number"));
    EXPECT_EQ(label->text, "New Version\xEF\xBC\x9Asoon  Current Version\xEF\xBC\x9A" "1.000025");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(VersionCheckTest, AFailedRequestIsLoggedAndSaysNoInternetOnlyWhenOffline) {
    // No version file on the host: the request fails with the HTTP status.
    StartCheck();
    // A marker: a request that fails while the device is online must leave the label alone.
    label->text = "before";
    WaitForReplies();
    EXPECT_EQ(log.Count("Database connection error: "), 2);
    EXPECT_EQ(label->text, "before");
    EXPECT_FALSE(panel->activeSelf());

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    log.Clear();
    Object::DestroyImmediate(check->sceneObject());
    StartCheck();
    WaitForReplies();
    EXPECT_EQ(label->text, "No internet");
}

TEST_F(VersionCheckTest, TheStoreButtonOpensTheAppsStorePage) {
    Serve("version.txt", "2");
    StartCheck();
    // Called without waiting for the replies, as the store page does not depend on the version
    // found.
    check->GoToStore();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], "https://play.google.com/store/apps/details?id=com.quorvane.prizeparade");
}

}  // namespace
