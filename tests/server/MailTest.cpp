/*
 * Drives the mail actions of a running service through three logged-in accounts, ann, bob and cat,
 * made afresh for each test. The tests send with Send, fetch mailboxes with List and compare the
 * subjects in order, newest first, so the order of the sends decides what is expected. Group
 * membership is set up directly in the service's storage, because the tests have no client call
 * for it. The suite runs on each storage that BothStorages() names.
 */
#include "ServiceFixture.h"

#include "server/Groups.h"

namespace server_test {
namespace {

class MailTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // A skip in the base SetUp returns from that function alone. Without this check the accounts
    // would be requested from a service that was never started.
    if (IsSkipped()) return;
    ann_ = Account("ann", &annId_);
    bob_ = Account("bob", &bobId_);
    cat_ = Account("cat", &catId_);
  }

  // `field` chooses how the recipients are named: "Id" or "Username" with a comma-separated list,
  // or "IdGroup" with one group. The body is derived from the subject, so "first" is sent with
  // "body of first" and a test can check both from one word.
  Json Send(TestClient& from, const std::string& field, const std::string& to, const std::string& subject) {
    return from.Call("mail.php", "send",
                     {{field, to}, {"Subject", subject}, {"Message", "body of " + subject}, {"IsPublic", "0"}});
  }

  // As the tests use it, type 0 is the received mail, 1 the sent, 2 both and 3 the unread. `extra`
  // replaces the values of fields that are already in the default list; a name that is not there
  // is silently dropped.
  Json List(TestClient& client, int type, Fields extra = {}) {
    Fields fields{{"Type", std::to_string(type)}, {"IdRecipient", "0"}, {"IdSender", "0"}, {"IdGroup", "0"},
                  {"Limit", "10"}, {"Page", "1"}};
    for (auto& [name, value] : extra)
      for (auto& f : fields)
        if (f.first == name) f.second = value;
    return client.Call("mail.php", "list", fields);
  }

  // Keeps the order of the reply, so comparing the result checks the sorting as well as the
  // content.
  static std::vector<std::string> Subjects(const Json& reply) {
    std::vector<std::string> subjects;
    for (const auto& m : reply["results"]) subjects.push_back(m["Subject"]);
    return subjects;
  }

  int64_t annId_ = 0, bobId_ = 0, catId_ = 0;
  std::unique_ptr<TestClient> ann_, bob_, cat_;
};

using SubjectList = std::vector<std::string>;

TEST_P(MailTest, SendToIdsOrNamesAndListTheMailboxes) {
  // One send to two ids makes one mail for each recipient. That is why ann's sent list below shows
  // "first" twice.
  ASSERT_EQ(Send(*ann_, "Id", std::to_string(bobId_) + "," + std::to_string(catId_), "first")["success"], true);
  ASSERT_EQ(Send(*cat_, "Username", "bob", "second")["success"], true);
  Json inbox = List(*bob_, 0);
  EXPECT_EQ(inbox["total"], 2);
  EXPECT_EQ(Subjects(inbox), (SubjectList{"second", "first"}));
  // The newest mail comes first, so index 1 is ann's "first" and index 0 is cat's "second".
  Json mail = inbox["results"][1];
  EXPECT_EQ(mail["Message"], "body of first");
  EXPECT_EQ(mail["ReadDate"], "");
  EXPECT_EQ(mail["IsPublic"], "false");
  EXPECT_TRUE(HasShape(mail["SendDate"].get<std::string>(), kDateShape));
  // From and To arrive as JSON text inside a string, so they need a parse of their own. Neither
  // may carry a player's GUID to the other side.
  Json from = Json::parse(mail["From"].get<std::string>());
  EXPECT_EQ(from["Id"], annId_);
  EXPECT_FALSE(from.contains("GUID"));
  EXPECT_FALSE(Json::parse(mail["To"].get<std::string>()).contains("GUID"));

  EXPECT_EQ(Subjects(List(*ann_, 1)), (SubjectList{"first", "first"}));
  EXPECT_EQ(Subjects(List(*bob_, 0, {{"IdSender", std::to_string(catId_)}})), (SubjectList{"second"}));
  // Type 2 counts both directions: cat received "first" and sent "second", which makes 2.
  EXPECT_EQ(List(*cat_, 2)["total"], 2);
}

