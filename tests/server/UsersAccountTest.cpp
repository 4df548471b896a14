/*
 * Checks the account calls as a client sees them: creating, logging in, guests, limits on failed
 * logins, site and platform identities, updates, deletion, password resets and what the database
 * keeps. A test opens sessions through the fixture, sends a call and compares the parsed reply; an
 * account's record sits as JSON text in the reply's "message". Refusals are mostly compared as
 * whole replies, and many tests then use a fresh session to show what a call changed or left
 * alone.
 */
#include "ServiceFixture.h"

#include "server/PasswordHash.h"
#include "server/SiteUsers.h"

#include <fstream>
#include <thread>

namespace server_test {
namespace {

using UsersAccountTest = ServiceFixture;

// Comparing with this checks the whole reply, so an extra member such as "retryAfter" makes the
// comparison fail.
Json Fails(const std::string& message) { return Json{{"success", false}, {"message", message}}; }

TEST_P(UsersAccountTest, CreateThenLoginGivesTheOwnRecordWithASessionToken) {
  auto client = Connect();
  Json created = client->Create("Ann", "secret", {{"Email", "ann@example.org"},
                                                  {"CustomData", R"({"ticket": 10})"},
                                                  {"AppCustomData", "{}"}});
  ASSERT_EQ(created["success"], true) << client->raw();
  Json record = TestClient::Message(created);
  EXPECT_GT(record["Id"].get<int64_t>(), 0);
  EXPECT_EQ(record["CustomData"], (Json{{"ticket", 10}}));
  EXPECT_FALSE(record.contains("GUID"));  // creating does not log in
  EXPECT_EQ(client->Call("server.php", "ping")["success"], false);

  Json login = client->Login("ann", "secret");  // names are matched without regard to case
  ASSERT_EQ(login["success"], true);
  Json own = TestClient::Message(login);
  EXPECT_EQ(own["Id"], record["Id"]);
  EXPECT_EQ(own["Username"], "Ann");
  EXPECT_EQ(own["Email"], "ann@example.org");
  EXPECT_EQ(own["GUID"].get<std::string>().size(), 64u);
  EXPECT_EQ(own["Platforms"], Json::array());
}

// A wrong password, an unknown name and an empty password must give the same reply, so that it
// does not tell which of them was at fault.
TEST_P(UsersAccountTest, LoginRefusals) {
  auto client = Connect();
  client->Create("ann", "secret");
  EXPECT_EQ(client->Login("ann", "wrong"), Fails("Invalid username or password"));
  EXPECT_EQ(client->Login("nobody", "secret"), Fails("Invalid username or password"));
  EXPECT_EQ(client->Call("users.php", "login", {{"Username", "ann"}, {"Password", ""}}),
            Fails("Invalid username or password"));
}

TEST_P(UsersAccountTest, CreateRefusals) {
  auto client = Connect();
  client->Create("ann", "secret");
  // Each case spoils one field and keeps the others acceptable, so the message can be traced to
  // that field. "ANN" collides with "ann" because names ignore case, and the 65-character name and
  // the one with a line break are refused as names.
  struct Case {
    Fields fields;
    const char* message;
  } cases[] = {
      {{{"Password", "x"}, {"Username", "ANN"}}, "Username already exists"},
      {{{"Password", ""}, {"Username", "bob"}}, "Missing password"},
      {{{"Password", "x"}, {"Username", ""}}, "Missing username"},
      {{{"Password", "x"}, {"Username", std::string(65, 'b')}}, "Invalid username"},
      {{{"Password", "x"}, {"Username", "bo\nb"}}, "Invalid username"},
      {{{"Password", "x"}, {"Username", "bob"}, {"Email", "no-at-sign"}}, "Invalid e-mail address"},
      {{{"Password", "x"}, {"Username", "bob"}, {"CustomData", "[1, 2]"}}, "Invalid CustomData"},
      {{{"Password", "x"}, {"Username", "bob"}, {"AppCustomData", "{oops"}}, "Invalid AppCustomData"},
  };
  for (const auto& c : cases) EXPECT_EQ(client->Call("users.php", "create", c.fields), Fails(c.message));
  // "exists" answers with the text "false", not a JSON boolean. It shows that none of the refused
  // calls left an account named bob behind.
  EXPECT_EQ(client->Call("users.php", "exists", {{"Username", "bob"}})["message"], "false");
}

TEST_P(UsersAccountTest, AGuestLogsInOnlyWithTheSecretItWasGivenOnce) {
  auto client = Connect();
  Json guest = client->Call("users.php", "create_guest");
  ASSERT_EQ(guest["success"], true) << client->raw();
  std::string name = TestClient::Message(guest)["Username"];
  EXPECT_TRUE(HasShape(name, "Guest99999999")) << name;
  ASSERT_TRUE(guest["secret"].is_string());
  // The secret stands beside "message" in the reply, not inside the record, and is sent back as
  // the password unchanged, without Md5Hex.
  std::string secret = guest["secret"];
  EXPECT_EQ(secret.size(), 64u);

  // The empty password, once the way into every guest, opens nothing now.
  EXPECT_EQ(Connect()->Call("users.php", "login", {{"Username", name}, {"Password", ""}}),
            Fails("Invalid username or password"));
  auto later = Connect();
  Json again = later->Call("users.php", "login", {{"Username", name}, {"Password", secret}});
  ASSERT_EQ(again["success"], true);
  EXPECT_EQ(TestClient::Message(again)["Id"], TestClient::Message(guest)["Id"]);
  EXPECT_FALSE(again.contains("secret")) << "handed out at creation only";

  // Once the guest sets a password, the secret no longer opens the account.
  ASSERT_EQ(later->Call("users.php", "change_pwd", {{"Password", TestClient::Md5Hex("now-secret")}})["success"],
            true);
  EXPECT_EQ(Connect()->Call("users.php", "login", {{"Username", name}, {"Password", secret}})["success"], false);
  EXPECT_EQ(Connect()->Login(name, "now-secret")["success"], true);
}

TEST_P(UsersAccountTest, FailedLoginsAreLimitedPerAccountAndPerAddress) {
  // The service gets the new limits by the restart, so the setting comes first. The short delay
  // keeps each of the waits below under a second.
  settings_.loginLimits.firstDelay = std::chrono::milliseconds(400);
  RestartService();
  Account("ann");
  Account("bob");
  auto client = Connect();
  // The wait is given in whole seconds, rounded up: 400 ms is reported as 1, and so is the doubled
  // 800 ms.
  Json tooMany{{"success", false}, {"message", "Too many attempts; try again in 1 second"}, {"retryAfter", 1}};
  // The fifth failure in a row blocks the account; the right password waits as well.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(client->Login("ann", "wrong")["success"], false);
  EXPECT_EQ(client->Login("ann", "ann-pw"), tooMany);
  EXPECT_EQ(Connect()->Login("bob", "bob-pw")["success"], true) << "another account is not blocked";
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  // Each failure after the block doubles it; the right password then waits it out and clears the count.
  EXPECT_EQ(client->Login("ann", "wrong")["success"], false);
  EXPECT_EQ(client->Login("ann", "ann-pw")["message"], "Too many attempts; try again in 1 second");
  // The refused try just before must not count as a failure: the sixth failure blocks for 800 ms,
  // and a further doubling to 1600 ms would outlast this 850 ms wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(850));
  EXPECT_EQ(client->Login("ann", "ann-pw")["success"], true);
  EXPECT_EQ(client->Login("ann", "wrong")["success"], false);
  EXPECT_EQ(client->Login("ann", "ann-pw")["success"], true) << "the count started again";

  // Guessing across many accounts from one address blocks the address.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  auto sprayer = Connect();
  int refused = 0;
  // Each name fails just once, far from the five that block an account, so a refusal here comes
  // from the address limit. The loop ends at the first one, and 30 tries without a refusal leave
  // the count at 0.
  for (int i = 0; i < 30 && refused == 0; ++i) {
    Json reply = sprayer->Login("user" + std::to_string(i), "guess");
    refused += reply.contains("retryAfter");
  }
  EXPECT_EQ(refused, 1);
  // Bob's right password is refused as well. A match at position 0 tests the beginning only,
  // because the seconds in the text are not fixed here.
  EXPECT_EQ(sprayer->Login("bob", "bob-pw")["message"].get<std::string>().rfind("Too many attempts", 0), 0u);
}

TEST_P(UsersAccountTest, SiteUsersLogInToTheirOwnLinkedAccount) {
  int64_t annSite = 0, bobSite = 0;
  {
    auto db = OwnerDatabase();
    ASSERT_TRUE(db);
    // The ids of the site users are kept because the service reports them as text in the
    // "PlatformId" of the linked accounts.
    annSite = server::SiteUsers(*db).Add("ann", server::HashPassword("typed pw", 1000));
    bobSite = server::SiteUsers(*db).Add("bob", server::HashPassword("bob's pw", 1000));
  }
  Account("bob");  // an account of the service already holds the name
  // This login has its own path and takes no "action", so the member is removed from the usual
  // envelope. The password goes as typed, not as an MD5 digest.
  auto siteLogin = [&](TestClient& client, const std::string& name, const std::string& password) {
    nlohmann::ordered_json data = client.Data("", {{"Username", name}, {"Password", password}});
    data.erase("action");
    return client.Send("extra/login_wordpress.php", data.dump());
  };
  auto client = Connect();
  EXPECT_EQ(siteLogin(*client, "ann", "wrong"), Fails("Invalid username or password"));
  EXPECT_EQ(siteLogin(*client, "nobody", "typed pw"), Fails("Invalid username or password"));
  EXPECT_EQ(siteLogin(*client, "ann", ""), Fails("Invalid username or password"));
  Json first = siteLogin(*client, "ann", "typed pw");
  ASSERT_EQ(first["success"], true) << client->raw();
  Json record = TestClient::Message(first);
  EXPECT_EQ(record["Username"], "ann");
  EXPECT_EQ(record["Platforms"],
            (Json::array({{{"PlatformKey", "wordpress"}, {"PlatformId", std::to_string(annSite)}}})));
  EXPECT_TRUE(record.contains("GUID"));
  EXPECT_EQ(TestClient::Message(client->Ping())["Id"], record["Id"]) << "the session is logged in";
  // A second login from a new session finds the linked account again instead of making another.
  EXPECT_EQ(TestClient::Message(siteLogin(*Connect(), "ann", "typed pw"))["Id"], record["Id"]);

  Json bob = TestClient::Message(siteLogin(*Connect(), "bob", "bob's pw"));
  // The name "bob" is taken by an account not linked to the site user, so the new account gets a
  // made-up name with eight digits, while "PlatformId" still points to the site's bob.
  EXPECT_TRUE(HasShape(bob["Username"], "wordpress_99999999")) << bob["Username"];
  EXPECT_EQ(bob["Platforms"][0]["PlatformId"], std::to_string(bobSite));
}

TEST_P(UsersAccountTest, UpdateChangesOnlyTheSessionsOwnAccount) {
  int64_t annId = 0, bobId = 0;
  auto ann = Account("ann", &annId);
  auto bob = Account("bob", &bobId);
  auto update = [](TestClient& c, int64_t id, const std::string& name) {
    return c.Call("users.php", "update", {{"Id", std::to_string(id)},
                                          {"Username", name},
                                          {"CustomData", R"({"ticket": 9})"},
                                          {"AppCustomData", "{}"}});
  };
  EXPECT_EQ(update(*bob, annId, "ann"), Fails("You can only update your own account"));
  EXPECT_EQ(update(*Connect(), annId, "ann"), Fails("Not logged in"));
  EXPECT_EQ(update(*bob, bobId, "ANN"), Fails("Username already exists"));

  Json updated = update(*ann, annId, "ann2");
  ASSERT_EQ(updated["success"], true) << ann->raw();
  Json record = TestClient::Message(updated);
  EXPECT_EQ(record["Username"], "ann2");
  EXPECT_EQ(record["CustomData"], (Json{{"ticket", 9}}));
  // An update keeps the account token: the GUID is the one ann's client already sends.
  EXPECT_EQ(record["GUID"], ann->token());

  // Bob's refused updates carried a ticket of 9 and another name; the empty CustomData shows that
  // nothing of them was stored.
  Json bobNow = TestClient::Message(bob->Ping());
  EXPECT_EQ(bobNow["Username"], "bob");
  EXPECT_EQ(bobNow["CustomData"], Json::object());
}

TEST_P(UsersAccountTest, DeleteNeedsTheOwnLoginAndPassword) {
  auto ann = Account("ann");
  auto bob = Account("bob");
  // Even ann's right password does not help from bob's session: the session's own account is
  // checked as well as the password.
  EXPECT_EQ(bob->Call("users.php", "delete", {{"Username", "ann"}, {"Password", TestClient::Md5Hex("ann-pw")}}),
            Fails("You can only delete your own account"));
  EXPECT_EQ(Connect()->Call("users.php", "delete",
                            {{"Username", "ann"}, {"Password", TestClient::Md5Hex("ann-pw")}}),
            Fails("Not logged in"));
  EXPECT_EQ(ann->Call("users.php", "delete", {{"Username", "ann"}, {"Password", TestClient::Md5Hex("wrong")}}),
            Fails("Invalid username or password"));
  EXPECT_EQ(ann->Call("users.php", "delete", {{"Username", "ann"}, {"Password", TestClient::Md5Hex("ann-pw")}}),
            (Json{{"success", true}, {"message", ""}}));
  EXPECT_EQ(ann->Ping(), Fails("Not logged in"));
  EXPECT_EQ(Connect()->Login("ann", "ann-pw")["success"], false);
  EXPECT_EQ(bob->Ping()["success"], true);
}

TEST_P(UsersAccountTest, ExistsByNameOrEmail) {
  auto client = Connect();
  client->Create("ann", "pw", {{"Email", "ann@example.org"}});
  // The answer is the text "true" or "false"; "success" only says that the question could be
  // answered. Names and e-mail addresses both match without regard to case.
  struct Case {
    Fields fields;
    Json reply;
  } cases[] = {
      {{{"Username", "ann"}}, {{"success", true}, {"message", "true"}}},
      {{{"Username", "ANN"}}, {{"success", true}, {"message", "true"}}},
      {{{"Username", "bob"}}, {{"success", true}, {"message", "false"}}},
      {{{"Email", "Ann@Example.org"}}, {{"success", true}, {"message", "true"}}},
      {{{"Email", "bob@example.org"}}, {{"success", true}, {"message", "false"}}},
      {{}, Fails("Missing username or e-mail address")},
  };
  for (const auto& c : cases) EXPECT_EQ(client->Call("users.php", "exists", c.fields), c.reply);
}

// Looks through the outbox for the first file with a code and returns the rest of that line, or an
// empty string when no file has one. For "reset code: 1234\n" at position 0 the newline is at 16,
// so 16 - 0 - 12 = 4 characters are taken. Each file looked at must be readable and writable by
// its owner alone.
std::string ResetCodeFromOutbox(const std::filesystem::path& outbox) {
  for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
    EXPECT_EQ(std::filesystem::status(entry).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string marker = "reset code: ";
    size_t at = text.find(marker);
    if (at != std::string::npos) return text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
  }
  return "";
}

TEST_P(UsersAccountTest, ResetCodeChangesThePasswordOnce) {
  auto client = Connect();
  client->Create("ann", "old", {{"Email", "ann@example.org"}});
  client->Create("bob", "bob-pw");
  EXPECT_EQ(client->Call("users.php", "reset_pwd", {{"Username", "bob"}}),
            Fails("The account has no e-mail address"));
  EXPECT_EQ(client->Call("users.php", "reset_pwd", {{"Username", "nobody"}}), Fails("User not found"));
  ASSERT_EQ(client->Call("users.php", "reset_pwd", {{"Username", "ann"}})["success"], true);
  std::string code = ResetCodeFromOutbox(settings_.dataDir / "outbox");
  ASSERT_FALSE(code.empty());

  // "Username" and "Code" together stand in for a login, as this client has not logged in yet.
  auto change = [&](const std::string& code) {
    return client->Call("users.php", "change_pwd",
                        {{"Password", TestClient::Md5Hex("new")}, {"Username", "ann"}, {"Code", code}});
  };
  EXPECT_EQ(change("0000"), Fails("Invalid or expired reset code"));
  EXPECT_EQ(change(""), Fails("Invalid or expired reset code"));
  EXPECT_EQ(change(code), (Json{{"success", true}, {"message", "Password changed"}}));
  // A code works once. The wrong tries before did not use it up, but the successful change did.
  EXPECT_EQ(change(code), Fails("Invalid or expired reset code"));
  EXPECT_EQ(client->Login("ann", "old")["success"], false);
  EXPECT_EQ(client->Login("ann", "new")["success"], true);
}

TEST_P(UsersAccountTest, ChangeOwnPasswordRepliesTheRecord) {
  auto ann = Account("ann");
  EXPECT_EQ(Connect()->Call("users.php", "change_pwd", {{"Password", TestClient::Md5Hex("x")}}),
            Fails("Not logged in"));
  EXPECT_EQ(ann->Call("users.php", "change_pwd", {{"Password", ""}}), Fails("Missing password"));
  // Changing the own password replies with the account's record, where the change by reset code
  // replies with a plain text.
  Json changed = ann->Call("users.php", "change_pwd", {{"Password", TestClient::Md5Hex("fresh")}});
  ASSERT_EQ(changed["success"], true);
  EXPECT_EQ(TestClient::Message(changed)["Username"], "ann");
  EXPECT_EQ(Connect()->Login("ann", "fresh")["success"], true);
}

TEST_P(UsersAccountTest, PlatformLoginMakesOrFindsTheLinkedAccount) {
  // A server code is accepted only once, so each call gets a newly signed one.
  auto identity = [&] {
    return Fields{{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}, {"ServerCode", signer_->Code("G:1001")}};
  };
  Json first = Connect()->Call("users.php", "login_platform", identity());
  ASSERT_EQ(first["success"], true) << first;
  Json record = TestClient::Message(first);
  EXPECT_EQ(record["Platforms"], (Json::array({{{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}}})));
  Json second = Connect()->Call("users.php", "login_platform", identity());
  EXPECT_EQ(TestClient::Message(second)["Id"], record["Id"]);
  EXPECT_EQ(Connect()->Call("users.php", "login_platform", {{"PlatformKey", "GameCenter"}}),
            Fails("Missing platform key or id"));
}

TEST_P(UsersAccountTest, APlatformLoginNeedsAServerCodeThatProvesTheIdentity) {
  int64_t annId = 0;
  auto ann = Account("ann", &annId);
  // Linking uses this code up, which the last of the cases below relies on.
  std::string annCode = signer_->Code("G:1001");
  ASSERT_EQ(ann->Call("users.php", "link_platform",
                      {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}, {"ServerCode", annCode}})["success"],
            true);

