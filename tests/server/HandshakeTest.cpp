/*
 * Follows a session from its first token to its last envelope. A client asks for a token and a
 * public key, authorizes with the application's credentials, reads the info, and from then on
 * sends encrypted envelopes that the token assigns to a session. Connect() returns a client with
 * these steps done, so tests of the steps themselves build a TestClient and take them in order.
 * Other tests change the token, the secret or the time stamp of an envelope, or restart the
 * service, and check what the session still accepts.
 */
#include "ServiceFixture.h"

namespace server_test {
namespace {

using HandshakeTest = ServiceFixture;

// The reply gives the key twice, as separate fields and as Base64 of an XML text. Rebuilding the
// XML from the fields proves that both describe the same key.
TEST_P(HandshakeTest, TokenStepHandsOutTokenAndPublicKeyInBothForms) {
  TestClient client(service_->port(), kAppId, kAppSecret);
  Json reply = client.RequestToken();
  ASSERT_TRUE(reply.is_object()) << client.raw();
  EXPECT_EQ(client.token().size(), 64u);
  std::string xml = TestClient::Unbase64(reply["xml"].get<std::string>());
  EXPECT_EQ(xml, "<RSAKeyValue><Modulus>" + client.modulus() + "</Modulus><Exponent>" + client.exponent() +
                     "</Exponent></RSAKeyValue>");
  EXPECT_EQ(TestClient::Unbase64(client.modulus()).size(), 256u);  // 2048-bit key
  EXPECT_EQ(client.exponent(), "AQAB");
}

TEST_P(HandshakeTest, InfoIsPlainAndAnnouncesEncryptedReplies) {
  TestClient client(service_->port(), kAppId, kAppSecret);
  // The token has to come first, as it names the session that Authorize then opens.
  client.RequestToken();
  ASSERT_EQ(client.Authorize(kAppId, kAppSecret), (Json{{"success", true}, {"message", ""}}));
  Json info = client.Info();
  ASSERT_TRUE(info.is_object()) << client.raw();
  EXPECT_EQ(info["version"], "3.0.15");
  EXPECT_EQ(info["requireUpdate"], false);
  EXPECT_EQ(info["responseEncrypted"], true);
  EXPECT_TRUE(HasShape(info["time"].get<std::string>(), kDateShape));
  ASSERT_TRUE(info["settings"].is_string());
  // The settings are JSON text inside a string, so they need a second parse.
  EXPECT_TRUE(Json::parse(info["settings"].get<std::string>()).is_object());
}

TEST_P(HandshakeTest, AuthorizeRefusesWrongCredentialsAndUnknownTokens) {
  // In the rows with realToken the client's own token goes out with the row's credentials. In the
  // last row the token is made up, and appId and secret serve only to label a failure.
  struct Case {
    const char* appId;
    const char* secret;
    bool realToken;
    const char* message;
  } cases[] = {
      {"someone-else", kAppSecret, true, "Invalid application credentials"},
      {kAppId, "wrong-secret", true, "Invalid application credentials"},
      {kAppId, "", true, "Invalid application credentials"},
      {kAppId, kAppSecret, false, "Invalid session"},
  };
  for (const auto& c : cases) {
    // A new client for each row, so that no refusal can stem from the row before.
    TestClient client(service_->port(), kAppId, kAppSecret);
    client.RequestToken();
    Json reply = c.realToken ? client.Authorize(c.appId, c.secret)
                             : client.PostForm("server.php", {{"action", "authorize"},
                                                              {"token", TestClient::Base64("made-up")}});
    EXPECT_EQ(reply, (Json{{"success", false}, {"message", c.message}})) << c.appId << " / " << c.secret;
    // A refused session cannot carry envelopes.
    EXPECT_EQ(client.Call("server.php", "info")["success"], false);
  }
}

TEST_P(HandshakeTest, SessionKeyIsInstalledOnlyOnce) {
  auto client = Connect();
  // The credentials are right; the refusal comes from Connect() having authorized this session
  // already.
  EXPECT_EQ(client->Authorize(kAppId, kAppSecret)["message"], "Session already authorized");
}

TEST_P(HandshakeTest, EnvelopeMustCarryTheApplicationCredentials) {
  auto client = Connect();
  // The session itself is authorized, so this shows that the secret is checked again in the
  // envelope and not just during the handshake.
  client->SetAppSecret("not-the-secret");
  EXPECT_EQ(client->Call("server.php", "ping"),
            (Json{{"success", false}, {"message", "Invalid application credentials"}}));
}

TEST_P(HandshakeTest, RepliesToEnvelopesTravelEncrypted) {
  auto client = Connect();
  Json reply = client->Call("server.php", "ping");
  EXPECT_EQ(reply, (Json{{"success", false}, {"message", "Not logged in"}}));
  // Call returns the reply after decryption, while raw() is the body as it travelled: a wrapper
  // with the cipher text in "d" and a time in "t". Refusals are wrapped as well.
  Json wrapped = Json::parse(client->raw());
  ASSERT_TRUE(wrapped.contains("d"));
  EXPECT_TRUE(HasShape(wrapped["t"].get<std::string>(), kDateShape));
  EXPECT_EQ(client->raw().find("Not logged in"), std::string::npos);
}

TEST_P(HandshakeTest, PlainRepliesWhenEncryptionIsOff) {
  settings_.encryptReplies = false;
  RestartService();
  auto client = Connect();
  // The client learns this from the service during Connect(), so the restart has to come first.
  EXPECT_FALSE(client->responseEncrypted());
  client->Call("server.php", "ping");
  // The raw body is now the reply itself, with no wrapper to open.
  EXPECT_EQ(Json::parse(client->raw())["message"], "Not logged in");
}

TEST_P(HandshakeTest, PingAfterLoginHandsOverTheAccountTokenWhichThenNamesTheSession) {
  auto client = Connect();
  // Saved now because the first successful ping replaces the client's token with the account's
  // GUID.
  std::string handshakeToken = client->token();
  ASSERT_EQ(client->Create("ann", "ann-pw")["success"], true);
  Json login = client->Login("ann", "ann-pw");
  std::string guid = TestClient::Message(login)["GUID"];
  // The login does not change the token the envelopes carry: the ping still goes with the handshake token.
  Json ping = client->Ping();
  ASSERT_EQ(ping["success"], true) << client->raw();
  Json record = TestClient::Message(ping);
  EXPECT_EQ(record["Username"], "ann");
  EXPECT_EQ(record["GUID"], guid);
  EXPECT_TRUE(HasShape(record["LastSeen"].get<std::string>(), kDateShape));
  EXPECT_EQ(client->token(), guid);
  EXPECT_NE(guid, handshakeToken);
  EXPECT_EQ(client->Ping()["success"], true);  // now sent with the account's token
  client->SetToken(handshakeToken);
  EXPECT_EQ(client->Ping()["success"], true);  // and the handshake token still names the session
}

TEST_P(HandshakeTest, UnknownSessionTokenIsRefused) {
  auto client = Connect();
  // Everything else in the envelope comes from a proper handshake, so only the unknown token can
  // cause the refusal.
  client->SetToken("0123456789abcdef");
  EXPECT_EQ(client->Call("server.php", "ping"), (Json{{"success", false}, {"message", "Invalid session"}}));
}

TEST_P(HandshakeTest, SessionsAndTheKeyPairOutliveARestart) {
  auto client = Connect();
  std::string modulus = client->modulus();
  // The client goes on calling the port it first connected to, so the new service must listen
  // there.
  settings_.port = service_->port();
  RestartService();
  EXPECT_EQ(client->Call("server.php", "info")["success"], true) << client->raw();
  TestClient fresh(service_->port(), kAppId, kAppSecret);
  fresh.RequestToken();
  // A new handshake yields the old modulus, so the key pair was kept and not made again at the
  // start.
  EXPECT_EQ(fresh.modulus(), modulus);
}

TEST_P(HandshakeTest, AReplayedOrReorderedEnvelopeIsRefusedAndUndoesNothing) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  // Data() stamps sig_time when the envelope is built, not when it is sent, so envelopes can be
  // prepared here and sent in another order.
  auto update = [&](int ticket) {
    return ann->Data("update", {{"Id", std::to_string(id)}, {"Username", "ann"},
                                {"CustomData", "{\"ticket\": " + std::to_string(ticket) + "}"}}).dump();
  };
  Json stale{{"success", false}, {"message", "Stale request: sig_time is not later than the last one"}};
  // The order of these two matters: ticket 5 is built first and has the earlier time, ticket 4 the
  // later one.
  std::string older = update(5), newer = update(4);
  EXPECT_EQ(ann->Send("users.php", newer)["success"], true);
  EXPECT_EQ(ann->Send("users.php", older), stale) << "captured before the newer one";
  EXPECT_EQ(ann->Send("users.php", newer), stale) << "the very envelope again";
  // Ticket 4 came with the accepted envelope; a 5 would mean that the older one had been applied
  // after it.
  EXPECT_EQ(TestClient::Message(ann->Ping())["CustomData"]["ticket"], 4);

