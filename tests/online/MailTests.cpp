// Mail on "mail.php" against the real service.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "online/Mail.h"
#include "online/VornaReply.h"
#include "server/Accounts.h"
#include "server/Groups.h"

using namespace online;

namespace {

// Gives each test three accounts and shorthands for sending and listing. What a call sees depends
// on who is logged in at that moment, so the LogIn calls between the steps are part of each
// scenario.
class MailTest : public OnlineServiceFixture {
protected:
    void SetUp() override {
        OnlineServiceFixture::SetUp();
        // Each login takes over from the one before, so the order of this list decides who sends
        // the first mails.
        for (const char* name : {"cat", "bob", "ann"}) ids[name] = LogIn(name)->idLong();  // ann stays logged in
    }
    using Page = std::tuple<std::vector<MailPtr>, int, int, std::string>;
    // Returns the mails, the total over all pages, the number of pages and the error text. The
    // result is a plain tuple, so a test can refill its variables through std::tie.
    Page Inbox(eMailList type = eMailList::Received, int page = 1, int limit = 10) {
        return Await<std::vector<MailPtr>, int, int, const std::string&>(
            [&](auto cb) { Mail::Load(type, page, limit, cb); });
    }
    // The message is derived from the subject: "First" is sent with "Hello from First".
    std::pair<bool, std::string> SendTo(std::int64_t id, const std::string& subject) {
        return AwaitResult([&](auto cb) { Mail::Send(id, subject, "Hello from " + subject, false, cb); });
    }
    // Answers one action with a fixed body and lets the others through, so logins keep working.
    // The strings are captured by value because the override is called later.
    void ReplyTo(const std::string& action, std::string body) {
        relay->SetOverride([action, body](const ServiceRelay::Received& r) -> std::optional<std::string> {
            if (r.action != action) return std::nullopt;
            return body;
        });
    }
    // The name has to be one of those logged in by SetUp; for another, the map would insert an
    // entry and give "0".
    std::string Id(const char* name) { return std::to_string(ids[name]); }

    std::map<std::string, std::int64_t> ids;
};

}  // namespace

TEST_F(MailTest, ASentMailArrivesUnreadAndIsMarkedReadAndUnread) {
    auto [ok, error] = SendTo(ids["bob"], "First");
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Last("mail.php", "send").Fields(),
              (Fields{{"action", "send"}, {"Id", Id("bob")}, {"Subject", "First"}, {"Message", "Hello from First"},
                      {"IsPublic", "0"}}));

    LogIn("bob");
    auto [mails, total, pages, listError] = Inbox();
    EXPECT_EQ(listError, "");
    // Filters that are not used still go out, as "0", and Received is sent as type 0.
    EXPECT_EQ(Last("mail.php", "list").Fields(),
              (Fields{{"action", "list"}, {"Type", "0"}, {"IdRecipient", "0"}, {"IdSender", "0"}, {"IdGroup", "0"},
                      {"Limit", "10"}, {"Page", "1"}}));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(pages, 1);
    auto mail = mails[0];
    EXPECT_GT(mail->id, 0);
    EXPECT_EQ(mail->subject, "First");
    EXPECT_EQ(mail->message, "Hello from First");
    EXPECT_FALSE(mail->isPublic);
    EXPECT_FALSE(mail->isRead());  // the service sends an empty "ReadDate"
    // MinValue stands for a date that could not be read, so a later one shows that the service's
    // date was understood.
    EXPECT_GT(mail->sendDate, DateTime::MinValue());
    ASSERT_TRUE(mail->fromUser);
    EXPECT_EQ(mail->fromUser->userName(), "ann");
    ASSERT_TRUE(mail->toUser);
    EXPECT_EQ(mail->toUser->idLong(), ids["bob"]);

    // Read has to change two places: the object at hand, checked first, and the service's copy,
    // checked by listing again.
    std::tie(ok, error) = AwaitResult([&](auto cb) { mail->Read(cb); });
    EXPECT_TRUE(ok) << error;
    EXPECT_TRUE(mail->isRead());
    EXPECT_EQ(Last("mail.php", "read").Fields(), (Fields{{"action", "read"}, {"Id", std::to_string(mail->id)}}));
    std::tie(mails, total, pages, listError) = Inbox();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0]->isRead());

    std::tie(ok, error) = AwaitResult([&](auto cb) { mail->Unread(cb); });
    EXPECT_TRUE(ok) << error;
    EXPECT_FALSE(mail->isRead());
    EXPECT_EQ(Last("mail.php", "unread").Fields(), (Fields{{"action", "unread"}, {"Id", std::to_string(mail->id)}}));
    // The mail shows up in the unread list again, so the service has really taken the mark back.
    std::tie(mails, total, pages, listError) = Inbox(eMailList::Unread);
    EXPECT_EQ(mails.size(), 1u);
}

