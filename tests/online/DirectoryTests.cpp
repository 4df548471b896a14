// The directory on "users.php" (load, search, random, search_platform) against the real service.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "online/VornaReply.h"

using namespace online;

namespace {

// Gives the tests a small directory with known levels: ann 3, bob 5, cat 1. The expected search
// results follow from these numbers, and cat, logged in last, is the one who asks.
class DirectoryTest : public OnlineServiceFixture {
protected:
    void SetUp() override {
        OnlineServiceFixture::SetUp();
        // Three accounts with levels in their custom data; the last one stays logged in.
        for (auto [name, level] : {std::pair{"ann", 3}, {"bob", 5}, {"cat", 1}}) {
            auto user = LogIn(name);
            // Setting the level changes the local object. The Update that follows sends it to the
            // service, and without it the searches by level would find nobody.
            user->customData->Set("level", level);
            auto [ok, error] = AwaitResult([&](auto cb) { user->Update(cb); });
            ASSERT_TRUE(ok) << error;
            ids[name] = user->idLong();
        }
    }
    using Search = std::tuple<std::vector<UserPtr>, int, int, std::string>;
    // Gathers the callback's page of users, total, page count and error into one tuple. The second
    // argument of Load stays empty throughout, so the name is the one text filter used here.
    Search RunSearch(std::string_view name, const std::vector<SearchCustomData>& conditions, bool online, int page,
                     int size) {
        return Await<std::vector<UserPtr>, int, int, const std::string&>(
            [&](auto cb) { User::Load(name, "", conditions, online, page, size, cb); });
    }
    // A null entry shows up as a readable marker, so a bad list fails the comparison instead of
    // crashing the test.
    static std::vector<std::string> Names(const std::vector<UserPtr>& users) {
        std::vector<std::string> names;
        for (auto& u : users) names.push_back(u ? u->userName() : "<null>");
        return names;
    }

    std::map<std::string, std::int64_t> ids;
};

}  // namespace

TEST_F(DirectoryTest, SearchSendsItsFieldsInOrderAndReadsThePage) {
    // Levels of at least 3 match ann and bob, so the total is 2. With one user a page that makes 2
    // pages, and page 1 holds ann alone.
    auto [users, total, pages, error] =
        RunSearch("", {{"level", eSearchOperator::GreaterOrEquals, "3"}}, true, 1, 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Names(users), std::vector<std::string>{"ann"});
    EXPECT_EQ(total, 2);
    EXPECT_EQ(pages, 2);
    // Fields are compared in order and the condition list as exact text, spaces included, so a
    // change in how it is written fails here. The empty name is left out of the request.
    EXPECT_EQ(Last("users.php", "search").Fields(),
              (Fields{{"action", "search"}, {"Limit", "1"}, {"Page", "1"}, {"Online", "1"},
                      {"CustomData", R"([{"key":"level", "value":"3", "op":">="}])"}}));

    // With online false and no conditions, both of those fields disappear from the request instead
    // of being sent as 0 or as an empty list.
    std::tie(users, total, pages, error) = RunSearch("b", {}, false, 1, 10);
    EXPECT_EQ(Names(users), std::vector<std::string>{"bob"});
    EXPECT_EQ(users[0]->idLong(), ids["bob"]);
    ASSERT_TRUE(users[0]->customData->Find("level"));
    // The level was stored as a number and is compared through its text form, which shows that
    // custom data survives the trip to the service and back.
    EXPECT_EQ(users[0]->customData->Find("level")->ToText(), "5");
    EXPECT_EQ(Last("users.php", "search").Fields(),
              (Fields{{"action", "search"}, {"Limit", "10"}, {"Page", "1"}, {"Username", "b"}}));
}

TEST_F(DirectoryTest, ConditionsWithoutKeyAreDroppedAndAnUnknownOperatorSendsNoOp) {
    // The one condition has no key, so nothing is left and the CustomData field is omitted
    // altogether.
    RunSearch("", {{"", eSearchOperator::Equals, "x"}}, false, 1, 10);
    EXPECT_EQ(Last("users.php", "search").Fields(), (Fields{{"action", "search"}, {"Limit", "10"}, {"Page", "1"}}));

    // The first condition is dropped for its empty key. The second has an operator value with no
    // known sign, so it is sent without an op, and a level equal to 5 leaves bob.
    auto [users, total, pages, error] =
        RunSearch("", {{"", eSearchOperator::Like, "x"}, {"level", static_cast<eSearchOperator>(7), "5"}}, false, 1,
                  10);
    EXPECT_EQ(Last("users.php", "search").Fields().back(),
              (ServiceRelay::Field{"CustomData", R"([{"key":"level", "value":"5"}])"}));
    // The service takes a condition without "op" as equality.
    EXPECT_EQ(Names(users), std::vector<std::string>{"bob"});
}

