/*
 * Checks the log files that FileLogger writes: the form of a line, the file's name, and what
 * happens on disabling, on destruction and when the file cannot be written. The fixture replaces
 * the local clock with its own time, so names and lines can be compared exactly. Messages go in
 * through the engine's log, and the tests read the resulting file back. The name is taken from the
 * clock when the logger is enabled, so a test that wants another file moves the clock before
 * enabling it again.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ToolsFixture.h"
#include "engine/core/AtomicFile.h"
#include "physics/tools/FileLogger.h"

using engine::SceneObject;
using engine::LogType;
using GV::FileLogger;

namespace {

// A std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2. Fields
// not set here, such as the weekday, stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class FileLoggerTest : public ToolsTest {
protected:
    std::tm now = LocalTime(2026, 3, 4, 13, 5, 9);
    void SetUp() override {
        ToolsTest::SetUp();
        // The function reads the member at each call, so a test changes the time just by assigning
        // to it.
        FileLogger::SetLocalClock([this] { return now; });
    }
    void TearDown() override {
        // The clock function holds a pointer to this fixture, so it is removed before the fixture
        // goes away.
        FileLogger::SetLocalClock(nullptr);
        ToolsTest::TearDown();
    }
    // A file that cannot be read gives a marker text, so a comparison fails with a clear message.
    static std::string Contents(const std::string& path) {
        return engine::AtomicFile::Read(path).value_or("<missing>");
    }
};

TEST_F(FileLoggerTest, LinesHoldClockFrameStepTimesKindTextAndStack) {
    const struct {
        // Edge cases of the format: hour 0 is written as 12 and 13 as 01, a frame number longer
        // than six digits is not cut, 1/60 is rounded to 0.016667, and Info appears as Log. Each
        // character outside ASCII becomes one question mark, however many bytes it has. An empty
        // stack still leaves the separator.
        std::tm now;
        int frame, step;
        float frameTime, fixedStep;
        LogType type;
        const char *condition, *stack, *expected;
    } cases[] = {
        {LocalTime(2026, 1, 1, 13, 5, 9), 42, 7, 0.125f, 0.02f, LogType::Warning, "x", "",
         "01:05:09 000042 000007 0.125 0.02 Warning: x; \r\n"},
        {LocalTime(2026, 1, 1, 0, 0, 0), 1234567, 0, 1.0f / 60, 0.02f, LogType::Info, "hello", "at main",
         "12:00:00 1234567 000000 0.016667 0.02 Log: hello; at main\r\n"},
        {LocalTime(2026, 1, 1, 12, 30, 59), 0, 3, 0, 1e-5f, LogType::Error, "bad", "s",
         "12:30:59 000000 000003 0 1E-05 Error: bad; s\r\n"},
        {LocalTime(2026, 1, 1, 23, 59, 1), 5, 5, 0.5f, 0.02f, LogType::Exception, "caf\xc3\xa9 \xe2\x82\xac!", "",
         "11:59:01 000005 000005 0.5 0.02 Exception: caf? ?!; \r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FileLogger::FormatLine(c.now, c.frame, c.step, c.frameTime, c.fixedStep, c.type,
                                                     c.condition, c.stack));
}

TEST_F(FileLoggerTest, TheFileIsNamedAfterTheEnablingOnTheTwelveHourClock) {
    auto* logger = SceneObject::Create("Logger")->AddComponent<FileLogger>();
    EXPECT_EQ(dataDir + "/log20260304010509.txt", logger->logName());
}

TEST_F(FileLoggerTest, EveryMessageIsAppendedAsOneLineWithFrameAndStep) {
    MakeWorld();
    Step(1);
    auto* logger = SceneObject::Create("Logger")->AddComponent<FileLogger>();
    // Frame and step come out as 1 + 2 = 3, so the step made before the logger existed counts too.
    Step(2);
    engine::Log::Warning("first");
    engine::Log::Info("second");
    // An assertion that holds writes nothing, hence three lines for four calls.
    engine::Log::Assert(true, "holds");
    engine::Log::Assert(false, "third");
    const std::string text = Contents(logger->logName());
    EXPECT_EQ("01:05:09 000003 000003 0.02 0.02 Warning: first; \r\n"
              "01:05:09 000003 000003 0.02 0.02 Log: second; \r\n"
              "01:05:09 000003 000003 0.02 0.02 Assert: third; \r\n",
              text);
}

TEST_F(FileLoggerTest, NothingIsWrittenWhileDisabledAndReEnablingStartsANewFile) {
    auto* logger = SceneObject::Create("Logger")->AddComponent<FileLogger>();
    // Kept as a copy, because enabling the logger again changes its name.
    const std::string first = logger->logName();
    engine::Log::Info("one");
    logger->setEnabled(false);
    engine::Log::Info("lost");
    // A new time gives the second file its own name: 14:00:00 becomes 020000.
    now = LocalTime(2026, 3, 4, 14, 0, 0);
    logger->setEnabled(true);
    engine::Log::Info("two");
    EXPECT_EQ(dataDir + "/log20260304020000.txt", logger->logName());
    EXPECT_EQ("01:05:09 000000 000000 0 0.02 Log: one; \r\n", Contents(first));
    EXPECT_EQ("02:00:00 000000 000000 0 0.02 Log: two; \r\n", Contents(logger->logName()));
}

TEST_F(FileLoggerTest, AnExistingFileOfTheSameNameIsAppendedTo) {
    auto* go = SceneObject::Create("Logger");
    // While the object is inactive the logger is not enabled, yet its file name can already be
    // asked for. The test uses this to put a file there first.
    go->SetActive(false);
    auto* logger = go->AddComponent<FileLogger>();
    ASSERT_TRUE(engine::AtomicFile::Write(logger->logName(), "earlier\r\n"));
    go->SetActive(true);
    engine::Log::Info("later");
    EXPECT_EQ("earlier\r\n01:05:09 000000 000000 0 0.02 Log: later; \r\n", Contents(logger->logName()));
}

TEST_F(FileLoggerTest, AFileThatCannotBeWrittenIsReportedOnceAndNothingBreaks) {
    engine::LogCapture log;
    // The data folder's place is taken by a plain file, so no log file can be made under it.
    const std::string blocked = dataDir + "/blocked";
    ASSERT_TRUE(engine::AtomicFile::Write(blocked, "x"));
    engine::Application::SetPersistentDataPath(blocked);
    SceneObject::Create("Logger")->AddComponent<FileLogger>();
    engine::Log::Info("a");
    engine::Log::Info("b");
    // Two messages were logged, but the failure is reported for the first one alone.
    EXPECT_EQ(1, log.Count("FileLogger: cannot write"));
    // Other listeners still get the messages that could not be written.
    EXPECT_TRUE(log.Contains("b"));
}

TEST_F(FileLoggerTest, WhatStandsAtTheLogsPlaceAndCannotBeReadIsLeftAlone) {
    engine::LogCapture log;
    auto* go = SceneObject::Create("Logger");
    go->SetActive(false);
    auto* logger = go->AddComponent<FileLogger>();
    // A folder of that name, holding a file: it must not be replaced by a one-line log.
    std::filesystem::create_directories(logger->logName());
    ASSERT_TRUE(engine::AtomicFile::Write(logger->logName() + "/keep", "kept"));
    go->SetActive(true);
    engine::Log::Info("later");
    // The folder and its content are as before, so the logger did not clear the way for its own
    // file.
    EXPECT_EQ("kept", Contents(logger->logName() + "/keep"));
    EXPECT_EQ(1, log.Count("FileLogger: cannot write"));
}

TEST_F(FileLoggerTest, DestroyingTheLoggerUnsubscribesIt) {
    auto* logger = SceneObject::Create("Logger")->AddComponent<FileLogger>();
    // Copied now, since the logger is gone after the next line.
    const std::string path = logger->logName();
    engine::Object::DestroyImmediate(logger->sceneObject());
    engine::Log::Info("after");
    // No message came while the logger lived, so this also shows that enabling it does not create
    // the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
