/*
 * Adds news directly to the service's storage and reads it back page by page through a client that
 * has not logged in.
 */
#include "ServiceFixture.h"

#include "server/Database.h"
#include "server/NewsBoard.h"

namespace server_test {
namespace {

using NewsTest = ServiceFixture;

TEST_P(NewsTest, PagesOfItemsNewestFirst) {
  {
    auto db = OwnerDatabase();
    ASSERT_TRUE(db);
    server::NewsBoard news(*db);
    news.Add("One", "first", "https://example.org/1");
    news.Add("Two", "second");
    news.Add("Three", "third");
  }
  auto client = Connect();  // no login needed
  Json page = client->Call("news.php", "list", {{"Limit", "2"}, {"Page", "1"}});
  EXPECT_EQ(page["total"], 3);
  // Three items at two a page make two pages. The second holds the one left over, which is the
  // oldest, "One".
  EXPECT_EQ(page["pages"], 2);
  ASSERT_EQ(page["results"].size(), 2u);
  EXPECT_EQ(page["results"][0]["Subject"], "Three");
  Json last = client->Call("news.php", "list", {{"Limit", "2"}, {"Page", "2"}})["results"][0];
  EXPECT_EQ(last["Subject"], "One");
  EXPECT_EQ(last["Message"], "first");
  EXPECT_EQ(last["Url"], "https://example.org/1");
  EXPECT_EQ(last["Id"], 1);
  EXPECT_EQ(last["PublishDate"].get<std::string>().size(), 19u);
  // A page beyond the last gives an empty array, not an error.
  EXPECT_EQ(client->Call("news.php", "list", {{"Limit", "10"}, {"Page", "9"}})["results"], Json::array());
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, NewsTest, BothStorages(), StorageName);

}  // namespace server_test