TEST_F(DirectoryTest, ASearchReplyWithoutTotalGivesNoUsersAndSaysSo) {
    // The reply has a page count and one user but no total. The whole reply is then refused:
    // neither the user nor the page count of 1 reaches the caller.
    relay->SetOverride([](const ServiceRelay::Received& r) -> std::optional<std::string> {
        if (r.action != "search") return std::nullopt;
        return R"({"success":true,"pages":1,"results":[{"Id":5,"Username":"ghost"}]})";
    });
    auto [users, total, pages, error] = RunSearch("", {}, false, 1, 10);
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(total, 0);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(error, VornaReply::InvalidReply);
}

TEST_F(DirectoryTest, ASearchTheServiceRefusesPassesItsReasonOn) {
    // The quote in the key makes the service refuse the search, and its message must reach the
    // caller unchanged instead of turning into the general invalid-reply error.
    auto [users, total, pages, error] = RunSearch("", {{"no'quote", eSearchOperator::Equals, "1"}}, false, 1, 10);
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(total, 0);
    EXPECT_EQ(error, "Invalid search key");
}

TEST_F(DirectoryTest, LoadByIdsAndByNamesKeepsTheServiceOrder) {
    // Ids are joined with commas in the order given, cat before ann, and the users come back in
    // that same order.
    auto [users, error] = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::Load(std::vector<std::int64_t>{ids["cat"], ids["ann"]}, cb); });
    EXPECT_EQ(Names(users), (std::vector<std::string>{"cat", "ann"}));
    EXPECT_EQ(Last("users.php", "load").Fields(),
              (Fields{{"action", "load"}, {"Ids", std::to_string(ids["cat"]) + "," + std::to_string(ids["ann"])}}));

    // A name that matches nobody is simply missing from the result, so the list can be shorter
    // than the request and positions do not line up with it.
    std::tie(users, error) = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::Load(std::vector<std::string>{"bob", "nobody"}, cb); });
    EXPECT_EQ(Names(users), std::vector<std::string>{"bob"});
    EXPECT_EQ(Last("users.php", "load").Fields(), (Fields{{"action", "load"}, {"Usernames", "bob,nobody"}}));

    auto [one, oneError] = Await<UserPtr, const std::string&>([&](auto cb) { User::Load(ids["ann"], cb); });
    ASSERT_TRUE(one);
    EXPECT_EQ(one->userName(), "ann");
    // The single-user form has no list to leave out of, so an unknown name gives a null pointer
    // that callers must test for.
    std::tie(one, oneError) = Await<UserPtr, const std::string&>([&](auto cb) { User::Load("nobody", cb); });
    EXPECT_FALSE(one);
}

TEST_F(DirectoryTest, ALoadTheServiceRefusesGivesNoUsersWithTheReason) {
    // The vector type is spelled out because Load has several list overloads, and bare braces
    // would not say which one is meant. An empty list of names ends in an error, unlike the empty
    // list of user objects in the next test.
    auto [users, error] = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::Load(std::vector<std::string>{}, cb); });
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(error, "Missing Ids or Usernames");
}

TEST_F(DirectoryTest, LoadRefreshesExistingUsersInPlace) {
    auto ann = std::make_shared<User>();
    // The object starts with nothing but its id, and Load fills in that same object, so pointers
    // held elsewhere see the new data.
    ann->FromJson(R"({"Id":)" + std::to_string(ids["ann"]) + "}");
    EXPECT_TRUE(AwaitFlag([&](auto cb) { ann->Load(cb); }));
    EXPECT_EQ(ann->userName(), "ann");

    auto bob = std::make_shared<User>(), stranger = std::make_shared<User>();
    bob->FromJson(R"({"Id":)" + std::to_string(ids["bob"]) + "}");
    stranger->FromJson(R"({"Id":999999,"Username":"stranger"})");
    // The call succeeds even though one of the two users gets no data. The stranger keeps the name
    // it had, and bob receives both his name and his custom data.
    EXPECT_TRUE(AwaitFlag([&](auto cb) { User::Load(std::vector<UserPtr>{bob, stranger}, cb); }));
    EXPECT_EQ(bob->userName(), "bob");
    EXPECT_EQ(bob->customData->Find("level")->ToText(), "5");
    EXPECT_EQ(stranger->userName(), "stranger");

    // Nothing to refresh answers at once, without a request.
    size_t before = relay->Requests("users.php", "load").size();
    // Checked without running a frame: an empty list counts as success, and the callback runs
    // before Load returns.
    bool answered = false, result = false;
    User::Load(std::vector<UserPtr>{}, [&](bool ok) { answered = true, result = ok; });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(result);
    EXPECT_EQ(relay->Requests("users.php", "load").size(), before);
}

