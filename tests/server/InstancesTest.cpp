// Several service instances over one PostgreSQL database, as behind a load balancer: a session, a balance and the
// counts are the same whichever instance answers, and an instance that dies takes no acknowledged write with it.
#include "Program.h"
#include "ServiceFixture.h"
#include "TicketCalls.h"

#include "server/Leaderboards.h"

#include <atomic>
#include <thread>

namespace server_test {
namespace {

class InstancesTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    if (IsSkipped()) return;
    // The second instance shares the data folder, and so the service key the first one made.
    second_ = std::make_unique<server::VornaService>(settings_);
    ASSERT_GT(second_->Start(), 0) << second_->error();
  }
  void TearDown() override {
    second_.reset();
    ServiceFixture::TearDown();
  }

  std::unique_ptr<server::VornaService> second_;
};

TEST_P(InstancesTest, AClientGoesOnOnAnotherInstanceAndEveryInstanceAnswersAlike) {
  auto ann = std::make_unique<TestClient>(service_->port(), kAppId, kAppSecret);
  ASSERT_EQ(ann->RequestToken()["success"], true);
  ann->MoveTo(second_->port());  // the handshake's steps may land on different instances too
  ASSERT_EQ(ann->Authorize(kAppId, kAppSecret)["success"], true) << ann->raw();
  ann->Info();
  ASSERT_EQ(ann->Create("ann", "ann-pw")["success"], true) << ann->raw();
  ann->MoveTo(service_->port());
  int64_t annId = TestClient::Message(ann->Login("ann", "ann-pw")).value("Id", int64_t(0));
  ASSERT_GT(annId, 0) << ann->raw();
  ann->Ping();
  ann->MoveTo(second_->port());
  Json ping = ann->Ping();
  ASSERT_EQ(ping["success"], true) << ann->raw();
  EXPECT_EQ(TestClient::Message(ping)["Username"], "ann");
  ASSERT_EQ(PutTicket(*ann, annId, 40)["success"], true);
  ann->MoveTo(service_->port());
  EXPECT_EQ(Balance(*ann), 40);

  // Mail sent through one instance is counted alike by both.
  int64_t bobId = 0;
  auto bob = Account("bob", &bobId);
  ASSERT_EQ(ann->Call("mail.php", "send", {{"Id", std::to_string(bobId)}, {"Subject", "hi"}, {"Message", "m"}})
                ["success"],
            true);
  Fields counted{{"IdSender", std::to_string(annId)}, {"IdGroup", ""}};
  Json onFirst = bob->Call("mail.php", "count", counted);
  EXPECT_EQ(onFirst, (Json::array({{{"IdSender", annId}, {"IdGroup", 0}, {"Read", 0}, {"Unread", 1}}})));
  bob->MoveTo(second_->port());
  EXPECT_EQ(bob->Call("mail.php", "count", counted), onFirst);
  EXPECT_EQ(bob->Call("mail.php", "list", {{"Type", "0"}, {"Limit", "10"}, {"Page", "1"}})["total"], 1);

  // So are the scores, in every interval.
  int64_t board = server::Leaderboards(*OwnerDatabase()).Add("score", "Best score");
  ASSERT_EQ(ann->Call("leaderboards.php", "score", {{"IdLeaderboard", "score"}, {"Score", "12"}})["success"], true);
  ASSERT_EQ(bob->Call("leaderboards.php", "score", {{"IdLeaderboard", "score"}, {"Score", "30"}})["success"], true);
  for (const char* interval : {"0", "1", "2", "3"}) {
    Fields asked{{"IdLeaderboard", std::to_string(board)}, {"Interval", interval}, {"UserScope", "0"}};
    bob->MoveTo(second_->port());
    Json onSecond = bob->Call("leaderboards.php", "highscore", asked);
    EXPECT_EQ(onSecond["total"], 2) << interval << ": " << bob->raw();
    bob->MoveTo(service_->port());
    EXPECT_EQ(bob->Call("leaderboards.php", "highscore", asked), onSecond) << interval;
  }
}

