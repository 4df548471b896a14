/*
 * Sends broken, truncated, wrongly encrypted, oversized and deeply nested requests to the service
 * and checks that they come back as refusals in JSON. GarbageForms builds most of the bodies from
 * a connected client's token, the loops over kPaths post them, and ExpectJsonRefusal judges the
 * replies. Every test also makes ordinary calls such as a ping, a login or an account creation,
 * which shows that the service and its stored data came through. The suite runs once for each
 * storage in BothStorages().
 */
#include "ServiceFixture.h"

#include <sqlite3.h>

namespace server_test {
namespace {

using GarbageTest = ServiceFixture;

// Kept without a leading slash because TestClient::Call takes the bare name; the direct HTTP posts
// put the slash in front themselves.
const char* kPaths[] = {"server.php", "users.php", "contacts.php", "leaderboards.php", "mail.php", "news.php"};

/// Every body a broken or hostile client might send; each must get a JSON refusal.
std::vector<std::pair<std::string, httplib::Params>> GarbageForms(const TestClient& client) {
  std::string token = TestClient::Base64(client.token());
  // One encrypted text serves several cases: sent whole with a bad token, cut in half, or decoded
  // and stripped of its first 16 bytes.
  std::string data = client.EncryptData(R"({"app_id": "prize-parade", "action": "ping"})");
  TestClient stranger(1, kAppId, kAppSecret);
  // The cases reach ever deeper layers: missing fields, Base64, cipher text, JSON, then
  // credentials. The ten bytes of "0123456789" are no multiple of 16, while 48 bytes are three
  // whole blocks, so that case cannot be refused for its length alone.
  return {
      {"empty form", {}},
      {"action only", {{"action", "login"}}},
      {"token not Base64", {{"token", "%%%not base64%%%"}, {"data", data}}},
      {"unknown token", {{"token", TestClient::Base64("feed")}, {"data", data}}},
      {"no data", {{"token", token}}},
      {"data not Base64", {{"token", token}, {"data", "!!!!"}}},
      {"data truncated", {{"token", token}, {"data", data.substr(0, data.size() / 2)}}},
      {"data cut to a block", {{"token", token}, {"data", TestClient::Base64(TestClient::Unbase64(data).substr(16))}}},
      {"data not a block multiple", {{"token", token}, {"data", TestClient::Base64("0123456789")}}},
      {"data under another key", {{"token", token}, {"data", TestClient::Base64(std::string(48, 'x'))}}},
      {"data is not an object", {{"token", token}, {"data", client.EncryptData("[1, 2, 3]")}}},
      {"data is not JSON", {{"token", token}, {"data", client.EncryptData("{\"app_id\": ")}}},
      {"data lacks credentials", {{"token", token}, {"data", client.EncryptData(R"({"action": "login"})")}}},
      {"authorize garbage", {{"action", "authorize"}, {"token", token}, {"app", "AAAA"}, {"key", "zz"}}},
  };
}

// Parsing runs with exceptions off, so a body that is not JSON becomes a discarded value and fails
// the is_object check with the body in the message. A failed ASSERT leaves only this helper, and
// the caller's loop goes on to the next case. The HTTP status is not looked at.
void ExpectJsonRefusal(const httplib::Result& res, const std::string& what) {
  ASSERT_TRUE(res) << what;
  Json reply = Json::parse(res->body, nullptr, false);
  ASSERT_TRUE(reply.is_object()) << what << ": " << res->body;
  EXPECT_EQ(reply["success"], false) << what;
  EXPECT_TRUE(reply["message"].is_string()) << what;
}

TEST_P(GarbageTest, EveryEndpointRefusesGarbageWithJsonAndTheDataSurvives) {
  // Logged in before the garbage is sent, so the ping at the end tests a session that lived
  // through it.
  auto ann = Account("ann");
  auto client = Connect();
  for (const char* path : kPaths) {
    for (const auto& [what, form] : GarbageForms(*client))
      ExpectJsonRefusal(client->http().Post((std::string("/") + path).c_str(), form), path + (": " + what));
    std::string route = std::string("/") + path;
    // The length is given because the literal starts with a zero byte; without it the string would
    // end there and the body would be empty.
    ExpectJsonRefusal(client->http().Post(route.c_str(), std::string("\x00\xff\x13garbage", 10),
                                          "application/octet-stream"), route + ": raw bytes");
    // "%zz" has no hex digits and the last "%" has nothing after it, so neither can be decoded.
    ExpectJsonRefusal(client->http().Post(route.c_str(), "token=%zz&data=%", "application/x-www-form-urlencoded"),
                      route + ": broken percent-encoding");
    ExpectJsonRefusal(client->http().Get(route.c_str()), route + ": GET");
    httplib::MultipartFormDataItems parts{{"token", "@@", "", ""}, {"data", std::string(5000, '\x01'), "x.dat", ""}};
    ExpectJsonRefusal(client->http().Post(route.c_str(), parts), route + ": multipart garbage");
    // Encrypted correctly but for an action the path does not know.
    Json unknown = client->Call(path, "drop_tables");
    EXPECT_EQ(unknown["success"], false) << path;
  }
  EXPECT_EQ(ann->Ping()["success"], true);
  // A new session logs in with the password, so this depends on the stored account and not on
  // ann's open session.
  EXPECT_EQ(Connect()->Login("ann", "ann-pw")["success"], true);
}

TEST_P(GarbageTest, OversizedBodiesAreRefusedBeforeTheyAreRead) {
  // Set before the restart, so that the service answering below is started with this limit. The
  // data field alone, 102400 bytes, exceeds the 65536 allowed.
  settings_.maxBodyBytes = 64 * 1024;
  RestartService();
  auto client = Connect();
  for (const char* path : kPaths) {
    auto res = client->http().Post((std::string("/") + path).c_str(),
                                   httplib::Params{{"token", "x"}, {"data", std::string(100 * 1024, 'A')}});
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 413) << path;
    EXPECT_EQ(Json::parse(res->body, nullptr, false)["success"], false) << path << ": " << res->body;
  }
  EXPECT_EQ(client->Create("ann", "pw")["success"], true);
}

TEST_P(GarbageTest, DeeplyNestedJsonIsRefusedAndTheServiceKeepsAnswering) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  std::string deep = std::string(60000, '[') + std::string(60000, ']');
  // A field of the envelope that is itself nested, and custom data sent as the text of a nested value.
  std::string data = ann->Data("update", {{"Id", std::to_string(id)}, {"Username", "ann"}}).dump();
  // Spliced into the finished text just before the closing brace. The leading comma relies on the
  // object already having fields.
  data.insert(data.size() - 1, ",\"Deep\":" + deep);
  EXPECT_EQ(ann->Send("users.php", data), (Json{{"success", false}, {"message", "Invalid data: nested too deeply"}}));
  // This nesting travels as the text of a string, so the envelope around it stays shallow and the
  // refusal has to come from the check on CustomData, with its own message.
  std::string nested = "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}";
  EXPECT_EQ(ann->Call("users.php", "update", {{"Id", std::to_string(id)}, {"Username", "ann"}, {"CustomData", nested}}),
            (Json{{"success", false}, {"message", "CustomData nested too deeply (at most 500 levels)"}}));
  EXPECT_EQ(ann->Ping()["success"], true);