TEST_P(MailTest, ReadUnreadCountAndConversations) {
  Send(*ann_, "Username", "bob", "a1");
  Send(*ann_, "Username", "bob", "a2");
  Send(*cat_, "Username", "bob", "c1");
  Json inbox = List(*bob_, 0);
  // c1 was sent last, so it is at index 0.
  int64_t c1 = inbox["results"][0]["Id"];
  ASSERT_EQ(bob_->Call("mail.php", "read", {{"Id", std::to_string(c1)}})["success"], true);
  EXPECT_EQ(Subjects(List(*bob_, 3)), (SubjectList{"a2", "a1"}));
  // Id -1 marks by filter instead of by a single id. Here it reads a1 and a2, the two mails from
  // ann, and since c1 was read above nothing stays unread.
  ASSERT_EQ(bob_->Call("mail.php", "read", {{"Id", "-1"}, {"IdSender", std::to_string(annId_)}, {"IdGroup", ""}})["success"],
            true);
  EXPECT_EQ(List(*bob_, 3)["total"], 0);
  // Makes c1 unread again, so that the counts below differ between the senders: ann 2 read and 0
  // unread, cat 0 read and 1 unread.
  ASSERT_EQ(bob_->Call("mail.php", "unread", {{"Id", std::to_string(c1)}})["success"], true);
  EXPECT_EQ(Subjects(List(*bob_, 3)), (SubjectList{"c1"}));

  // With both filters empty the reply has a row for each sender found in bob's mailbox.
  Json counts = bob_->Call("mail.php", "count", {{"IdSender", ""}, {"IdGroup", ""}});
  EXPECT_EQ(counts, (Json::array({{{"IdSender", annId_}, {"IdGroup", 0}, {"Read", 2}, {"Unread", 0}},
                                  {{"IdSender", catId_}, {"IdGroup", 0}, {"Read", 0}, {"Unread", 1}}})));
  // Three mails from two people make two conversations.
  Json conversations = bob_->Call("mail.php", "list_conv");
  EXPECT_EQ(conversations["total"], 2);
  EXPECT_TRUE(conversations["results"][0].contains("Username"));
}

TEST_P(MailTest, ASecondAccountCannotReadOrChangeTheFirstOnesMail) {
  Send(*ann_, "Username", "bob", "private");
  // The id comes back as a number but request fields are text, hence the conversion.
  std::string id = std::to_string(List(*bob_, 0)["results"][0]["Id"].get<int64_t>());
  // cat lists her own empty mailbox whatever filters she names, and cannot touch bob's mail by its id.
  EXPECT_EQ(List(*cat_, 0, {{"IdRecipient", std::to_string(bobId_)}})["total"], 0);
  EXPECT_EQ(List(*cat_, 2, {{"IdSender", std::to_string(annId_)}})["total"], 0);
  // The answer is "Mail not found" rather than a refusal, so cat does not learn that the id
  // exists.
  for (const char* action : {"read", "unread"})
    EXPECT_EQ(cat_->Call("mail.php", action, {{"Id", id}}), (Json{{"success", false}, {"message", "Mail not found"}}));
  EXPECT_EQ(cat_->Call("mail.php", "delete", {{"Id", id}}), (Json{{"success", false}, {"message", "Mail not found"}}));
  // Connect() completes the handshake but does not log in, which is the state this call is about.
  EXPECT_EQ(Connect()->Call("mail.php", "list", {{"Type", "0"}}), (Json{{"success", false}, {"message", "Not logged in"}}));
  // The refused calls changed nothing: the mail is still unread for bob and still in ann's sent
  // list.
  EXPECT_EQ(List(*bob_, 3)["total"], 1);
  EXPECT_EQ(List(*ann_, 1)["total"], 1);
}

TEST_P(MailTest, DeletedBySenderAndRecipientItIsGone) {
  Send(*ann_, "Username", "bob", "bye");
  std::string id = std::to_string(List(*bob_, 0)["results"][0]["Id"].get<int64_t>());
  // A delete by one side hides the mail from that side alone, so ann still sees it in her sent
  // list.
  ASSERT_EQ(bob_->Call("mail.php", "delete", {{"Id", id}})["success"], true);
  EXPECT_EQ(List(*bob_, 0)["total"], 0);
  EXPECT_EQ(List(*ann_, 1)["total"], 1);
  // Sender and recipient refer to the mail by the same id, so the one read from bob's inbox works
  // for ann too.
  ASSERT_EQ(ann_->Call("mail.php", "delete", {{"Id", id}})["success"], true);
  EXPECT_EQ(ann_->Call("mail.php", "delete", {{"Id", id}})["message"], "Mail not found");
}

