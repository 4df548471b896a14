/*
 * Checks how a User is filled from JSON text, from a JsonTable and from another User, and how
 * StateAt turns the last-seen time into a presence state. No service is involved: a test builds
 * users from literal records and reads the values back. Reading a second record into the same user
 * merges it, so many cases turn on what stays and what is replaced.
 */
#include <gtest/gtest.h>

#include "online/MiniJSON.h"
#include "online/User.h"
#include "online/VornaUtils.h"

using namespace online;

TEST(UserRecord, FullRecord) {
    User u(R"({"Id":"42","GUID":"g-1","LastSeen":"2024-05-01 10:20:30","Username":"ann","Email":"a@b.c",
               "CustomData":{"ticket":10},"AppCustomData":{"x":true},
               "Platforms":[{"PlatformKey":"GameCenter","PlatformId":"p1"},null,{"PlatformKey":"Other"}]})");
    EXPECT_EQ(u.idLong(), 42);
    EXPECT_EQ(u.id(), "42");
    EXPECT_EQ(u.sessionToken(), "g-1");
    ASSERT_TRUE(u.lastSeen());
    EXPECT_EQ(VornaUtils::ToText(*u.lastSeen()), "2024-05-01 10:20:30");
    EXPECT_EQ(u.userName(), "ann");
    EXPECT_EQ(u.email, "a@b.c");
    EXPECT_EQ(u.customData->Find("ticket")->ToText(), "10");
    EXPECT_TRUE(u.appCustomData->Find("x")->asBool());
    ASSERT_EQ(u.platforms().size(), 3u);
    EXPECT_EQ(u.platforms()[0].platformKey, "GameCenter");
    EXPECT_EQ(u.platforms()[0].platformId, "p1");
    // A null entry in the list still takes its place as an empty platform, so positions match the
    // record: three entries in, three out.
    EXPECT_EQ(u.platforms()[1].platformKey, "");
    EXPECT_EQ(u.platforms()[2].platformId, "");
    EXPECT_FALSE(u.authenticated());
    EXPECT_TRUE(u.friends().empty());
}

TEST(UserRecord, ReadingRules) {
    // A key that is absent or null leaves the old value. A text that cannot be read does not:
    // "abc" turns Id into 0, and a badly formed LastSeen clears the time. CustomData counts only
    // as an object, and then replaces the whole table, so {"other":1} drops the ticket. A record
    // that is a list or no JSON at all changes nothing.
    struct Case {
        const char* record;
        std::int64_t id;
        bool lastSeenSet;
        const char* email;
        const char* ticket;  // text of customData "ticket", "" when absent
    };
    // Each record is read into a user that already holds id 7, last seen, e-mail "old" and ticket 5.
    const Case cases[] = {
        {R"({"Id":"abc"})", 0, true, "old", "5"},
        {R"({"Id":12})", 12, true, "old", "5"},
        {R"({"Id":1e16})", 10000000000000000, true, "old", "5"},
        {R"({"Id":" 9 "})", 9, true, "old", "5"},
        {R"({"Id":null})", 7, true, "old", "5"},
        {R"({"LastSeen":""})", 7, false, "old", "5"},
        {R"({"LastSeen":"2024-5-1 10:00:00"})", 7, false, "old", "5"},
        {R"({"Email":null})", 7, true, "old", "5"},
        {R"({"Email":"new"})", 7, true, "new", "5"},
        {R"({"CustomData":[1,2]})", 7, true, "old", "5"},
        {R"({"CustomData":"{\"ticket\":1}"})", 7, true, "old", "5"},
        {R"({"CustomData":{"other":1}})", 7, true, "old", ""},
        {R"([{"Id":3}])", 7, true, "old", "5"},
        {"not json", 7, true, "old", "5"},
    };
    for (auto& c : cases) {
        User u(R"({"Id":7,"LastSeen":"2024-01-01 00:00:00","Email":"old","CustomData":{"ticket":5}})");
        u.FromJson(c.record);
        EXPECT_EQ(u.idLong(), c.id) << c.record;
        EXPECT_EQ(u.lastSeen().has_value(), c.lastSeenSet) << c.record;
        EXPECT_EQ(u.email, c.email) << c.record;
        auto t = u.customData->Find("ticket");
        EXPECT_EQ(t ? t->ToText() : "", c.ticket) << c.record;
    }
}