  // Custom data as deep as the service keeps still reads whole in the replies that carry it.
  std::string kept;
  // 499 objects around one empty array make 500 levels, exactly the most that the refusal above
  // allows.
  for (int i = 0; i < 499; ++i) kept += "{\"a\":";
  kept += "[]" + std::string(499, '}');
  Json saved =
      ann->Call("users.php", "update", {{"Id", std::to_string(id)}, {"Username", "ann"}, {"CustomData", kept}});
  // Only the first 200 characters are shown, as the reply may carry the whole nested value.
  ASSERT_EQ(saved["success"], true) << ann->raw().substr(0, 200);
  EXPECT_TRUE(TestClient::Message(saved)["CustomData"].is_object());
}

TEST_P(GarbageTest, DatabaseStaysConsistentAfterTheBarrage) {
  auto client = Connect();
  // The replies are ignored here; what counts is the state of the storage afterwards.
  for (const char* path : kPaths)
    for (const auto& [what, form] : GarbageForms(*client)) client->http().Post((std::string("/") + path).c_str(), form);
  // The service must be gone before the file is opened, so that the check does not run beside its
  // writes.
  service_.reset();
  if (GetParam() == Storage::kSqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((settings_.dataDir / "vorna.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &row, nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "ok");
    sqlite3_finalize(row);
    sqlite3_close(db);
  }
  // Starts on the storage that took the garbage, and creating an account shows it can still be
  // written.
  StartService();
  Account("ann");
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, GarbageTest, BothStorages(), StorageName);

}  // namespace server_test