TEST_F(DirectoryTest, RandomLeavesTheCallerOutAndNeedsTotal) {
    // All three levels are above 0, but the caller is excluded, so asking for 5 yields just two
    // users.
    auto [users, error] = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::Random({{"level", eSearchOperator::Greater, "0"}}, 5, cb); });
    EXPECT_EQ(error, "");
    auto names = Names(users);
    // The service may return them in any order, so they are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ann", "bob"}));  // cat asks
    EXPECT_EQ(Last("users.php", "random").Fields(),
              (Fields{{"action", "random"}, {"CustomData", R"([{"key":"level", "value":"0", "op":">"}])"},
                      {"Count", "5"}}));

    // This reply carries a user but no total, and the user must not get through.
    relay->SetOverride([](const ServiceRelay::Received& r) -> std::optional<std::string> {
        if (r.action != "random") return std::nullopt;
        return R"({"results":[{"Id":5,"Username":"ghost"}]})";
    });
    std::tie(users, error) =
        Await<std::vector<UserPtr>, const std::string&>([&](auto cb) { User::Random({}, 3, cb); });
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(error, VornaReply::InvalidReply);
    // As with a search, an empty condition list leaves the CustomData field out, and the count is
    // sent by itself.
    EXPECT_EQ(Last("users.php", "random").Fields(), (Fields{{"action", "random"}, {"Count", "3"}}));
}

TEST_F(DirectoryTest, LoadPlatformFindsLinkedAccounts) {
    auto cat = VornaManager::localUser();
    auto [gcCat, code] = GameServicesIdentity("Cat");
    // The account has to be linked first, as the platform search below finds users by that link.
    // The id and the code come as a pair from the same identity.
    auto [ok, linkError] = AwaitResult([&](auto cb) { cat->LinkPlatform("GameCenter", gcCat, code, cb); });
    ASSERT_TRUE(ok) << linkError;
    EXPECT_EQ(Last("users.php", "link_platform").Fields(),
              (Fields{{"action", "link_platform"}, {"PlatformKey", "GameCenter"}, {"PlatformId", gcCat},
                      {"ServerCode", code}}));

    // The two lists run in parallel: the first key belongs to the first id, the second key to the
    // second. No account is linked to the second id, so it adds nothing to the result.
    auto [users, error] = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::LoadPlatform({"GameCenter", "GameCenter"}, {gcCat, "gc-none"}, cb); });
    EXPECT_EQ(Names(users), std::vector<std::string>{"cat"});
    EXPECT_EQ(Last("users.php", "search_platform").Fields(),
              (Fields{{"action", "search_platform"}, {"PlatformKeys", "GameCenter,GameCenter"},
                      {"PlatformIds", gcCat + ",gc-none"}}));

    // Success and a total are present this time, but the results are missing, which is refused in
    // the same way as a missing total.
    relay->SetOverride([](const ServiceRelay::Received& r) -> std::optional<std::string> {
        if (r.action != "search_platform") return std::nullopt;
        return R"({"success":true,"total":1,"pages":1})";
    });
    std::tie(users, error) = Await<std::vector<UserPtr>, const std::string&>(
        [&](auto cb) { User::LoadPlatform({"GameCenter"}, {gcCat}, cb); });
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(error, VornaReply::InvalidReply);
}

TEST_F(DirectoryTest, LoadPlatformWithListsOfUnequalLengthAnswersAtOnceWithNoUsers) {
    size_t before = relay->AllRequests().size();
    std::optional<std::pair<size_t, std::string>> got;
    // Two keys against one id cannot be paired. The error goes both to the callback, before the
    // call returns, and to the log.
    User::LoadPlatform({"GameCenter", "Steam"}, {"gc-cat"}, [&](std::vector<UserPtr> users, const std::string& e) {
        got.emplace(users.size(), e);
    });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, 0u);
    EXPECT_EQ(got->second, "Platform Key and Id arrays must have the same length");
    EXPECT_TRUE(log.Contains("Platform Key and Id arrays must have the same length"));
    // Thirty frames leave time for a stray request to go out, so an unchanged count means that
    // nothing was sent.
    engine::Runtime::RunFrames(30);
    EXPECT_EQ(relay->AllRequests().size(), before);
}
