// Balance changes under faults: "TicketFrom" keeps two sessions on one account from losing each other's change,
// "ChangeId" keeps a change sent again from being applied twice, and sessions outlive a restart.
#include "ServiceFixture.h"
#include "TicketCalls.h"

#include <thread>

namespace server_test {
namespace {

Json Fails(const std::string& message) { return Json{{"success", false}, {"message", message}}; }

using BalanceTest = ServiceFixture;

TEST_P(BalanceTest, AChangeFromAStaleBalanceIsRefusedAndAChangeFromTheStoredOneApplies) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  ASSERT_EQ(PutTicket(*ann, id, 10)["success"], true);
  struct Case {
    const char* from;
    int to;
    bool applied;
  } cases[] = {
      {"9", 8, false},    // another session charged since this one read 9
      {"", 5, false},     // "" names an account without a balance
      {"10", 9, true},
      {" 9 ", 8, true},   // a whole number in any spelling
      {"9", 8, false},    // stale, even where the change would land on the stored value
      {"9", 9, false},    // and where it would write back the old one
      {"8", 8, true},
  };
  for (const auto& c : cases) {
    Json reply = ChangeTicket(*ann, id, c.from, c.to, "");
    if (c.applied) {
      ASSERT_EQ(reply["success"], true) << c.from << ": " << ann->raw();
      EXPECT_EQ(Ticket(reply), c.to) << c.from;
    } else {
      EXPECT_EQ(reply, Fails("The balance changed meanwhile")) << c.from;
    }
  }
  EXPECT_EQ(Balance(*ann), 8);

  int64_t bobId = 0;
  auto bob = Account("bob", &bobId);
  EXPECT_EQ(Ticket(ChangeTicket(*bob, bobId, "", 10, "")), 10) << "the first balance of an account without one";
  EXPECT_EQ(Ticket(PutTicket(*bob, bobId, 3)), 3) << "an update without TicketFrom writes as before";
}

TEST_P(BalanceTest, AChangeSentAgainIsAnsweredWithoutBeingAppliedTwice) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  ASSERT_EQ(PutTicket(*ann, id, 10)["success"], true);
  ASSERT_EQ(Ticket(ChangeTicket(*ann, id, "10", 9, "c-1")), 9);
  // The reply was lost: the client sends the same change again, from the balance it had read.
  Json again = ChangeTicket(*ann, id, "10", 9, "c-1");
  ASSERT_EQ(again["success"], true) << ann->raw();
  EXPECT_EQ(Ticket(again), 9);
  // Even where it would now read as a new change from the current balance.
  EXPECT_EQ(Ticket(ChangeTicket(*ann, id, "9", 8, "c-1")), 9);
  EXPECT_EQ(Ticket(ChangeTicket(*ann, id, "9", 8, "c-2")), 8);

  int64_t bobId = 0;
  auto bob = Account("bob", &bobId);
  ASSERT_EQ(PutTicket(*bob, bobId, 5)["success"], true);
  EXPECT_EQ(Ticket(ChangeTicket(*bob, bobId, "5", 4, "c-1")), 4) << "ids are per account";

  for (std::string bad : {std::string(65, 'a'), std::string("a b"), std::string("x\"y")})
    EXPECT_EQ(ChangeTicket(*ann, id, "8", 7, bad), Fails("Invalid ChangeId")) << bad;
  EXPECT_EQ(Balance(*ann), 8);
}

TEST_P(BalanceTest, TwoSessionsChargingOneAccountAtOnceLoseNoCharge) {
  int64_t id = 0;
  auto first = Account("ann", &id);
  auto second = Connect();
  ASSERT_EQ(second->Login("ann", "ann-pw")["success"], true);
  ASSERT_EQ(PutTicket(*first, id, 100)["success"], true);
  constexpr int kCharges = 15;
  auto play = [id](TestClient* c, const std::string& name, int* stale) {
    for (int i = 0; i < kCharges; ++i) {
      std::string changeId = name + "-" + std::to_string(i);
      int seen = Balance(*c);
      // Refused when the other session charged in between: read again and charge the new balance.
      while (ChangeTicket(*c, id, std::to_string(seen), seen - 1, changeId)["success"] != true) {
        ++*stale;
        seen = Balance(*c);
      }
    }
  };
  int staleFirst = 0, staleSecond = 0;
  std::thread a(play, first.get(), "a", &staleFirst), b(play, second.get(), "b", &staleSecond);
  a.join();
  b.join();
  EXPECT_EQ(Balance(*first), 100 - 2 * kCharges) << "stale refusals: " << staleFirst << " + " << staleSecond;
}

TEST_P(BalanceTest, ASessionAndItsLoginOutliveARestartOfTheService) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  ASSERT_EQ(PutTicket(*ann, id, 10)["success"], true);
  settings_.port = service_->port();  // the client keeps talking to the same address
  RestartService();
  Json ping = ann->Ping();
  ASSERT_EQ(ping["success"], true) << ann->raw();
  EXPECT_EQ(TestClient::Message(ping)["Username"], "ann");
  EXPECT_EQ(Ticket(ChangeTicket(*ann, id, "10", 9, "c-1")), 9);
  service_.reset();
  StartService();
  EXPECT_EQ(Ticket(ChangeTicket(*ann, id, "10", 9, "c-1")), 9) << "the applied change ids are kept too";

  // A session the service never handed out is refused in so many words.
  ann->SetToken("0123456789abcdef");
  EXPECT_EQ(ann->Call("server.php", "ping"), Fails("Invalid session"));
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, BalanceTest, BothStorages(), StorageName);

}  // namespace server_test