TEST_F(MailTest, TheRecipientFieldFollowsGroupThenIdsThenNames) {
    struct Case {
        // One signature hides the different Send overloads, so the loop below can treat the cases
        // alike.
        std::function<void(Mail::ResultCallback)> send;
        Fields recipient;
        bool accepted;
        const char* error;
    };
    // Several recipients travel in one field, joined by commas without blanks, in the order given.
    std::string bobAndCat = Id("bob") + "," + Id("cat");
    // Ids go in "Id", names in "Username" and a group in "IdGroup". An empty id list sends no
    // recipient field at all, and it is the service that refuses it.
    const Case cases[] = {
        {[&](auto cb) { Mail::Send(std::vector<std::int64_t>{ids["bob"], ids["cat"]}, "s", "m", true, cb); },
         {{"Id", bobAndCat}}, true, ""},
        {[&](auto cb) { Mail::Send(std::vector<std::string>{"bob", "cat"}, "s", "m", true, cb); },
         {{"Username", "bob,cat"}}, true, ""},
        {[&](auto cb) { Mail::Send("cat", "s", "m", true, cb); }, {{"Username", "cat"}}, true, ""},
        {[&](auto cb) { Mail::SendMailToGroup(7, "s", "m", true, cb); }, {{"IdGroup", "7"}}, false, "Unknown group"},
        {[&](auto cb) { Mail::Send(std::vector<std::int64_t>{}, "s", "m", true, cb); }, {}, false, "No recipient"},
    };
    for (auto& c : cases) {
        auto [ok, error] = AwaitResult(c.send);
        EXPECT_EQ(ok, c.accepted) << error;
        EXPECT_EQ(error, c.error);
        // The recipient stands between the action and the subject. For the empty list this leaves
        // just four fields.
        Fields expected{{"action", "send"}};
        expected.insert(expected.end(), c.recipient.begin(), c.recipient.end());
        expected.insert(expected.end(), {{"Subject", "s"}, {"Message", "m"}, {"IsPublic", "1"}});
        EXPECT_EQ(Last("mail.php", "send").Fields(), expected);
    }
    LogIn("cat");
    auto [mails, total, pages, error] = Inbox();
    // Three of the five sends reached cat: by id, in the list of names and by the single name. The
    // two refused ones left nothing behind.
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(mails[0]->isPublic);
}

