/*
 * Tests how accounts are looked up: by id, name, custom data, platform identity or at random.
 * SetUp creates three accounts with known data plus "me", which has none of it and does the
 * asking. The expected lists depend on exactly these four accounts and their order of creation.
 * Results pass through Names, which also checks that private fields stay out of every row.
 */
#include "ServiceFixture.h"

namespace server_test {
namespace {

class DirectoryTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    if (IsSkipped()) return;
    auto setup = Connect();
    const char* data[] = {R"({"ticket": 10, "level": "gold"})", R"({"ticket": 25, "level": "silver"})",
                          R"({"ticket": 3})"};
    const char* names[] = {"ann", "bob", "cat_100%"};
    for (int i = 0; i < 3; ++i) {
      setup->Create(names[i], "pw", {{"Email", std::string(names[i]) + "@example.org"},
                                     {"CustomData", data[i]},
                                     {"AppCustomData", "{}"}});
      // The login yields the id and also marks the account as seen, which the online search
      // depends on.
      ids_.push_back(TestClient::Message(setup->Login(names[i], "pw"))["Id"]);
    }
    // The session is still that of the last login, so the identity is linked to "cat_100%".
    setup->Call("users.php", "link_platform",
                {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:3"}, {"ServerCode", signer_->Code("G:3")}});
    me_ = Account("me");
  }

  std::vector<std::string> Names(const Json& results) {
    std::vector<std::string> names;
    for (const auto& r : results) {
      // No other account's session token, e-mail or platform identities ever leave the service.
      EXPECT_FALSE(r.contains("GUID") || r.contains("Email") || r.contains("Platforms")) << r;
      names.push_back(r["Username"]);
    }
    return names;
  }

  // Sends the default paging first and the caller's fields after it, so a test that needs other
  // paging calls the endpoint directly.
  Json Search(const Fields& fields) {
    Fields all{{"Limit", "10"}, {"Page", "1"}};
    all.insert(all.end(), fields.begin(), fields.end());
    return me_->Call("users.php", "search", all);
  }

  std::vector<int64_t> ids_;
  std::unique_ptr<TestClient> me_;
};

using NameList = std::vector<std::string>;

TEST_P(DirectoryTest, LoadByIdsOrNamesInTheOrderAsked) {
  // The reply keeps the order asked, not that of creation, and the unknown id 999 is passed over
  // without failing the call.
  Json byIds = me_->Call("users.php", "load",
                         {{"Ids", std::to_string(ids_[2]) + "," + std::to_string(ids_[0]) + ",999"}});
  ASSERT_EQ(byIds["success"], true);
  EXPECT_EQ(Names(TestClient::Message(byIds)), (NameList{"cat_100%", "ann"}));
  Json byNames = me_->Call("users.php", "load", {{"Usernames", "BOB,ann"}});
  EXPECT_EQ(Names(TestClient::Message(byNames)), (NameList{"bob", "ann"}));
  // A malformed id, unlike an unknown one, refuses the whole request, although 1 is well formed.
  EXPECT_EQ(me_->Call("users.php", "load", {{"Ids", "1,x"}})["success"], false);
}

TEST_P(DirectoryTest, SearchByConditionsNamesAndPages) {
  // Tickets are ann 10, bob 25, cat 3 and none for "me". They compare as numbers: as text "3"
  // would come after "10" and cat would match the first case. An account lacking the key fails a
  // comparison, but it matches "!" and a null value. Several conditions must all hold: ticket
  // above 5 leaves ann and bob, and level gold then leaves ann.
  struct Case {
    Fields fields;
    NameList names;
  } cases[] = {
      {{{"CustomData", R"([{"key": "ticket", "value": "10", "op": ">"}])"}}, {"bob"}},
      {{{"CustomData", R"([{"key": "ticket", "value": "10", "op": ">="}])"}}, {"ann", "bob"}},
      {{{"CustomData", R"([{"key": "ticket", "value": "10", "op": "<="}])"}}, {"ann", "cat_100%"}},
      {{{"CustomData", R"([{"key": "ticket", "value": "10"}])"}}, {"ann"}},
      {{{"CustomData", R"([{"key": "level", "value": "gold", "op": "!"}])"}}, {"bob", "cat_100%", "me"}},
      {{{"CustomData", R"([{"key": "level", "value": "%il%", "op": "%"}])"}}, {"bob"}},
      {{{"CustomData", R"([{"key": "level", "value": null}])"}}, {"cat_100%", "me"}},
      {{{"CustomData", R"([{"key": "ticket", "value": "5", "op": ">"}, {"key": "level", "value": "gold"}])"}},
       {"ann"}},
      {{{"Username", "a"}}, {"ann", "cat_100%"}},
      {{{"Username", "%"}}, {"cat_100%"}},  // the name's own "%" is no pattern
      {{{"Email", "BOB@example.org"}}, {"bob"}},
  };
  for (const auto& c : cases) {
    Json reply = Search(c.fields);
    EXPECT_EQ(Names(reply["results"]), c.names) << c.fields[0].second;
    EXPECT_EQ(reply["total"], c.names.size());
  }
  // Pages count from 1: four accounts at three a page make two pages, with only "me" on the
  // second.
  Json page = me_->Call("users.php", "search", {{"Limit", "3"}, {"Page", "2"}});
  EXPECT_EQ(page["total"], 4);
  EXPECT_EQ(page["pages"], 2);
  EXPECT_EQ(Names(page["results"]), (NameList{"me"}));
}

TEST_P(DirectoryTest, OnlineOnlyLeavesOutAccountsNotSeenLately) {
  // "an" matches both ann and dan, so the online filter alone accounts for the difference between
  // the two searches.
  me_->Create("dan", "pw");  // never logged in, so never seen
  EXPECT_EQ(Search({{"Username", "an"}})["total"], 2);
  EXPECT_EQ(Names(Search({{"Username", "an"}, {"Online", "1"}})["results"]), (NameList{"ann"}));
}

TEST_P(DirectoryTest, SearchRefusesUnknownOperatorsAndKeysThatCouldEscapeTheirPath) {
  // In turn: an unknown operator, a key with a quote, a key with path characters, a missing key,
  // an object in place of an array, and text that is no JSON. Each must fail outright, with no
  // "results" at all.
  const char* refused[] = {
      R"([{"key": "ticket", "value": "1", "op": "OR 1=1 --"}])",
      R"([{"key": "ticket\") OR 1=1 --", "value": "1"}])",
      R"([{"key": "a.b[0]", "value": "1"}])",
      R"([{"value": "1"}])",
      R"({"key": "ticket"})",
      "not json",
  };
  for (const char* conditions : refused) {
    Json reply = Search({{"CustomData", conditions}});
    EXPECT_EQ(reply["success"], false) << conditions;
    EXPECT_FALSE(reply.contains("results")) << conditions;
  }
  // A name is plain text to match, so quotes in it simply find nobody.
  EXPECT_EQ(Search({{"Username", "' OR 1=1 --"}})["total"], 0);
}