  nlohmann::ordered_json unsigned_ = ann->Data("ping");
  // Without its time an envelope cannot be placed in order, and it gets a message of its own
  // instead of the stale one.
  unsigned_.erase("sig_time");
  EXPECT_EQ(ann->Send("server.php", unsigned_.dump()), (Json{{"success", false}, {"message", "Missing sig_time"}}));
  // Another session counts on its own clock.
  auto other = Connect();
  EXPECT_EQ(other->Login("ann", "ann-pw")["success"], true);
}

// Here the last accepted sig_time must outlive the process. If it were held in memory alone, the
// first envelope after the restart would pass as new, and the older one could set the ticket back
// to 5.
TEST_P(HandshakeTest, AnEnvelopeReplayedAfterARestartIsRefusedAndUndoesNothing) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  auto update = [&](int ticket) {
    return ann->Data("update", {{"Id", std::to_string(id)}, {"Username", "ann"},
                                {"CustomData", "{\"ticket\": " + std::to_string(ticket) + "}"}}).dump();
  };
  std::string older = update(5), newer = update(4);
  ASSERT_EQ(ann->Send("users.php", newer)["success"], true);
  settings_.port = service_->port();
  RestartService();
  Json stale{{"success", false}, {"message", "Stale request: sig_time is not later than the last one"}};
  EXPECT_EQ(ann->Send("users.php", newer), stale) << "the very envelope again";
  EXPECT_EQ(ann->Send("users.php", older), stale) << "captured before the newer one";
  EXPECT_EQ(TestClient::Message(ann->Ping())["CustomData"]["ticket"], 4) << ann->raw();
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, HandshakeTest, BothStorages(), StorageName);

}  // namespace server_test
