// The client against the real service, over HTTP on loopback, encrypted both ways.
#if __has_include("server/VornaService.h")
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "server/VornaService.h"

using namespace online;

namespace {

// Runs a real service in the test's own directory and connects the client to it. The service can
// be stopped and started again within a test: settings, port and data directory stay the same, so
// the manager's address remains good.
class VornaServiceRoundTrip : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        settings.dataDir = dir / "service";
        settings.appId = "prize-parade-test";
        settings.appSecret = "service-secret-0123";
        settings.passwordIterations = 1000;
        StartService();
    }
    void StartService() {
        service = std::make_unique<server::VornaService>(settings);
        // A failed ASSERT here leaves just this helper, and the caller runs on.
        ASSERT_GT(service->Start(), 0) << service->error();
        settings.port = service->port();  // a restart listens where the client talks
    }
    void TearDown() override {
        // The client has to end before the service does, so that no request is left talking to a
        // server that is gone.
        engine::Runtime::Reset();
        service.reset();
        ClientFixture::TearDown();
    }
    // Neither wait is checked, because a wrong secret is a valid use of this helper. Tests that
    // need a working client must check isInitialized themselves.
    VornaManager* Connect(const std::string& secret = "service-secret-0123") {
        auto* m = MakeManager(service->url(), "prize-parade-test", secret);
        m->logDebugInfo = true;
        RunHandshake();
        RunUntil([m] { return !m->isDownloading(); }, 600);
        return m;
    }
    // Turns a callback call into a blocking one: start must hand the given callback to the
    // request, and the engine runs until it is called. Without an answer the result is false with
    // "no answer".
    std::pair<bool, std::string> Wait(const std::function<void(User::ResultCallback)>& start) {
        std::optional<std::pair<bool, std::string>> got;
        start([&](bool ok, const std::string& e) { got.emplace(ok, e); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(false, std::string("no answer")));
    }

    /// A logged-in account named "device-abc" holding `ticket` credits.
    UserPtr LoggedIn(int ticket) {
        auto* platform = VornaManager::platform();
        // This first login is expected to fail, as the account does not exist yet, so its result
        // is not checked. It leaves a local user behind for the Update below, which creates the
        // account.
        Wait([&](auto cb) { platform->Authenticate("device-abc", "pw-1", cb); });
        auto user = VornaManager::localUser();
        user->password = "pw-1";
        EXPECT_TRUE(Wait([&](auto cb) { user->Update(cb); }).first);
        EXPECT_TRUE(Wait([&](auto cb) { platform->Authenticate("device-abc", "pw-1", cb); }).first);
        // The local user is fetched anew after a login, because the pointer from before need not
        // be the user who is now logged in.
        user = VornaManager::localUser();
        user->customData->Set("ticket", ticket);
        EXPECT_TRUE(Wait([&](auto cb) { user->Update(cb); }).first);
        return user;
    }
    static std::string Ticket(const UserPtr& user) {
        auto* ticket = user->customData->Find("ticket");
        // A missing entry reads as "none", so a comparison fails with a clear text and no null
        // pointer is followed.
        return ticket ? ticket->ToText() : "none";
    }

    server::ServiceSettings settings;
    std::unique_ptr<server::VornaService> service;
};

}  // namespace

TEST_F(VornaServiceRoundTrip, HandshakeInitialisesWithEncryptedReplies) {
    auto* m = Connect();
    ASSERT_TRUE(VornaManager::isInitialized()) << log.Text();
    EXPECT_TRUE(log.Contains("Connecting to Vorna server..."));
    EXPECT_TRUE(log.Contains("[Vorna Server Info] Version: "));
    EXPECT_FALSE(log.Contains("Failed"));
    EXPECT_TRUE(m->serverInfo()->responseEncrypted);
}

TEST_F(VornaServiceRoundTrip, AWrongSecretIsRefusedAtAuthorize) {
    Connect("not-the-secret");
    // Refused at the second step, the client stays uninitialised and never reaches the info
    // request.
    EXPECT_FALSE(VornaManager::isInitialized());
    EXPECT_TRUE(log.Contains("Failed authorization from Vorna server: ")) << log.Text();
}

