/*
 * Runs the automatic online login of MeboPlayGameScript against the test service and checks its
 * result in the login state, the log, the UI and the stored player balance. A test normally calls
 * Connect, prepares the account or the device's secret, and only then calls MakeServices, whose
 * activation starts the login; LoginOver runs frames until it is decided. Further tests cover a
 * lost credential store and a second script instance that hands its references to the first. The
 * last one uses the offline game services instead, for the UI holder and the score counter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/core/AtomicFile.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/EventSet.h"
#include "game/MeboManagerScript.h"
#include "game/MeboPlayGameScript.h"
#include "game/MeboUiScript.h"
#include "tests/game/OnlineGameTest.h"

using namespace engine;
using online::VornaManager;

namespace {

class AutoLoginTest : public OnlineGameTest {
protected:
    // Plain pointers to objects that the scene owns. They are valid only until the scene is reset
    // or the object is destroyed.
    struct Services {
        MeboPlayGameScript* script;
        SceneObject* button;
        Text* buttonLabel;
        Text* welcome;
        Image* image;
    };
    Services MakeServices() {
        Services s{};
        s.button = SceneObject::Create("LoginButton");
        // The script is handed only the button, so the label has to be its child for the login
        // texts to reach it.
        s.buttonLabel = SceneObject::Create("Label", s.button->transform())->AddComponent<Text>();
        s.welcome = SceneObject::Create("Welcome")->AddComponent<Text>();
        s.image = SceneObject::Create("Logo")->AddComponent<Image>();
        auto* go = SceneObject::Create("Services");
        // The references are filled in while the object is inactive; setting it active is what
        // starts the script, so it must come last.
        go->SetActive(false);
        s.script = go->AddComponent<MeboPlayGameScript>();
        s.script->ttttt = s.welcome;
        s.script->hidebutton = s.button->transform();
        s.script->Im = s.image;
        go->SetActive(true);
        return s;
    }
    // Success and failure both end the wait, so a test must still check which of the two it got.
    bool LoginOver() { return RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }); }
    LogCapture log;
};

TEST_F(AutoLoginTest, ANewPlayerIsRegisteredWithTheDevicesSecretAndGetsTenCredits) {
    Connect();
    auto s = MakeServices();
    EXPECT_EQ(s.image->material->GetFloat("_Saturation"), 0.5f) << "greyed from creation";
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn) << log.Text();
    // The login is tried first even for an unknown player, and its failure is what leads to the
    // registration. This line is therefore expected in a run that ends logged in.
    EXPECT_TRUE(log.Contains("Login failed: "));
    EXPECT_TRUE(log.Contains("Saved"));
    auto user = VornaManager::localUser();
    EXPECT_TRUE(user->authenticated());
    EXPECT_EQ(user->userName(), "device-under-test");
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "10");

    auto secret = CredentialStore::Get(AutoLoginSecret::CredentialKey);
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->size(), 64u);
    EXPECT_EQ(log.Text().find(*secret), std::string::npos) << "the secret never reaches the log";
    // Asks for the stored balance as well, since the local user's copy alone would not show that
    // the ten credits were saved.
    EXPECT_EQ(PlayerTicket(), 10);
    EXPECT_FALSE(ServiceTicket("device-under-test", "device-under-test")) << "the name is not the password";
}

TEST_F(AutoLoginTest, AReturningPlayerLogsInAndKeepsTheBalance) {
    Connect();
    CreatePlayer(7);
    // Only what the script logs from here on counts, so the set-up's lines are dropped before
    // checking that no login failed.
    log.Clear();
    MakeServices();
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn);
    EXPECT_TRUE(log.Contains("Login success: ID " + VornaManager::localUser()->id()));
    EXPECT_FALSE(log.Contains("Login failed"));
    // The 7 must survive: a login mistaken for a first registration would show the starting 10.
    EXPECT_EQ(VornaManager::localUser()->customData->Find("ticket")->ToText(), "7");
    EXPECT_EQ(PlayerTicket(), 7);
}

TEST_F(AutoLoginTest, ARegistrationThatFailsShowsItOnTheButton) {
    Connect();
    // The name is taken under another password, so the login with this device's secret is refused
    // and registering the same name fails as well.
    CreateAccount("device-under-test", "someone else's password", 3);
    AutoLoginSecret::Make();  // this device has a secret of its own, which is not the account's
    log.Clear();
    auto s = MakeServices();
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::Failed);
    EXPECT_TRUE(log.Contains("出错登入"));
    EXPECT_EQ(s.buttonLabel->text, "出错登入");
    // The original password still opens the account and finds its 3 credits, so the failed attempt
    // changed neither.
    EXPECT_EQ(ServiceTicket("device-under-test", "someone else's password"), 3) << "the account is untouched";
}

TEST_F(AutoLoginTest, AClientThatNeverInitialisesKeepsTheRoutineWaitingWithTheButtonHidden) {
    MakeManager("not-the-secret");
    auto s = MakeServices();
    // The condition is never met, so this runs up to the full limit of 300 and gives the routine
    // ample time to go wrong.
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(VornaManager::isInitialized());
    EXPECT_FALSE(s.button->activeSelf());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::Pending);
    // Neither outcome is logged, because no login is attempted before the client is ready.
    EXPECT_FALSE(log.Contains("Login"));
}

TEST_F(AutoLoginTest, TheButtonShowsOneFrameAfterTheLoginRequest) {
    Connect();
    AutoLoginSecret::Make();  // a device that has its secret logs in at once
    auto events = std::make_shared<Event<>>();
    int raised = 0;
    events->Add([&] { ++raised; });
    auto s = MakeServices();
    // Assigned after activation but before the next frame, which is early enough for the routine
    // to raise it.
    s.script->SucessEvent = events;
    // Hidden by hand so that the loop below can tell when the script shows it.
    s.button->SetActive(false);
    int requestFrame = -1;
    // Stops at the first frame that shows the button, or after 20. The local user takes the
    // device's name when the login is requested, so the first frame with that name is noted as the
    // request's frame.
    for (int i = 0; i < 20 && !s.button->activeSelf(); ++i) {
        Frames(1);
        if (requestFrame < 0 && VornaManager::localUser()->userName() == "device-under-test")
            requestFrame = Time::frameCount();
    }
    ASSERT_GE(requestFrame, 0);
    EXPECT_EQ(Time::frameCount(), requestFrame + 1);
    EXPECT_TRUE(s.button->activeSelf());
    EXPECT_EQ(s.buttonLabel->text, "在線登入");
    // Back from the 0.5 set at creation to full colour.
    EXPECT_EQ(s.image->material->GetFloat("_Saturation"), 1.0f);
    EXPECT_EQ(raised, 1);
}

TEST_F(AutoLoginTest, ASignedInPlayerIsWelcomedAndNamesTheAccount) {
    // With a device account present, the online user takes its name, Mia, instead of the device's.
    GameServicesStore::SetDeviceAccount("Mia");
    Connect();
    // An empty scene is enough: loading it only has to remove whatever is not kept.
    SceneManager::Register(50, "Next", [] {});
    auto s = MakeServices();
    // The test reads the text and the button after the load, so both must outlive their scene.
    Object::KeepAcrossScenes(s.welcome->sceneObject());  // the kept canvas
    Object::KeepAcrossScenes(s.button);
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(s.welcome->text, "welcome,Mia");
    EXPECT_TRUE(log.Contains("ssssssssssssssssss"));
    EXPECT_EQ(VornaManager::localUser()->userName(), "Mia");
    EXPECT_EQ(GameServices::Instance().popupGravity(), PopupGravity::Bottom);
    SceneManager::LoadScene(50);
    Frames(2);
    // The scene change greets the player again, with "!" in place of the comma, which tells the
    // two greetings apart.
    EXPECT_EQ(s.welcome->text, "welcome!Mia");
    EXPECT_TRUE(s.button->activeSelf());
}

// The account exists already, so a fresh secret could never open it. The login has to stop with an
// error that names the store, and must leave the file as it is, so that restoring it brings the
// player back.
TEST_F(AutoLoginTest, ALostOrDamagedCredentialStoreStopsTheLoginWithoutANewSecret) {
    Connect();
    CreatePlayer(5);
    // The file's content is held for the last part of the test, because it contains the only
    // secret that opens this account. The dereference relies on CreatePlayer having written the
    // store.
    std::string kept = *AtomicFile::Read(CredentialStore::path());
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* says;
    } cases[] = {
        {"missing",
         [] {
             std::remove(CredentialStore::path().c_str());
             // The copy has to go too, since a readable one could stand in for the store. In the
             // second round it is already gone, and the failed removal does no harm.
             std::remove(CredentialStore::copyPath().c_str());
         },
         "is missing its online login secret, but the online account \"device-under-test\" exists already"},
        {"damaged",
         [] {
             AtomicFile::Write(CredentialStore::path(), "", 0600);
             std::remove(CredentialStore::copyPath().c_str());
         },
         "cannot be read and has no readable copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round begins like a new start of the game, with the damage done before anything
        // connects.
        Runtime::Reset();
        c.damage();
        // "none" stands for an absent file, so in the missing case the comparison below also
        // proves that no new store was created.
        std::string before = AtomicFile::Read(CredentialStore::path()).value_or("none");
        // Without this, the second round could pass on a message from the first.
        log.Clear();
        Connect();
        MakeServices();
        ASSERT_TRUE(LoginOver());
        EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::Failed);
        EXPECT_TRUE(log.Contains("The credential store " + CredentialStore::path() + " " + c.says)) << log.Text();
        EXPECT_NE(MeboPlayGameScript::loginError().find(CredentialStore::path()), std::string::npos);
        EXPECT_EQ(AtomicFile::Read(CredentialStore::path()).value_or("none"), before) << "never written over";
        EXPECT_FALSE(log.Contains("Login failed")) << "no login with a new secret, no registration";
    }
    // Put back, the file logs the player in to the account as before.
    AtomicFile::Write(CredentialStore::path(), kept, 0600);
    Runtime::Reset();
    Connect();
    MakeServices();
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn);
    // The balance of 5 shows that this is the old account and not a new one, which would hold 10.
    EXPECT_EQ(VornaManager::localUser()->customData->Find("ticket")->ToText(), "5");
}

TEST_F(AutoLoginTest, ALaterDuplicateFillsOnlyWhatTheKeptOneLacksAndRemovesItself) {
    // This client does not initialise, so no login gets under way to touch the references being
    // compared.
    MakeManager("not-the-secret");
    auto* welcome = SceneObject::Create("Welcome")->AddComponent<Text>();
    auto* go = SceneObject::Create("Services");
    go->SetActive(false);
    auto* kept = go->AddComponent<MeboPlayGameScript>();
    // The first instance has a welcome text but no button, so one field can be kept and the other
    // filled.
    kept->ttttt = welcome;
    go->SetActive(true);

    auto* otherWelcome = SceneObject::Create("Welcome2")->AddComponent<Text>();
    auto* button = SceneObject::Create("Button");
    auto* dupGo = SceneObject::Create("Services2");
    dupGo->SetActive(false);
    auto* dup = dupGo->AddComponent<MeboPlayGameScript>();
    dup->ttttt = otherWelcome;
    dup->hidebutton = button->transform();
    // The duplicate destroys itself, which would leave a raw pointer dangling; the handle turns
    // false instead.
    Handle<SceneObject> dupHandle(dupGo);
    dupGo->SetActive(true);
    Frames(1);
    EXPECT_EQ(MeboPlayGameScript::Instance(), kept);
    EXPECT_EQ(kept->ttttt.get(), welcome);
    EXPECT_EQ(kept->hidebutton.get(), button->transform());
    EXPECT_FALSE(dupHandle);

    auto* eventSet = SceneObject::Create("Scene events")->AddComponent<EventSet>();
    Frames(1);
    // The kept instance takes over the very event of the scene's EventSet, not one with equal
    // content, so listeners added there are reached after a login.
    EXPECT_EQ(kept->SucessEvent, eventSet->SucessEvent);
}

TEST_F(GameTest, UiHolderDuplicateRebindsAndTheCounterIsReported) {
    GameServicesConfig config;
    GameServices::InitializeInstance(config);
    GameServicesStore::SetDeviceAccount("Mia");
    GameServices::Instance().Authenticate(nullptr);
    Frames(1);

    auto* firstUi = SceneObject::Create("Ui")->AddComponent<MeboUiScript>();
    auto* unlock = SceneObject::Create("Unlock")->AddComponent<Button>();
    int oldListener = 0;
    unlock->onClick.Add([&] { ++oldListener; });
    // The duplicate brings the button that the first UI lacks. On activation the first one takes
    // it over and puts its own listener in place of those already there.
    auto* dupGo = SceneObject::Create("Ui2");
    dupGo->SetActive(false);
    auto* dup = dupGo->AddComponent<MeboUiScript>();
    dup->bt_unlock = unlock;
    LogCapture log;
    dupGo->SetActive(true);
    EXPECT_EQ(firstUi->bt_unlock.get(), unlock);
    unlock->Click();
    EXPECT_EQ(oldListener, 0) << "the button's listeners were replaced";
    EXPECT_TRUE(log.Contains("unlock"));
    Frames(2);
    EXPECT_EQ(GameServicesStore::achievements().at(0).percent, 100.0);

    // The counter is static and outlives a test, so it is set here and not assumed to be 0.
    MeboManagerScript::Counter = 0;
    auto* manager = SceneObject::Create("Manager")->AddComponent<MeboManagerScript>();
    Frames(1);
    // Two points make the counter 2. Restart then reports that 2 as a score and sets the counter
    // back to 0, while Increment adds 5 steps to an achievement.
    firstUi->GetPoint();
    firstUi->GetPoint();
    firstUi->Restart();
    firstUi->Increment();
    Frames(2);
    EXPECT_EQ(MeboManagerScript::Counter, 0);
    EXPECT_EQ(GameServicesStore::scores().back().score, 2);
    EXPECT_EQ(GameServicesStore::achievements().back().steps, 5);
    manager->RestartGame();
    Frames(2);
    EXPECT_EQ(GameServicesStore::scores().back().score, 0) << "0 is reported too";
}

}  // namespace
