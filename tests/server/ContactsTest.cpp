/*
 * Exercises the contacts endpoints over client sessions, with ann and bob as the two sides of a
 * relation. A change is made through one account and then read back through the lists of both,
 * since saving or deleting on one side can alter what the other sees. In these lists state 0 holds
 * accepted friends, 1 incoming requests, 2 ignored accounts, and -1 selects without regard to
 * state.
 */
#include "ServiceFixture.h"

namespace server_test {
namespace {

class ContactsTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the accounts
    // would be created regardless.
    if (IsSkipped()) return;
    ann_ = Account("ann", &annId_);
    bob_ = Account("bob", &bobId_);
  }

  // Returns an empty list when the reply has no "results", so a refused call looks the same as
  // having no contacts. Each row is also checked for a leaked session token.
  std::vector<std::string> List(TestClient& client, int64_t id, int state) {
    Json reply = client.Call("contacts.php", "list", {{"Id", std::to_string(id)}, {"State", std::to_string(state)}});
    std::vector<std::string> names;
    for (const auto& r : reply.value("results", Json::array())) {
      EXPECT_FALSE(r.contains("GUID"));
      names.push_back(r["Username"]);
    }
    return names;
  }

  Json Save(TestClient& client, const std::string& name, int state) {
    return client.Call("contacts.php", "save", {{"Username", name}, {"State", std::to_string(state)}});
  }

  int64_t annId_ = 0, bobId_ = 0;
  std::unique_ptr<TestClient> ann_, bob_;
};

using NameList = std::vector<std::string>;

TEST_P(ContactsTest, FriendRequestIsAcceptedByTheOtherSide) {
  ASSERT_EQ(Save(*ann_, "bob", 0)["success"], true);
  EXPECT_EQ(List(*ann_, annId_, -1), NameList{"bob"});
  EXPECT_EQ(List(*bob_, bobId_, 1), NameList{"ann"});
  // Accepting is the same save with state 0, sent from the other side and here by Id. It moves ann
  // from bob's list 1 to his list 0.
  ASSERT_EQ(bob_->Call("contacts.php", "save", {{"Id", std::to_string(annId_)}, {"State", "0"}})["success"], true);
  EXPECT_EQ(List(*ann_, annId_, 0), NameList{"bob"});
  EXPECT_EQ(List(*bob_, bobId_, 0), NameList{"ann"});
  EXPECT_EQ(List(*bob_, bobId_, 1), NameList{});

  // "Id" takes a username here as well as a number.
  Json check = ann_->Call("contacts.php", "check", {{"Id", "bob"}});
  ASSERT_EQ(check["success"], true);
  EXPECT_EQ(check["message"]["State"], 0);
  EXPECT_EQ(check["message"]["User"]["Id"], bobId_);
  EXPECT_FALSE(check["message"]["User"].contains("GUID"));

  ASSERT_EQ(ann_->Call("contacts.php", "delete", {{"Username", "bob"}})["success"], true);
  EXPECT_EQ(List(*bob_, bobId_, 0), NameList{});
}

TEST_P(ContactsTest, IgnoringKeepsRequestsAndMailAway) {
  // Ignoring has to come first, so that ann's request and her mail both meet a block already in
  // place.
  Save(*bob_, "ann", 2);
  Save(*ann_, "bob", 0);
  EXPECT_EQ(List(*bob_, bobId_, 1), NameList{});
  EXPECT_EQ(List(*bob_, bobId_, 2), NameList{"ann"});
  ann_->Call("mail.php", "send", {{"Username", "bob"}, {"Subject", "hi"}, {"Message", "?"}, {"IsPublic", "0"}});
  EXPECT_EQ(bob_->Call("mail.php", "list", {{"Type", "0"}, {"Limit", "10"}, {"Page", "1"}})["total"], 0);
}

TEST_P(ContactsTest, ASecondAccountCannotReadOrChangeTheFirstOnesContacts) {
  Save(*ann_, "bob", 0);
  auto eve = Account("eve");
  Json list = eve->Call("contacts.php", "list", {{"Id", std::to_string(annId_)}, {"State", "-1"}});
  EXPECT_EQ(list, (Json{{"success", false}, {"message", "You can only list your own contacts"}}));
  // Whatever eve saves or deletes lands on her own lists only.
  eve->Call("contacts.php", "delete", {{"Username", "bob"}});
  EXPECT_EQ(List(*ann_, annId_, -1), NameList{"bob"});
  EXPECT_EQ(Connect()->Call("contacts.php", "save", {{"Username", "bob"}, {"State", "0"}}),
            (Json{{"success", false}, {"message", "Not logged in"}}));
}

TEST_P(ContactsTest, Refusals) {
  EXPECT_EQ(Save(*ann_, "nobody", 0)["message"], "User not found");
  EXPECT_EQ(Save(*ann_, "ann", 0)["message"], "You cannot be your own contact");
  // -1 works as a filter when listing but is no state that can be saved.
  EXPECT_EQ(Save(*ann_, "bob", -1)["message"], "Invalid contact state");
  EXPECT_EQ(Save(*ann_, "bob", 7)["message"], "Invalid contact state");
  EXPECT_EQ(ann_->Call("contacts.php", "check", {{"Id", ""}})["message"], "Missing user Id or Username");
  // Two accounts without a relation are no error: the check succeeds and leaves "State" out.
  Json none = ann_->Call("contacts.php", "check", {{"Id", std::to_string(bobId_)}});
  EXPECT_EQ(none["success"], true);
  EXPECT_FALSE(none["message"].contains("State"));
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, ContactsTest, BothStorages(), StorageName);

}  // namespace server_test