  // Anyone who knows ann's platform identity tries it; the attacker holds a good code of their own only.
  ServerCodeSigner stranger(root_ / "other" / "key.pem");
  std::string good = signer_->Code("G:1001");
  std::string tampered = good;
  // Swapping in a letter that surely differs keeps the length the same and changes the code
  // whatever the character was.
  tampered[4] = tampered[4] == 'A' ? 'B' : 'A';
  // The codes fail for different reasons: a good code for another player, one signed with another
  // key, changed or malformed text, a payload with only a player and a nonce, one past its time,
  // and one already used.
  struct Case {
    std::string code;
    const char* message;
  } cases[] = {
      {"", "Missing server code"},
      {signer_->Code("G:666"), "The server code was issued to another player"},
      {stranger.Code("G:1001"), "Invalid server code"},
      {tampered, "Invalid server code"},
      {"4/not.a-code", "Invalid server code"},
      {signer_->CodeOf(R"({"player": "G:1001", "nonce": "n-1"})"), "Invalid server code"},
      {signer_->Code("G:1001", std::chrono::minutes(11)), "Expired server code"},
      {annCode, "Server code already used"},
  };
  for (const auto& c : cases) {
    Fields fields{{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}};
    // An empty code means the field is left out, which is the case behind "Missing server code".
    if (!c.code.empty()) fields.push_back({"ServerCode", c.code});
    EXPECT_EQ(Connect()->Call("users.php", "login_platform", fields), Fails(c.message)) << c.code;
  }
  // An unused code still opens ann's own account after the refusals, so failed proofs do not block
  // the identity.
  Json owner = Connect()->Call("users.php", "login_platform",
                               {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}, {"ServerCode", good}});
  EXPECT_EQ(TestClient::Message(owner)["Id"], annId);