TEST_P(DirectoryTest, RandomLeavesOutTheCallerAndPlatformSearchFindsLinkedAccounts) {
  Json random = me_->Call("users.php", "random", {{"Count", "10"}});
  NameList names = Names(random["results"]);
  // The order is random, so the names are sorted before comparing. Asking for ten returns just the
  // three others.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (NameList{"ann", "bob", "cat_100%"}));
  Json rich = me_->Call("users.php", "random",
                        {{"CustomData", R"([{"key": "ticket", "value": "20", "op": ">"}])"}, {"Count", "5"}});
  EXPECT_EQ(Names(rich["results"]), (NameList{"bob"}));

  // Keys and ids pair up by position, so lists of unequal length are refused below. The unlinked
  // G:404 adds no row.
  Json linked = me_->Call("users.php", "search_platform",
                          {{"PlatformKeys", "GameCenter,GameCenter"}, {"PlatformIds", "G:3,G:404"}});
  EXPECT_EQ(Names(linked["results"]), (NameList{"cat_100%"}));
  EXPECT_EQ(me_->Call("users.php", "search_platform", {{"PlatformKeys", "a,b"}, {"PlatformIds", "1"}})["success"],
            false);
}

TEST_P(DirectoryTest, GuestsAreListedToNobodyButThemselves) {
  auto guest = Connect();
  Json made = guest->Call("users.php", "create_guest");
  ASSERT_EQ(made["success"], true);
  Json record = TestClient::Message(made);
  std::string name = record["Username"], id = std::to_string(record["Id"].get<int64_t>());
  // The guest is made as findable as an ordinary account, seen lately and linked to a platform, so
  // that its absence below comes from being a guest.
  guest->Ping();
  ASSERT_EQ(guest->Call("users.php", "link_platform",
                        {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:5"}, {"ServerCode", signer_->Code("G:5")}})
                ["success"],
            true);

  EXPECT_EQ(Search({{"Username", "Guest"}})["total"], 0);
  EXPECT_EQ(Names(Search({})["results"]), (NameList{"ann", "bob", "cat_100%", "me"}));
  EXPECT_EQ(Names(me_->Call("users.php", "random", {{"Count", "10"}})["results"]).size(), 3u);
  EXPECT_TRUE(TestClient::Message(me_->Call("users.php", "load", {{"Ids", id}})).empty());
  EXPECT_TRUE(TestClient::Message(me_->Call("users.php", "load", {{"Usernames", name}})).empty());
  EXPECT_TRUE(me_->Call("users.php", "search_platform", {{"PlatformKeys", "GameCenter"}, {"PlatformIds", "G:5"}})
                  ["results"].empty());
  // The guest still finds itself.
  EXPECT_EQ(Names(TestClient::Message(guest->Call("users.php", "load", {{"Ids", id}}))), (NameList{name}));
}

}  // namespace
// Runs every test above once for each storage that BothStorages supplies, so the expected results
// must hold for all of them.
INSTANTIATE_TEST_SUITE_P(Storage, DirectoryTest, BothStorages(), StorageName);

}  // namespace server_test
