/*
 * Tests how play credits move between three places: the balance in GameInfo, its mirror in the
 * P_PlayTime preference and the ticket entry of the logged-in account. The tests prepare an
 * account, build the scene with StartScene and follow what a drop, a purchase or the first-run
 * grant does to all three. Local values are checked at once, while Settle has to run before a
 * check that depends on the service's reply. P_Frist records that the first-run grant is dealt
 * with, so its value before the scene starts decides which path is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "game/GameInfo.h"
#include "game/MeboPlayGameScript.h"
#include "tests/game/ClawRig.h"
#include "tests/game/OnlineGameTest.h"

using namespace engine;
using online::VornaManager;

namespace {

// rig, label and info belong to the scene built last. A second StartScene replaces them, so a test
// must not keep pointers of its own into the earlier scene.
class CreditsTest : public OnlineGameTest {
protected:
    /// A logged-in player, then the play scene: the claw and the credit keeper wired to it.
    void Play(std::optional<int> accountTicket, bool firstRunDone) {
        // The account has to be in place before the scene, because the first-run check runs as the
        // scene starts. A P_Frist of 1 keeps that path out of tests about drops and purchases.
        Connect();
        CreatePlayer(accountTicket);
        if (firstRunDone) Prefs::SetInt("P_Frist", 1);
        StartScene();
    }
    void StartScene() {
        rig = std::make_unique<ClawRig>();
        label = SceneObject::Create("Credits")->AddComponent<RichTextLabel>();
        auto* go = SceneObject::Create("GameInfo");
        // The object stays inactive until claw, label and handler are set, so GameInfo finds them
        // in place when it starts.
        go->SetActive(false);
        info = go->AddComponent<GameInfo>();
        info->LMC = rig->claw;
        info->TMS = label;
        info->nomoney_MyEvent.Add([this] { ++noMoney; });
        go->SetActive(true);
        Frames(1);
        // A refused drop turns this key off again, so tests read GameKey_P to recognise a refusal.
        rig->claw->setGameKey_P(true);
    }
    int Mirror() const { return Prefs::GetInt("P_PlayTime"); }
    std::string Shown() const { return label->text(); }
    // Works only for an account with a ticket entry; the test of an account without one asks
    // Contains instead.
    int AccountTicket() const { return std::stoi(VornaManager::localUser()->customData->Find("ticket")->ToText()); }
    // One frame follows the key so the request has been handled when the test looks. The save to
    // the service is still on its way then.
    void Drop() {
        rig->claw->downkey();
        Frames(1);
    }

    std::unique_ptr<ClawRig> rig;
    RichTextLabel* label = nullptr;
    GameInfo* info = nullptr;
    int noMoney = 0;
    LogCapture log;
};

TEST_F(CreditsTest, AnAcceptedDropTakesOneFromTheAccountsBalanceWhateverTheMirrorHolds) {
    Play(5, true);
    EXPECT_EQ(info->ticket, 5);
    Prefs::SetInt("P_PlayTime", 500);  // a mirror changed on the device adds nothing
    Drop();
    // 5 - 1 = 4 comes from the account's balance; counting down from the mirror would give 499.
    EXPECT_EQ(info->ticket, 4);
    EXPECT_EQ(Mirror(), 4);
    EXPECT_EQ(Shown(), "4");
    EXPECT_EQ(info->charged, 1);
    EXPECT_TRUE(rig->claw->downkeybool) << "the drop goes on";
    EXPECT_EQ(AccountTicket(), 5) << "the account's copy changes with the service's reply";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(AccountTicket(), 4);
    EXPECT_EQ(PlayerTicket(), 4) << "saved on the service";
    EXPECT_TRUE(log.Contains("Saved"));
}

TEST_F(CreditsTest, ADropWithoutALoggedInAccountIsRefusedNeverPlayedFree) {
    Play(5, true);
    // info->ticket still holds 5 here, so the refusal can only come from the missing account, not
    // from a lack of credits.
    VornaManager::platform()->SetLocalUser(std::make_shared<online::User>());  // as a failed ping leaves it
    Drop();
    EXPECT_EQ(noMoney, 1);
    EXPECT_FALSE(rig->claw->GameKey_P());
    EXPECT_FALSE(rig->claw->downkeybool);
    EXPECT_EQ(info->charged, 0);
    EXPECT_TRUE(log.Contains("The drop is refused: no account is logged in"));
    EXPECT_EQ(PlayerTicket(), 5);
}

TEST_F(CreditsTest, ADropWithoutCreditIsRefusedAndDiscarded) {
    Play(0, true);
    float height = rig->hook();
    Drop();
    EXPECT_EQ(noMoney, 1);
    EXPECT_FALSE(rig->claw->GameKey_P());
    EXPECT_EQ(Mirror(), 0);
    EXPECT_EQ(AccountTicket(), 0);
    EXPECT_EQ(info->charged, 0);

    // Credits arrive and play is allowed again: the refused drop does not run by itself, unpaid.
    info->ticket = 5;
    rig->claw->setGameKey_P(true);
    // A drop that was merely put off would start now, so about a second is watched and the hook
    // must not move at all.
    Frames(60);
    EXPECT_FALSE(rig->claw->downkeybool);
    EXPECT_EQ(rig->hook(), height);
    // The 5 was written to info->ticket only, so the service still holds 0.
    EXPECT_EQ(PlayerTicket(), 0);
}

TEST_F(CreditsTest, AnAccountWithoutTicketPlaysFree) {
    Play(std::nullopt, true);
    // Three credits are planted locally to make a charge visible: a drop that took one would leave
    // 2.
    info->ticket = 3;
    Prefs::SetInt("P_PlayTime", 3);
    Drop();
    EXPECT_TRUE(rig->claw->downkeybool);
    EXPECT_EQ(info->ticket, 3);
    EXPECT_EQ(Mirror(), 3);
    EXPECT_FALSE(VornaManager::localUser()->customData->Contains("ticket"));
    EXPECT_EQ(noMoney, 0);
}

TEST_F(CreditsTest, TheFirstRunGrantRaisesANewAccountTo20OnceAndADeletedPrefsGrantsNothing) {
    Connect();
    SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
    ASSERT_TRUE(RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }));
    ASSERT_EQ(AccountTicket(), 10) << "a new account's first credits";
    StartScene();
    EXPECT_EQ(Mirror(), 20);
    EXPECT_EQ(info->ticket, 20);
    EXPECT_EQ(Shown(), "20");
    EXPECT_TRUE(log.Contains("oooooooooFalse"));
    EXPECT_TRUE(log.Contains("frist buy"));
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 0) << "set once the service confirmed the grant";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 1);
    EXPECT_EQ(AccountTicket(), 20);
    Drop();
    ASSERT_TRUE(Settle());

    // The player deletes the preferences and starts again: the account has had its grant.
    Runtime::Reset();
    // The account holds 20 - 1 = 19 now. With the preferences gone, only the account can show that
    // the grant was made; a second grant would raise 19 to 20.
    Prefs::DeleteAll();
    Connect();
    SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
    ASSERT_TRUE(RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }));
    StartScene();
    EXPECT_EQ(info->ticket, 19);
    EXPECT_EQ(Mirror(), 19);
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerTicket(), 19);
}

TEST_F(CreditsTest, AnAccountThatHeldCreditsBeforeGetsNoFirstRunGrant) {
    Play(10, false);  // an account made elsewhere: this device did not give it its first credits
    // A new account also starts with 10, so the amount alone does not decide the grant. P_Frist
    // becomes 1 although nothing was given.
    EXPECT_EQ(Mirror(), 10);
    EXPECT_EQ(info->ticket, 10);
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 1);
    EXPECT_TRUE(log.Contains("No first-run credits: this account has had them or held credits before"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerTicket(), 10);
}

TEST_F(CreditsTest, TheFirstPlaySceneKeepsA25AndTheFirstDropLeaves24) {
    Connect();
    CreatePlayer(25);
    // Neither the mirror nor P_Frist exists yet, so the first-run path is open. Raising to 20 must
    // not lower a balance of 25.
    ASSERT_FALSE(Prefs::HasKey("P_PlayTime"));
    StartScene();
    EXPECT_EQ(Mirror(), 25);
    EXPECT_EQ(info->ticket, 25);
    EXPECT_EQ(AccountTicket(), 25);
    Drop();
    EXPECT_EQ(info->ticket, 24);
    EXPECT_EQ(Mirror(), 24);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerTicket(), 24);
}

TEST_F(CreditsTest, APurchaseAdds100AndReportsTheBalanceWhenSignedIn) {
    GameServicesConfig config;
    GameServices::InitializeInstance(config);
    GameServicesStore::SetDeviceAccount("Mia");
    // Sign-in is done before the purchase so the board can receive the new total, 7 + 100 = 107,
    // and not just the amount bought.
    GameServices::Instance().Authenticate(nullptr);
    Play(7, true);
    info->PruWeb();
    EXPECT_EQ(info->ticket, 107);
    EXPECT_EQ(Mirror(), 107);
    EXPECT_EQ(Shown(), "107");
    EXPECT_TRUE(log.Contains("finish"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("PostMoney success"));
    ASSERT_FALSE(GameServicesStore::scores().empty());
    EXPECT_EQ(GameServicesStore::scores().back().board, "leaderboard_credits");
    EXPECT_EQ(GameServicesStore::scores().back().score, 107);
    EXPECT_EQ(PlayerTicket(), 107);
}

TEST_F(CreditsTest, GrantsWaitForTheAutomaticLoginInsteadOfWritingToTheEmptyAccount) {
    Connect();
    SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
    StartScene();  // the play scene starts before the login has completed
    EXPECT_EQ(info->ticket, 0);
    EXPECT_TRUE(log.Contains("Credits wait for the online login"));
    // The purchase also arrives while the login is pending and has to wait. A final 110 would mean
    // that the first-run grant was lost, 20 that the purchase was.
    info->PruWeb();
    ASSERT_TRUE(RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }));
    Frames(2);
    // The new account's 10 are raised to 20 by the first-run grant, then the purchase adds 100.
    EXPECT_EQ(Mirror(), 120);
    EXPECT_EQ(info->ticket, 120);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 1);
    EXPECT_EQ(PlayerTicket(), 120);
}

TEST_F(CreditsTest, WithoutALoggedInAccountNoGrantIsMadeAndTheFirstRunStaysDue) {
    Connect();
    StartScene();  // no automatic login in this run, nobody logged in
    EXPECT_TRUE(log.Contains("The first-run credits were not granted: no account is logged in"));
    EXPECT_EQ(Prefs::GetInt("P_Frist"), 0);
    EXPECT_EQ(Mirror(), 0);
    info->PruWeb();
    EXPECT_TRUE(log.Contains("The purchase was not credited: no account is logged in"));
    EXPECT_EQ(info->ticket, 0);
    // Gives a stray save time to reach the service and log in a new account, which would show as
    // an id other than 0.
    Frames(30);
    EXPECT_EQ(VornaManager::localUser()->idLong(), 0) << "no nameless account was created";
}

}  // namespace
