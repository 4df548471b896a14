/*
 * Pins how date text and server replies are read and written back. Text that does not fit the
 * format gives an empty result instead of a best guess, and the reply reader puts defaults in
 * place of fields it cannot use. The summary line shows the outcome and sets the version against
 * 3.0.15.
 */
#include <gtest/gtest.h>

#include "online/VornaServerInfo.h"
#include "online/VornaUtils.h"

using namespace online;

TEST(VornaUtils, ExactDates) {
    auto d = VornaUtils::ToDatetime("2024-02-29 23:59:58");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year(), 2024);
    EXPECT_EQ(d->month(), 2);
    EXPECT_EQ(d->day(), 29);
    EXPECT_EQ(d->hour(), 23);
    EXPECT_EQ(d->minute(), 59);
    EXPECT_EQ(d->second(), 58);
    EXPECT_EQ(VornaUtils::ToText(*d), "2024-02-29 23:59:58");
    EXPECT_EQ(VornaUtils::ToText(*d, "yyyy-MM-dd HH:mm"), "2024-02-29 23:59");

    // Near misses of the default format, among them a missing leading zero, a day 2023 does not
    // have, hour 24 and extra characters around a valid date.
    const char* refused[] = {"2024-5-01 10:00:00", "2023-02-29 10:00:00", "2024-01-01 24:00:00",
                             "2024-01-01 10:00:00Z", " 2024-01-01 10:00:00", "2024-01-01T10:00:00",
                             "2024-13-01 10:00:00", ""};
    for (auto r : refused) EXPECT_FALSE(VornaUtils::ToDatetime(r)) << r;
    EXPECT_TRUE(VornaUtils::ToDatetime("2024-5-1", "yyyy-M-d"));
}

TEST(VornaUtils, Defaults) {
    auto fallback = DateTime::FromParts(2000, 1, 1);
    EXPECT_EQ(VornaUtils::ToDatetimeOrDefault("bad", fallback), fallback);
    EXPECT_EQ(VornaUtils::ToDatetimeOrDefault("bad"), DateTime::MinValue());
    EXPECT_EQ(VornaUtils::ToText(DateTime::MinValue()), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::FromParts(1970, 1, 1));
}

TEST(VornaServerInfo, ReadFromInfoReply) {
    JsonTable reply;
    reply.Set("version", "3.0.15");
    reply.Set("time", "2024-05-01 10:20:30");
    // Text in capitals still reads as true, while the number 1 in the second reply reads as false.
    reply.Set("requireUpdate", "TRUE");
    reply.Set("settings", "{\"motd\":\"hi\"}");
    reply.Set("responseEncrypted", true);
    auto info = VornaServerInfo::FromReply(reply);
    EXPECT_TRUE(info.requireUpdate);
    EXPECT_TRUE(info.responseEncrypted);
    ASSERT_TRUE(info.settings);
    EXPECT_EQ(info.settings->Find("motd")->ToText(), "hi");
    EXPECT_EQ(info.ToString(), "[Vorna Server Info] Version: 3.0.15 (match) | Time: 2024-05-01 10:20 | Update required: True");

    JsonTable odd;
    odd.Set("version", "3.0.2");
    odd.Set("time", "yesterday");
    odd.Set("requireUpdate", 1);
    odd.Set("settings", JsonValue(MakeTable()));  // an object, not its text, gives no table
    auto info2 = VornaServerInfo::FromReply(odd);
    EXPECT_FALSE(info2.settings);
    EXPECT_FALSE(info2.requireUpdate);
    EXPECT_EQ(info2.time, DateTime::MinValue());
    // The version compares as text, not by numeric parts: at the first difference '2' beats '1',
    // so 3.0.2 ranks above 3.0.15.
    EXPECT_EQ(info2.ToString(), "[Vorna Server Info] Version: 3.0.2 (greater: 3.0.15) | Time: 0001-01-01 00:00 | Update required: False");

    JsonTable older;
    // 3.0.1 is a prefix of 3.0.15 and therefore ranks lower, as does the empty version of a
    // default-built object.
    older.Set("version", "3.0.1");
    EXPECT_NE(VornaServerInfo::FromReply(older).ToString().find("(lower: 3.0.15)"), std::string::npos);
    EXPECT_EQ(VornaServerInfo().ToString(), "[Vorna Server Info] Version:  (lower: 3.0.15) | Time: 0001-01-01 00:00 | Update required: False");
}