TEST_P(InstancesTest, AnEnvelopeTakenByOneInstanceIsRefusedByAnother) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  auto update = [&](int ticket) {
    return ann->Data("update", {{"Id", std::to_string(id)}, {"Username", "ann"},
                                {"CustomData", "{\"ticket\": " + std::to_string(ticket) + "}"}}).dump();
  };
  std::string older = update(5), newer = update(4);
  ASSERT_EQ(ann->Send("users.php", newer)["success"], true);
  ann->MoveTo(second_->port());
  Json stale{{"success", false}, {"message", "Stale request: sig_time is not later than the last one"}};
  EXPECT_EQ(ann->Send("users.php", newer), stale) << "the very envelope again";
  EXPECT_EQ(ann->Send("users.php", older), stale) << "captured before the newer one";
  EXPECT_EQ(TestClient::Message(ann->Ping())["CustomData"]["ticket"], 4) << ann->raw();
}

/// Charges the account one ticket at a time, `charges` times, from the balance it last saw; a change refused as
/// stale is made again from the balance read anew. Returns the charges acknowledged.
int Charge(TestClient& client, int64_t id, const std::string& name, int charges) {
  int acknowledged = 0;
  for (int i = 0; i < charges; ++i) {
    std::string changeId = name + "-" + std::to_string(i);
    int seen = Balance(client);
    while (ChangeTicket(client, id, std::to_string(seen), seen - 1, changeId)["success"] != true)
      seen = Balance(client);
    ++acknowledged;
  }
  return acknowledged;
}

TEST_P(InstancesTest, TwoClientsChargingOneAccountThroughDifferentInstancesLoseNothing) {
  int64_t id = 0;
  auto first = Account("ann", &id);
  auto second = Connect();
  second->MoveTo(second_->port());
  ASSERT_EQ(second->Login("ann", "ann-pw")["success"], true);
  constexpr int kGranted = 100, kCharges = 15;
  ASSERT_EQ(PutTicket(*first, id, kGranted)["success"], true);
  int droppedFirst = 0, droppedSecond = 0;
  std::thread a([&] { droppedFirst = Charge(*first, id, "a", kCharges); });
  std::thread b([&] { droppedSecond = Charge(*second, id, "b", kCharges); });
  a.join();
  b.join();
  EXPECT_EQ(Balance(*first), kGranted - droppedFirst - droppedSecond);
  EXPECT_EQ(Balance(*second), kGranted - 2 * kCharges);
}

TEST_P(InstancesTest, KillingAnInstanceMidLoadLosesNoAcknowledgedWrite) {
  second_.reset();  // here the second instance is a process of its own, to be killed
  Program killed({"--data", settings_.dataDir.string(), "--database", settings_.database, "--app-id", kAppId,
                  "--app-secret", kAppSecret});
  int port = PortOf(killed.ReadLine());
  ASSERT_GT(port, 0);
  int64_t id = 0;
  auto steady = Account("ann", &id);
  auto doomed = Connect();
  doomed->MoveTo(port);
  ASSERT_EQ(doomed->Login("ann", "ann-pw")["success"], true);
  constexpr int kGranted = 1000, kSteadyCharges = 40;
  ASSERT_EQ(PutTicket(*steady, id, kGranted)["success"], true);

  int steadyDropped = 0;
  std::thread a([&] { steadyDropped = Charge(*steady, id, "steady", kSteadyCharges); });
  // The doomed client charges until its instance dies under it; the change in flight then (applied or not) is
  // sent again, with its change id, to the instance that is left.
  std::atomic<int> doomedDropped{0};
  std::string pendingId;
  std::thread b([&] {
    for (int i = 0;; ++i) {
      pendingId = "doomed-" + std::to_string(i);
      Json seen = doomed->Ping();
      if (!seen.is_object()) return;  // the instance is gone
      int balance = Ticket(seen);
      Json reply = ChangeTicket(*doomed, id, std::to_string(balance), balance - 1, pendingId);
      if (!reply.is_object()) return;
      if (reply["success"] == true) ++doomedDropped;
      pendingId.clear();
    }
  });
  while (doomedDropped < 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  killed.Kill();
  b.join();
  a.join();
  EXPECT_GE(doomedDropped, 10);
  doomed->MoveTo(service_->port());
  if (!pendingId.empty()) {
    for (;;) {
      int balance = Balance(*doomed);
      Json reply = ChangeTicket(*doomed, id, std::to_string(balance), balance - 1, pendingId);
      if (reply["success"] == true) break;
    }
    ++doomedDropped;
  }
  EXPECT_EQ(Balance(*steady), kGranted - steadyDropped - doomedDropped)
      << steadyDropped << " steady and " << doomedDropped << " doomed charges";
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, InstancesTest, ::testing::Values(Storage::kPostgres), StorageName);

}  // namespace server_test