TEST_F(MailTest, MarkingReadBySenderCountingAndConversations) {
    SendTo(ids["bob"], "One");
    SendTo(ids["bob"], "Two");
    LogIn("cat");
    SendTo(ids["bob"], "Three");
    LogIn("bob");

    // An empty group list is still sent, as an empty IdGroup.
    auto [counts, countError] = Await<std::vector<MailCount>, const std::string&>(
        [&](auto cb) { Mail::Count({ids["ann"], ids["cat"]}, {}, cb); });
    EXPECT_EQ(countError, "");
    EXPECT_EQ(Last("mail.php", "count").Fields(),
              (Fields{{"action", "count"}, {"IdSender", Id("ann") + "," + Id("cat")}, {"IdGroup", ""}}));
    // Keyed by sender, so the comparison does not depend on the order of the counts in the reply.
    std::map<std::int64_t, std::pair<int, int>> unreadAndRead;
    for (auto& c : counts) unreadAndRead[c.idSender] = {c.unread, c.read};
    // The pairs are unread and read: ann sent two mails, cat one, and bob has opened none.
    EXPECT_EQ(unreadAndRead, (std::map<std::int64_t, std::pair<int, int>>{{ids["ann"], {2, 0}}, {ids["cat"], {1, 0}}}));

    // Marks whole senders at once. The request carries "-1" where the id of a single mail would
    // be, and the senders choose the mails.
    auto [ok, error] = AwaitResult([&](auto cb) { Mail::Read({ids["ann"]}, {}, cb); });
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(Last("mail.php", "read").Fields(),
              (Fields{{"action", "read"}, {"Id", "-1"}, {"IdSender", Id("ann")}, {"IdGroup", ""}}));
    // Both of ann's mails are now read, so cat's "Three" is the one left.
    auto [unread, total, pages, listError] = Inbox(eMailList::Unread);
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0]->subject, "Three");

    auto [conversations, conversationTotal, conversationError] =
        Await<std::vector<MailConversation>, int, const std::string&>(
            [&](auto cb) { Mail::LoadConversations(cb); });
    EXPECT_EQ(Last("mail.php", "list_conv").Fields(), (Fields{{"action", "list_conv"}}));
    EXPECT_EQ(conversationTotal, 2);
    ASSERT_EQ(conversations.size(), 2u);
    // A conversation is either a user or a group. The kind is asserted first because std::get
    // throws on the wrong one.
    ASSERT_TRUE(std::holds_alternative<UserPtr>(conversations[0]));
    EXPECT_EQ(std::get<UserPtr>(conversations[0])->userName(), "cat");  // the latest first
}

TEST_F(MailTest, AGroupIsMailedReadCountedAndListedAsAConversation) {
    std::int64_t club = 0;
    {
        // The group is written straight to the service's database; the inner scope lets go of it
        // before the client sends its requests.
        auto db = OwnerDatabase();
        server::Groups groups(*db);
        club = groups.Add("club");
        // cat is not a member, which is why her mail to the group is refused below.
        for (const char* member : {"ann", "bob"}) groups.Join(club, ids[member]);
    }
    auto [sent, error] = AwaitResult([&](auto cb) { Mail::SendMailToGroup(club, "Meet", "at noon", false, cb); });
    ASSERT_TRUE(sent) << error;
    LogIn("cat");
    std::tie(sent, error) = AwaitResult([&](auto cb) { Mail::SendMailToGroup(club, "Me too", "?", false, cb); });
    EXPECT_FALSE(sent);
    EXPECT_EQ(error, "You are not a member of this group");

    LogIn("bob");
    // The two zeros leave the filters by person open, and the group alone narrows the list.
    auto [mails, total, pages, listError] = Await<std::vector<MailPtr>, int, int, const std::string&>(
        [&](auto cb) { Mail::Load(eMailList::Received, 0, 0, club, 1, 10, cb); });
    ASSERT_EQ(mails.size(), 1u) << listError;
    EXPECT_EQ(mails[0]->idGroup, club);
    ASSERT_TRUE(mails[0]->toGroup);
    // The mail brings the group itself along and not just its id, so its name needs no further
    // request.
    EXPECT_EQ(mails[0]->toGroup->name, "club");
    EXPECT_EQ(mails[0]->fromUser->userName(), "ann");

    auto [counts, countError] =
        Await<std::vector<MailCount>, const std::string&>([&](auto cb) { Mail::Count({}, {club}, cb); });
    ASSERT_EQ(counts.size(), 1u) << countError;
    EXPECT_EQ(counts[0].idGroup, club);
    EXPECT_EQ(counts[0].unread, 1);
    // With no senders and one group, this marks the group's mails as read for bob; the count moves
    // from unread to read.
    std::tie(sent, error) = AwaitResult([&](auto cb) { Mail::Read({}, {club}, cb); });
    ASSERT_TRUE(sent) << error;
    std::tie(counts, countError) =
        Await<std::vector<MailCount>, const std::string&>([&](auto cb) { Mail::Count({}, {club}, cb); });
    EXPECT_EQ(counts[0].read, 1);

    auto [conversations, conversationTotal, conversationError] =
        Await<std::vector<MailConversation>, int, const std::string&>(
            [&](auto cb) { Mail::LoadConversations(cb); });
    ASSERT_EQ(conversations.size(), 1u) << conversationError;
    ASSERT_TRUE(std::holds_alternative<UserGroupPtr>(conversations[0]));
    auto group = std::get<UserGroupPtr>(conversations[0]);
    EXPECT_EQ(group->id, club);
    // The conversation lists the members, ann and bob, in the order they joined.
    ASSERT_EQ(group->users.size(), 2u);
    EXPECT_EQ(group->users[0]->userName(), "ann");
}