TEST(UserRecord, PlatformsAreReplacedOnlyByAList) {
    User u(R"({"Platforms":[{"PlatformKey":"a","PlatformId":"1"}]})");
    // A value of the wrong type keeps the one platform, while an empty list is a valid value and
    // removes it.
    u.FromJson(R"({"Platforms":"none"})");
    EXPECT_EQ(u.platforms().size(), 1u);
    u.FromJson(R"({"Platforms":[]})");
    EXPECT_TRUE(u.platforms().empty());
}

TEST(UserRecord, FromUserCopiesValuesAndSharesTables) {
    User source(R"({"Id":5,"GUID":"tok","Username":"bob","Email":"b@c.d","CustomData":{"ticket":3}})");
    source.password = "pw";
    User target(R"({"Id":1,"LastSeen":"2024-01-01 00:00:00","Platforms":[{"PlatformKey":"k"}]})");
    target.FromUser(source);
    EXPECT_EQ(target.idLong(), 5);
    EXPECT_EQ(target.userName(), "bob");
    EXPECT_EQ(target.sessionToken(), "tok");
    EXPECT_EQ(target.email, "b@c.d");
    EXPECT_TRUE(target.lastSeen());  // the source has none: the target keeps its own
    // An empty list in the source does not clear the target's list, just as a missing time does
    // not clear its time. The password is not copied at all.
    EXPECT_EQ(target.platforms().size(), 1u);
    EXPECT_EQ(target.password, "");
    // This compares pointers: both users now hold one table, so the 9 set through the target
    // replaces the 3 seen through the source.
    EXPECT_EQ(target.customData, source.customData);
    target.customData->Set("ticket", 9);
    EXPECT_EQ(source.customData->Find("ticket")->ToText(), "9");
}

TEST(UserRecord, ConstructorsStartFromDefaults) {
    User authenticated(true);
    EXPECT_TRUE(authenticated.authenticated());
    EXPECT_EQ(authenticated.idLong(), 0);
    JsonTable t;
    t.Set("Username", "zed");
    User fromTable(t);
    EXPECT_EQ(fromTable.userName(), "zed");
    EXPECT_TRUE(fromTable.customData->empty());
    EXPECT_FALSE(fromTable.underage());
}

TEST(ProfileState, PresenceThresholds) {
    auto now = DateTime::FromParts(2024, 1, 1, 12, 0, 0);
    // Builds a user last seen the given number of seconds before now, by writing that time into a
    // record, so the test also passes through the reading of dates.
    auto seen = [&](int secondsAgo) {
        Profile p;
        User u(R"({"LastSeen":")" + VornaUtils::ToText({now.ticks - secondsAgo * DateTime::TicksPerSecond}) + "\"}");
        return u;
    };
    // A user without a last-seen time is offline. The first limit is for being online, the second
    // for playing, and the playing limit is inclusive: with 120 and 120, 120 seconds is still
    // playing and 121 is offline. With 300 and 60, 100 seconds is past playing but within online.
    EXPECT_EQ(User().StateAt(now, 120, 120), engine::UserState::Offline);
    EXPECT_EQ(seen(100).StateAt(now, 120, 120), engine::UserState::Playing);
    EXPECT_EQ(seen(120).StateAt(now, 120, 120), engine::UserState::Playing);
    EXPECT_EQ(seen(121).StateAt(now, 120, 120), engine::UserState::Offline);
    EXPECT_EQ(seen(100).StateAt(now, 120, 0), engine::UserState::Online);
    EXPECT_EQ(seen(100).StateAt(now, 300, 60), engine::UserState::Online);
}