TEST_P(MailTest, GroupMailReachesTheOtherMembersAndListsCountsAndConversationsShowTheGroup) {
  int64_t club = 0;
  {
    auto db = OwnerDatabase();
    // Ends the test here when the storage cannot be opened; the next line would dereference a null
    // pointer.
    ASSERT_TRUE(db);
    server::Groups groups(*db);
    club = groups.Add("club");
    groups.Join(club, annId_);
    groups.Join(club, bobId_);
  }
  std::string clubId = std::to_string(club);
  EXPECT_EQ(Send(*cat_, "IdGroup", clubId, "outsider"),
            (Json{{"success", false}, {"message", "You are not a member of this group"}}));
  ASSERT_EQ(Send(*ann_, "IdGroup", clubId, "g1")["success"], true);
  // Sent after g1, so that bob's inbox holds a group mail and a direct one to compare.
  ASSERT_EQ(Send(*ann_, "Username", "bob", "d1")["success"], true);
  EXPECT_EQ(List(*ann_, 0)["total"], 0) << "the sender gets no copy";
  EXPECT_EQ(List(*cat_, 0)["total"], 0);

  Json inbox = List(*bob_, 0);
  // An ASSERT, because the indexes below rely on d1 being at 0 and g1 at 1.
  ASSERT_EQ(Subjects(inbox), (SubjectList{"d1", "g1"}));
  EXPECT_EQ(inbox["results"][0]["IdGroup"], 0);
  EXPECT_FALSE(inbox["results"][0].contains("ToGroup"));
  EXPECT_EQ(inbox["results"][1]["IdGroup"], club);
  EXPECT_EQ(inbox["results"][1]["ToGroup"],
            (Json{{"Id", club}, {"Name", "club"}, {"IdOwner", 0}, {"CustomData", Json::object()}}));
  EXPECT_EQ(Subjects(List(*bob_, 0, {{"IdGroup", clubId}})), (SubjectList{"g1"}));

  // Asks the service anew at each call, so it can be used before and after the mail is read. The
  // reply has a row for each sender and group named, even for 999, which gets zeros. Ann's row
  // counts her direct mail alone: g1 came from her too, but it is counted in the club's row.
  auto counts = [&] {
    return bob_->Call("mail.php", "count", {{"IdSender", std::to_string(annId_)}, {"IdGroup", clubId + ",999"}});
  };
  EXPECT_EQ(counts(), (Json::array({{{"IdSender", annId_}, {"IdGroup", 0}, {"Read", 0}, {"Unread", 1}},
                                    {{"IdSender", 0}, {"IdGroup", club}, {"Read", 0}, {"Unread", 1}},
                                    {{"IdSender", 0}, {"IdGroup", 999}, {"Read", 0}, {"Unread", 0}}})));
  // Id -1 with a group marks that group's mail and must leave d1 alone, which the two checks after
  // it confirm: row 1 is the club, row 0 is ann.
  ASSERT_EQ(bob_->Call("mail.php", "read", {{"Id", "-1"}, {"IdSender", ""}, {"IdGroup", clubId}})["success"], true);
  EXPECT_EQ(counts()[1]["Read"], 1);
  EXPECT_EQ(counts()[0]["Unread"], 1) << "the mail to bob alone is still unread";

  Json conversations = bob_->Call("mail.php", "list_conv");
  ASSERT_EQ(conversations["total"], 2);
  EXPECT_EQ(conversations["results"][0]["Username"], "ann");
  // A group's conversation has Name and Users where a person's has Username. Users includes bob,
  // who is asking.
  Json group = conversations["results"][1];
  EXPECT_EQ(group["Name"], "club");
  EXPECT_FALSE(group.contains("Username"));
  ASSERT_EQ(group["Users"].size(), 2u);
  EXPECT_EQ(group["Users"][0]["Username"], "ann");
  EXPECT_EQ(group["Users"][1]["Username"], "bob");
}

TEST_P(MailTest, SendRefusals) {
  // Each row is one request and the message that must refuse it. A single bad entry refuses the
  // whole list: "bob,nobody" may not deliver to bob, which the inbox check after the loop
  // confirms.
  struct Case {
    Fields fields;
    const char* message;
  } cases[] = {
      {{{"Subject", "s"}, {"Message", "m"}, {"IsPublic", "0"}}, "No recipient"},
      {{{"IdGroup", "7"}, {"Subject", "s"}, {"Message", "m"}}, "Unknown group"},
      {{{"Username", "bob,nobody"}, {"Subject", "s"}, {"Message", "m"}}, "User not found: nobody"},
      {{{"Id", "2,x"}, {"Subject", "s"}, {"Message", "m"}}, "Invalid recipient id"},
      {{{"Id", "2"}, {"Subject", std::string(300, 's')}, {"Message", "m"}}, "Mail too long"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ann_->Call("mail.php", "send", c.fields), (Json{{"success", false}, {"message", c.message}}));
  EXPECT_EQ(List(*bob_, 0)["total"], 0);
}

}  // namespace
// A TEST_P body runs only for the values given here; StorageName supplies the suffix that tells
// the runs apart.
INSTANTIATE_TEST_SUITE_P(Storage, MailTest, BothStorages(), StorageName);

}  // namespace server_test