TEST_F(MailTest, PagedMailboxesAndDeletion) {
    for (const char* subject : {"a", "b", "c"}) SendTo(ids["bob"], subject);
    // Second page with two mails a page. Newest first, the mails are c, b, a, so page 1 holds c
    // and b, and page 2 just a; three mails make two pages.
    auto [sent, total, pages, error] = Inbox(eMailList::Sent, 2, 2);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->subject, "a");  // newest first

    auto [ok, deleteError] = AwaitResult([&](auto cb) { sent[0]->Delete(cb); });
    EXPECT_TRUE(ok) << deleteError;
    EXPECT_EQ(Last("mail.php", "delete").Fields(), (Fields{{"action", "delete"}, {"Id", std::to_string(sent[0]->id)}}));
    // Back on the first page, the total has gone from three to two for the sender.
    std::tie(sent, total, pages, error) = Inbox(eMailList::Sent);
    EXPECT_EQ(total, 2);
    LogIn("bob");
    std::tie(sent, total, pages, error) = Inbox();
    EXPECT_EQ(total, 3);  // deleting from the sent box leaves the recipient's copy
}

TEST_F(MailTest, ASecondAccountCannotReadOrDeleteTheFirstOnesMail) {
    SendTo(ids["bob"], "Private");
    LogIn("bob");
    auto [mails, total, pages, error] = Inbox();
    ASSERT_EQ(mails.size(), 1u);
    // Keeps the mail alive on its own, because the list it came from is overwritten below.
    auto mail = mails[0];

    LogIn("cat");
    // Both covers sent and received mail, so an empty list means that bob's mail shows up for cat
    // in neither role.
    std::tie(mails, total, pages, error) = Inbox(eMailList::Both);
    EXPECT_TRUE(mails.empty());
    // Tries the member calls and the static one by id. The reason is the same for all three and
    // does not reveal that the mail exists.
    for (auto attempt : std::vector<std::function<void(Mail::ResultCallback)>>{
             [&](auto cb) { mail->Read(cb); }, [&](auto cb) { Mail::Unread(mail->id, cb); },
             [&](auto cb) { mail->Delete(cb); }}) {
        auto [ok, reason] = AwaitResult(attempt);
        EXPECT_FALSE(ok);
        EXPECT_EQ(reason, "Mail not found");
    }
    // A refused Read must not touch the object: it is marked as read only after the service has
    // agreed.
    EXPECT_FALSE(mail->isRead());

    LogOut();
    std::tie(mails, total, pages, error) = Inbox();
    EXPECT_TRUE(mails.empty());
    // An empty list alone is ambiguous. The error text tells a missing login from an empty
    // mailbox, which gives "".
    EXPECT_EQ(error, "Not logged in");

    // Back as the owner: the mail is still there and still unread, so none of the three attempts
    // had an effect.
    LogIn("bob");
    std::tie(mails, total, pages, error) = Inbox(eMailList::Unread);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]->subject, "Private");
}

