// News on "news.php" against the real service, and the component that loads the first page.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "engine/core/SceneObject.h"
#include "online/News.h"
#include "online/VornaNews.h"
#include "online/VornaReply.h"
#include "server/NewsBoard.h"

using namespace online;

namespace {

// Loads news pages from the real service, or from a reply made up by the test, and hands back
// everything the callback received.
class NewsTest : public OnlineServiceFixture {
protected:
    using Page = std::tuple<std::vector<NewsPtr>, int, int, std::string>;
    // Turns the callback into a return value: the items, the total, the number of pages and the
    // error, in that order. The argument types are spelled out because they cannot be deduced from
    // the generic lambda.
    Page LoadPage(int page, int limit) {
        return Await<std::vector<NewsPtr>, int, int, const std::string&>(
            [&](auto cb) { News::Load(page, limit, cb); });
    }
    // Writes straight into the service's database, not through a request. Items are added in
    // rising order, so the highest number is the newest.
    void Publish(int count) {
        auto db = OwnerDatabase();
        server::NewsBoard board(*db);
        for (int i = 1; i <= count; ++i)
            board.Add("Subject " + std::to_string(i), "Message " + std::to_string(i), "https://example.org/" + std::to_string(i));
    }
    void ReplyWith(std::string body) {
        // Only news.php is answered here; nullopt lets other requests reach the service. The
        // override stays in place until another call replaces it.
        relay->SetOverride([body](const ServiceRelay::Received& r) -> std::optional<std::string> {
            if (r.path != "news.php") return std::nullopt;
            return body;
        });
    }
};

}  // namespace

TEST_F(NewsTest, APageComesNewestFirstWithItsCounts) {
    Publish(3);
    auto [items, total, pages, error] = LoadPage(1, 10);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Last("news.php", "list").Fields(), (Fields{{"action", "list"}, {"Limit", "10"}, {"Page", "1"}}));
    EXPECT_EQ(total, 3);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->subject, "Subject 3");
    EXPECT_EQ(items[0]->message, "Message 3");
    EXPECT_EQ(items[0]->url, "https://example.org/3");
    EXPECT_GT(items[0]->id, items[2]->id);
    EXPECT_GT(items[0]->date, DateTime::MinValue());

    // Three items at two to a page make two pages, and the second holds just the oldest item.
    std::tie(items, total, pages, error) = LoadPage(2, 2);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->subject, "Subject 1");
}

TEST_F(NewsTest, ItemsAreReadThroughTheirText) {
    // The total and the first id are JSON strings, while the page count is a number; both forms
    // must be read.
    ReplyWith(R"({"total":"3","pages":1,"results":[{"Id":"12","PublishDate":"2024-05-01 10:20:30","Subject":"a"},)"
              R"({"Id":"twelve","PublishDate":"2024-05-01 10:20"},null]})");
    auto [items, total, pages, error] = LoadPage(1, 10);
    EXPECT_EQ(error, "");
    EXPECT_EQ(total, 3);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->id, 12);
    EXPECT_EQ(items[0]->date, DateTime::FromParts(2024, 5, 1, 10, 20, 30));
    // An unreadable id becomes 0, and a date without seconds becomes the minimum date. The null
    // entry still yields an item with empty fields, so the list keeps its three places.
    EXPECT_EQ(items[1]->id, 0);
    EXPECT_EQ(items[1]->date, DateTime::MinValue());
    EXPECT_EQ(items[2]->subject, "");
}

TEST_F(NewsTest, AReplyWithoutTotalOrARefusalIsNoPage) {
    // One item is present, but without a total the reply counts as invalid and the item is
    // dropped.
    ReplyWith(R"({"results":[{"Id":1}]})");
    auto [items, total, pages, error] = LoadPage(1, 10);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(total, 0);
    EXPECT_EQ(error, VornaReply::InvalidReply);

    // The total is there this time, so it is the success flag that decides, and the service's
    // message becomes the error.
    ReplyWith(R"({"success":false,"message":"Closed for the night","total":0})");
    std::tie(items, total, pages, error) = LoadPage(1, 10);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(error, "Closed for the night");
}

TEST_F(NewsTest, TheNewsComponentLogsTheFirstPage) {
    Publish(2);
    // Nothing calls the component directly: adding it to an object is enough to start the load,
    // which finishes while RunUntil runs.
    engine::SceneObject::Create("News")->AddComponent<VornaNews>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Success: "); })) << log.Text();
    EXPECT_TRUE(log.Contains("Success: 2"));
    EXPECT_EQ(Last("news.php", "list").Fields(), (Fields{{"action", "list"}, {"Limit", "10"}, {"Page", "1"}}));
}