  // Without a key to check codes with, the service takes no platform login at all.
  settings_.platformKeyFile.clear();
  RestartService();
  Fields fresh{{"PlatformKey", "GameCenter"}, {"PlatformId", "G:1001"}, {"ServerCode", signer_->Code("G:1001")}};
  EXPECT_EQ(Connect()->Call("users.php", "login_platform", fresh),
            Fails("Platform login is not available: this service checks no platform proofs"));
  EXPECT_EQ(Account("bob")->Call("users.php", "link_platform", fresh),
            Fails("Platform login is not available: this service checks no platform proofs"));
}

TEST_P(UsersAccountTest, LinkPlatformBindsTheIdentityToTheOwnAccountOnly) {
  int64_t annId = 0;
  auto ann = Account("ann", &annId);
  auto bob = Account("bob");
  auto identity = [&] {
    return Fields{{"PlatformKey", "GameCenter"}, {"PlatformId", "G:7"}, {"ServerCode", signer_->Code("G:7")}};
  };
  EXPECT_EQ(Connect()->Call("users.php", "link_platform", identity()), Fails("Not logged in"));
  EXPECT_EQ(ann->Call("users.php", "link_platform", {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:7"}}),
            Fails("Missing server code"));
  ASSERT_EQ(ann->Call("users.php", "link_platform", identity())["success"], true);
  // Bob's code is good; it is the existing link to ann that stands in the way.
  EXPECT_EQ(bob->Call("users.php", "link_platform", identity()),
            Fails("This platform account is linked to another user"));
  Json viaPlatform = Connect()->Call("users.php", "login_platform", identity());
  EXPECT_EQ(TestClient::Message(viaPlatform)["Id"], annId);
}

TEST_P(UsersAccountTest, LinkAccountMovesTheSessionToTheProvenAccount) {
  auto guest = Connect();
  ASSERT_EQ(guest->Call("users.php", "create_guest")["success"], true);
  // The guest's platform identity is linked first so that it can be seen to move: the single
  // platform in ann's record at the end is this link, carried over.
  guest->Call("users.php", "link_platform",
              {{"PlatformKey", "GameCenter"}, {"PlatformId", "G:9"}, {"ServerCode", signer_->Code("G:9")}});
  int64_t annId = 0;
  Account("ann", &annId);
  EXPECT_EQ(guest->Call("users.php", "link_account", {{"Username", "ann"}, {"Password", TestClient::Md5Hex("x")}}),
            Fails("Invalid username or password"));
  Json linked =
      guest->Call("users.php", "link_account", {{"Username", "ann"}, {"Password", TestClient::Md5Hex("ann-pw")}});
  ASSERT_EQ(linked["success"], true);
  Json record = TestClient::Message(linked);
  EXPECT_EQ(record["Id"], annId);
  EXPECT_EQ(record["Platforms"].size(), 1u);
  EXPECT_EQ(TestClient::Message(guest->Ping())["Username"], "ann");
}

TEST_P(UsersAccountTest, LogoutEndsTheLoginButNotTheSession) {
  auto ann = Account("ann");
  EXPECT_EQ(ann->Call("users.php", "logout"), (Json{{"success", true}, {"message", ""}}));
  EXPECT_EQ(ann->Ping(), Fails("Not logged in"));
  // The client logs in without a new handshake, so the session's token and AES key outlive the
  // logout.
  EXPECT_EQ(ann->Login("ann", "ann-pw")["success"], true);  // still on the account token of the old login
}

TEST_P(UsersAccountTest, PasswordsAreStoredAsSaltedSlowHashes) {
  auto client = Connect();
  client->Create("ann", "same");
  client->Create("bob", "same");
  // Lets the service go before the test opens its database.
  service_.reset();
  auto db = OwnerDatabase();
  ASSERT_TRUE(db);
  std::vector<std::string> hashes;
  for (auto row = db->Query("SELECT password_hash FROM accounts ORDER BY id"); row.Step();)
    hashes.push_back(row.Text(0));
  ASSERT_EQ(hashes.size(), 2u);
  // Both accounts have the same password, so the hashes can differ only by a salt of their own.
  EXPECT_NE(hashes[0], hashes[1]);
  for (const auto& hash : hashes) {
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u) << hash;
    // The stored text must not hold the digest that the client sent as the password.
    EXPECT_EQ(hash.find(TestClient::Md5Hex("same")), std::string::npos);
  }
}

}  // namespace
// Runs each test of the suite once per storage, with test names that end in "/Sqlite" or
// "/Postgres".
INSTANTIATE_TEST_SUITE_P(Storage, UsersAccountTest, BothStorages(), StorageName);

}  // namespace server_test