TEST_F(MailTest, TheMailRecordReadsDatesGroupsAndFlagsByItsRules) {
    // Four entries with values of mixed quality. The first has numbers as strings and its group as
    // a JSON text, the second has values that cannot be read, the third has an empty date and the
    // last is null. A bad value falls back to a default and does not spoil the rest of the list.
    ReplyTo("list", R"({"success":true,"total":"4","pages":1,"results":[)"
                    R"({"Id":"9","ReadDate":"2018-03-01 10:20:30","IsPublic":"TRUE","IdGroup":"3",)"
                    R"("ToGroup":"{\"Id\":3,\"Name\":\"club\",\"Users\":[{\"Id\":1,\"Username\":\"a\"}]}"},)"
                    R"({"Id":"x","ReadDate":"01/03/2018","SendDate":"2018-03-01 10:20","IsPublic":"yes",)"
                    R"("ToGroup":{"Id":"3","Name":"club","CustomData":"{\"color\":\"red\"}"}},)"
                    R"({"ReadDate":""},null]})");
    auto [mails, total, pages, error] = Inbox();
    EXPECT_EQ(error, "");
    EXPECT_EQ(total, 4);
    ASSERT_EQ(mails.size(), 4u);
    EXPECT_EQ(mails[0]->id, 9);
    EXPECT_TRUE(mails[0]->isRead());
    // The flag is read without regard to case, so "TRUE" counts; "yes" in the next entry does not.
    EXPECT_TRUE(mails[0]->isPublic);
    EXPECT_EQ(mails[0]->idGroup, 3);
    ASSERT_TRUE(mails[0]->toGroup);
    EXPECT_EQ(mails[0]->toGroup->name, "club");
    ASSERT_EQ(mails[0]->toGroup->users.size(), 1u);
    EXPECT_EQ(mails[0]->toGroup->users[0]->userName(), "a");

    // "x" is not a number, so the id becomes 0.
    EXPECT_EQ(mails[1]->id, 0);
    // A date in another layout, "01/03/2018", counts as no date, so the mail is unread.
    EXPECT_FALSE(mails[1]->isRead());
    // The time lacks its seconds, which is enough for the date to be rejected.
    EXPECT_EQ(mails[1]->sendDate, DateTime::MinValue());
    EXPECT_FALSE(mails[1]->isPublic);
    ASSERT_TRUE(mails[1]->toGroup);
    EXPECT_EQ(mails[1]->toGroup->id, 3);  // the same group, given as an object
    EXPECT_EQ(mails[1]->toGroup->name, "club");
    // The custom data is itself a JSON text inside the group, and it is parsed into members that
    // can be looked up.
    EXPECT_EQ(mails[1]->toGroup->customData->Find("color")->ToText(), "red");

    EXPECT_FALSE(mails[2]->isRead());
    // A null entry still yields a mail with default values, so the list keeps its length and
    // callers get no null pointer.
    EXPECT_EQ(mails[3]->id, 0);
    EXPECT_FALSE(mails[3]->fromUser);
}

TEST_F(MailTest, ConversationsTellUsersFromGroupsAndListsWithoutTotalSaySo) {
    // The entry with a Username becomes a user, and the one with a Name and an IdOwner becomes a
    // group. This reply has no "success" member and is accepted all the same.
    ReplyTo("list_conv", R"({"total":2,"results":[{"Id":4,"Username":"zed"},{"Id":8,"Name":"club","IdOwner":"4"}]})");
    auto [conversations, total, error] = Await<std::vector<MailConversation>, int, const std::string&>(
        [&](auto cb) { Mail::LoadConversations(cb); });
    ASSERT_EQ(conversations.size(), 2u);
    EXPECT_EQ(std::get<UserPtr>(conversations[0])->userName(), "zed");
    ASSERT_TRUE(std::holds_alternative<UserGroupPtr>(conversations[1]));
    EXPECT_EQ(std::get<UserGroupPtr>(conversations[1])->idOwner, 4);

    // One result but no total: the list is dropped as a whole and reported as an invalid reply, so
    // a caller never gets mails with a made-up count.
    ReplyTo("list", R"({"success":true,"results":[{"Id":1}]})");
    auto [mails, mailTotal, pages, listError] = Inbox();
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(mailTotal, 0);
    EXPECT_EQ(listError, VornaReply::InvalidReply);

    // The counterpart: with a total of 0, the empty list is a proper answer and the error stays
    // empty.
    ReplyTo("list", R"({"success":true,"total":0,"pages":0,"results":[]})");
    std::tie(mails, mailTotal, pages, listError) = Inbox();
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(listError, "");
}
