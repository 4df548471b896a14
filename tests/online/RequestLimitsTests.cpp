// The service's own limits on what a request carries, reached on the client's normal path: custom data saved with
// an account update and mail sent to a user, at each limit and one byte over it.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "online/Mail.h"

using namespace online;

namespace {

class RequestLimitsTest : public OnlineServiceFixture {};

}  // namespace

TEST_F(RequestLimitsTest, CustomDataUpTo64KbIsSavedAndOneByteMoreIsRefused) {
    auto ann = LogIn("ann");
    // The field is the table's JSON text: {"blob":"..."} is 11 bytes around the text.
    constexpr size_t kLimit = 64 * 1024;
    ann->customData->Set("blob", std::string(kLimit - 11, 'x'));
    auto [saved, error] = AwaitResult([&](auto cb) { ann->Update(cb); });
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(ann->customData->Find("blob")->ToText().size(), kLimit - 11) << "the saved record came back";

    ann->customData->Set("blob", std::string(kLimit - 10, 'x'));
    std::tie(saved, error) = AwaitResult([&](auto cb) { ann->Update(cb); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "CustomData too long (at most 65536 bytes)");
}

TEST_F(RequestLimitsTest, MailUpTo10000BytesIsSentAndOneByteMoreIsRefused) {
    LogIn("bob");
    LogIn("ann");
    auto [sent, error] =
        AwaitResult([&](auto cb) { Mail::Send("bob", "Hello", std::string(10000, 'm'), false, cb); });
    EXPECT_TRUE(sent) << error;
    std::tie(sent, error) =
        AwaitResult([&](auto cb) { Mail::Send("bob", "Hello", std::string(10001, 'm'), false, cb); });
    EXPECT_FALSE(sent);
    EXPECT_EQ(error, "Mail too long");
}