TEST_F(VornaServiceRoundTrip, CreateLoginUpdateAndPing) {
    Connect();
    ASSERT_TRUE(VornaManager::isInitialized());
    auto* platform = VornaManager::platform();

    // The game's road: a login that fails, then the account is created and given its credits.
    auto [ok, error] = Wait([&](auto cb) { platform->Authenticate("device-abc", "pw-1", cb); });
    EXPECT_FALSE(ok);
    auto user = VornaManager::localUser();
    user->password = "pw-1";
    std::tie(ok, error) = Wait([&](auto cb) { user->Update(cb); });
    ASSERT_TRUE(ok) << error;
    // An Update by a user who is not logged in creates the account, and the id above 0 is the
    // service's proof of it.
    EXPECT_GT(user->idLong(), 0);

    std::tie(ok, error) = Wait([&](auto cb) { platform->Authenticate("device-abc", "pw-1", cb); });
    ASSERT_TRUE(ok) << error;
    user = VornaManager::localUser();
    EXPECT_TRUE(user->authenticated());
    user->customData->Set("ticket", 10);
    std::tie(ok, error) = Wait([&](auto cb) { user->Update(cb); });
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(user->customData->Find("ticket"));
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "10");

    // Kept for comparison: the login above does not touch what the handshake set until the ping
    // has been answered.
    std::string handshakeToken = VornaManager::sessionToken();
    std::optional<bool> pinged;
    VornaManager::instance()->Ping(true, [&](bool result) { pinged = result; });
    ASSERT_TRUE(RunUntil([&] { return pinged.has_value(); }));
    EXPECT_TRUE(*pinged);
    // The ping answer brings the account's own token, which takes the place of the one from the
    // handshake.
    EXPECT_NE(VornaManager::sessionToken(), handshakeToken);
    EXPECT_FALSE(VornaManager::sessionToken().empty());

    // After the ping the envelope carries the account's token; the account's data is still there.
    user->customData->Set("ticket", 9);
    std::tie(ok, error) = Wait([&](auto cb) { user->Update(cb); });
    EXPECT_TRUE(ok) << error;
    std::tie(ok, error) = Wait([&](auto cb) { platform->Authenticate("device-abc", "pw-1", cb); });
    ASSERT_TRUE(ok) << error;
    // The value is read after a fresh login, so the 9 comes from the service and not from the
    // table this test filled in.
    EXPECT_EQ(VornaManager::localUser()->customData->Find("ticket")->ToText(), "9");

    // No debug line carries a secret of the run.
    auto& enc = VornaManager::encryption();
    std::string text = log.Text();
    EXPECT_NE(text.find("Sending: "), std::string::npos);
    for (const std::string& secret : {enc.Key(), enc.IV(), enc.Token(), std::string("service-secret-0123"),
                                      VornaManager::EncryptMD5("pw-1")})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(VornaServiceRoundTrip, AGuestComesBackOnlyThroughItsRememberedSecret) {
    // Must be on before the guest is created, as that is when the name and secret are stored.
    Connect()->rememberCredentials = true;
    auto guest = std::make_shared<User>();
    auto [ok, error] = Wait([&](auto cb) { guest->CreateGuest(cb); });
    ASSERT_TRUE(ok) << error;
    std::string name = VornaManager::localUser()->userName(), secret;
    // Reports whether credentials are stored for this name and fills in the secret.
    ASSERT_TRUE(User::CanAutoLogin(name, secret));
    EXPECT_EQ(secret.size(), 64u);
    EXPECT_EQ(log.Text().find(secret), std::string::npos) << "the debug lines leave the secret out";

    // The next run logs the guest in again by itself; the empty password of old opens nothing.
    engine::Runtime::Reset();
    Connect();
    // Neither name nor secret is passed, so both must come from what was stored before the runtime
    // was reset.
    std::tie(ok, error) = Wait([&](auto cb) { User::AutoLogin(cb); });
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(VornaManager::localUser()->userName(), name);
    std::tie(ok, error) = Wait([&](auto cb) { VornaManager::platform()->Authenticate(name, "", cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Invalid username or password");
}

TEST_F(VornaServiceRoundTrip, ABalanceChangeIsSentFromTheBalanceItWasMadeFromAndAppliedOnce) {
    Connect();
    auto user = LoggedIn(10);
    // A change names the balance it starts from, the new balance and an id of its own. The service
    // compares the first with what it holds and recognises a repeat by the id.
    auto change = [&](const std::string& from, int to, const std::string& id) {
        return Wait([&](auto cb) { user->Update(User::TicketChange{from, to, id}, cb); });
    };
    EXPECT_EQ(change("10", 9, "c-1"), std::make_pair(true, std::string()));
    EXPECT_EQ(Ticket(user), "9");
    // The balance is 9 by now, so a start of 10 no longer fits; the known id "c-1" is what makes
    // this a success.
    EXPECT_EQ(change("10", 9, "c-1").first, true) << "sent again: answered, not applied again";
    EXPECT_EQ(Ticket(user), "9");
    // The same numbers under a new id count as a new change, and 10 does not match the stored 9.
    EXPECT_EQ(change("10", 9, "c-2"), std::make_pair(false, std::string("The balance changed meanwhile")));
    EXPECT_EQ(Ticket(user), "9") << "a refused change leaves the table as the service last said";
}

TEST_F(VornaServiceRoundTrip, ASessionOutlivesARestartAndALostOneIsReportedAndMadeAgain) {
    auto* m = Connect();
    auto user = LoggedIn(10);
    // The old service has to stop first, since the new one takes over its port and its data
    // directory.
    service.reset();
    StartService();
    std::optional<bool> pinged;
    m->Ping(true, [&](bool ok) { pinged = ok; });
    ASSERT_TRUE(RunUntil([&] { return pinged.has_value(); }));
    EXPECT_TRUE(*pinged) << "the restarted service knows the session and its login";
    EXPECT_FALSE(m->sessionLost());

    // The service loses its data: the session is refused in so many words, not as a garbled reply.
    service.reset();
    // Done between stop and start, so that the new service finds neither the session nor the
    // account.
    std::filesystem::remove_all(settings.dataDir);
    StartService();
    auto [ok, error] = Wait([&](auto cb) { VornaManager::localUser()->Update(cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Invalid session");
    EXPECT_TRUE(m->sessionLost());
    EXPECT_TRUE(log.Contains("The online service no longer knows this session"));

    m->Reconnect();
    EXPECT_FALSE(VornaManager::isInitialized()) << "not initialised while the handshake runs again";
    EXPECT_TRUE(m->isConnecting());
    // The wait is on the end of connecting and not on initialisation, because a failed attempt
    // ends it too; the next line then tells the two apart.
    ASSERT_TRUE(RunUntil([m] { return !m->isConnecting(); }));
    ASSERT_TRUE(VornaManager::isInitialized());
    EXPECT_FALSE(m->sessionLost());
    // False with an empty error is a real answer: the session works again, but the account went
    // with the data.
    EXPECT_EQ(Wait([&](auto cb) { User::Exists("device-abc", "", cb); }), std::make_pair(false, std::string()));
}

#endif
