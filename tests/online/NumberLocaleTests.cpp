// Numbers in requests and replies are written and read with a point whatever the process's locale.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "CommaLocale.h"
#include "online/MiniJSON.h"
#include "online/User.h"
#include "online/VornaNumbers.h"

using namespace online;

TEST_F(ClientFixture, NumbersKeepTheirPointUnderALocaleWithADecimalComma) {
    CommaLocale comma(dir);
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";

    // A balance read back from a reply through its text, as the game does with "ticket".
    User user(R"({"CustomData":{"ticket":10,"ratio":0.25,"big":1e20}})");
    EXPECT_EQ(user.customData->Find("ticket")->ToText(), "10");
    EXPECT_EQ(MiniJSON::jsonEncode(*user.customData).value_or(""), R"({"ticket":10, "ratio":0.25, "big":1E+20})");
    EXPECT_EQ(VornaNumbers::Format(-1234.5), "-1234.5");
    EXPECT_EQ(VornaNumbers::ToDouble(JsonValue("12.5")), 12.5);
}
