// The programs run with --window as a person runs them, and closed as a window manager closes a window.
#include <filesystem>

#include "tests/apps/Program.h"
#include "tests/support/RuntimeTest.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/XWindows.h"

namespace {

// The first two tests wait for a line of the program's output before they touch its window, and
// read the exit code and the last line only after the close.
class ProgramsInAWindowTest : public RuntimeTest {
protected:
    // The base set-up runs first, even for a test about to be skipped; a non-empty string from
    // Ensure is the reason and becomes the skip message.
    void SetUp() override {
        RuntimeTest::SetUp();
        if (const std::string& why = TestDisplay::Ensure(); !why.empty()) GTEST_SKIP() << why;
    }
    /// Whether the picture has more than one colour.
    static bool Drawn(const std::vector<engine::Color>& picture) {
        // Comparing with the first pixel inside the loop keeps an empty picture from reading
        // picture[0]; it counts as not drawn. Alpha is not compared.
        for (const engine::Color& c : picture)
            if (c.r != picture[0].r || c.g != picture[0].g || c.b != picture[0].b) return true;
        return false;
    }
};

TEST_F(ProgramsInAWindowTest, TheGameIsPlayedInAWindowUntilTheWindowIsClosed) {
    const std::string data = dataDir + "/claw";
    Program claw(CLAW_PROGRAM, {"--window", "--data", data}, dataDir + "/claw.out");
    ASSERT_TRUE(claw.WaitFor("Playing in the window", 90)) << claw.Output() << claw.Errors();
    int width = 0, height = 0;
    std::vector<engine::Color> shown = GrabWindowTitled("Prize Parade", width, height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_TRUE(Drawn(shown)) << "the play scene is in the window";
    // Asserted rather than expected, since the wait for the exit code below counts on the window
    // having been closed.
    ASSERT_TRUE(CloseWindowTitled("Prize Parade"));
    EXPECT_EQ(claw.Wait(60), 0) << claw.Errors();
    // Nobody played: the first play scene's grant of 20 credits is all there is, saved on the service.
    EXPECT_EQ(claw.LastLine(), "plays=0 drops=0 charged=0 scored=0 score=0 credits=20");
    EXPECT_TRUE(std::filesystem::exists(data + "/snapshot.png"));
}

TEST_F(ProgramsInAWindowTest, ADemoRunsLiveInAWindowUntilTheWindowIsClosed) {
    Program demo(GVDEMO_PROGRAM, {"--window", "--demo", "chain", "--size", "320x180", "--every", "10"},
                 dataDir + "/gvdemo.out");
    ASSERT_TRUE(demo.WaitFor("frame 20:", 30)) << demo.Output() << demo.Errors();
    int width = 0, height = 0;
    EXPECT_TRUE(Drawn(GrabWindowTitled("gvdemo chain", width, height)));
    EXPECT_EQ(width, 320);
    ASSERT_TRUE(CloseWindowTitled("gvdemo chain"));
    EXPECT_EQ(demo.Wait(30), 0) << demo.Errors();
    // The number after frames= is left open, because it depends on how long the window stayed up.
    EXPECT_NE(demo.LastLine().find("demo=chain frames="), std::string::npos) << demo.LastLine();
    EXPECT_NE(demo.LastLine().find(" nan=0 warnings=0"), std::string::npos) << demo.LastLine();
}

TEST_F(ProgramsInAWindowTest, WithoutADisplayTheProgramsSayThereIsNone) {
    // Set before either program is started, so that a child inheriting this environment finds no
    // display; the last argument 1 overwrites a value already there.
    setenv("DISPLAY", "", 1);
    setenv("SDL_VIDEODRIVER", "", 1);
    Program demo(GVDEMO_PROGRAM, {"--window", "--demo", "chain"}, dataDir + "/gvdemo.out");
    // The two programs end with different codes for the same failure: 4 here, 1 for claw below.
    EXPECT_EQ(demo.Wait(30), 4);
    EXPECT_NE(demo.Errors().find("gvdemo: cannot open the window: no display"), std::string::npos) << demo.Errors();
    Program claw(CLAW_PROGRAM, {"--window", "--data", dataDir + "/claw"}, dataDir + "/claw.out");
    EXPECT_EQ(claw.Wait(30), 1);
    EXPECT_NE(claw.Errors().find("claw: cannot open the window: no display"), std::string::npos) << claw.Errors();
}

}  // namespace
