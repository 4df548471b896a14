// The game played live in a window, as `claw --window` runs it: the player's keys, mouse drags and clicks reach
// the crane, the credits on the service, the settings panel and the view, and the window shows the renderer's
// picture of each frame.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "game/AutoLoginSecret.h"
#include "game/CreditSync.h"
#include "game/GameInfo.h"
#include "game/HandRotCam.h"
#include "game/KwoClawEngine.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaAppCredentials.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"
#include "scenes/PlayScenes.h"
#include "server/VornaService.h"
#include "tests/apps/LiveWindowTest.h"
#include "tests/support/XWindows.h"

using namespace engine;
using online::VornaManager;

namespace {

class PlayInAWindowTest : public LiveWindowTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Time::setFixedDeltaTime(0.02f);
        scenes::RegisterPlayScenes();
        Open(360, 640);
    }
    void TearDown() override {
        LiveWindowTest::TearDown();
        Runtime::Reset();
        service.reset();
    }

    /// The job's start: the service, the boot objects and the automatic login, then the play scene.
    void StartGame() {
        Application::SetDeviceUniqueIdentifier("window-device");
        GameServicesStore::SetDeviceAccount("Player");
        online::VornaAppCredentials app = *online::VornaAppCredentials::LoadOrCreate(dataDir);
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = app.appId;
        settings.appSecret = app.appSecret;
        settings.passwordIterations = 1000;
        service = std::make_unique<server::VornaService>(settings);
        ASSERT_GT(service->Start(), 0) << service->error();
        SceneObject* client = SceneObject::Create("VornaManager");
        client->SetActive(false);
        auto* manager = client->AddComponent<VornaManager>();
        manager->appId = app.appId;
        manager->appSecret = app.appSecret;
        manager->urlRootProduction = service->url();
        client->SetActive(true);
        SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
        // The service's requests pause half a second of game time each: the clock runs faster until the login.
        Time::setTimeScale(10.0f);
        ASSERT_TRUE(RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }, 30));
        ASSERT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn);
        Time::setTimeScale(1.0f);
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        RunFor(0.5);
    }
    /// The balance the service keeps, read by logging in to the account again.
    std::optional<int> ServiceBalance() {
        std::optional<bool> ok;
        VornaManager::platform()->Authenticate("Player", AutoLoginSecret::Get(),
                                               [&](bool s, const std::string&) { ok = s; });
        if (!RunUntil([&] { return ok.has_value(); }, 10) || !*ok) return std::nullopt;
        auto* ticket = VornaManager::localUser()->customData->Find("ticket");
        return ticket ? std::optional<int>(std::stoi(ticket->ToText())) : std::nullopt;
    }

    std::unique_ptr<server::VornaService> service;
};

TEST_F(PlayInAWindowTest, ThePlayerStartsSteersWithTheKeysAndTheStickDropsWithSpaceAndBuys) {
    StartGame();
    auto* claw = Object::FindFirst<KwoClawEngine>();
    auto* info = Object::FindFirst<GameInfo>();
    ASSERT_TRUE(claw && info);
    EXPECT_FALSE(claw->GameKey_P());
    Click("Canvas/Start");
    ASSERT_TRUE(claw->GameKey_P()) << "the Start button allows play";
    EXPECT_EQ(info->ticket, 20);

    // A key held steers sideways.
    const Vector3 start = claw->transform()->position();
    Hold(SDLK_RIGHT, 1.0);
    const Vector3 keyed = claw->transform()->position();
    EXPECT_GT(std::abs(keyed.x - start.x), 0.2f);
    EXPECT_NEAR(keyed.z, start.z, 1e-3f);

    // The mouse drags the stick's knob forward and holds it there.
    SDL_Point stick = WindowPoint("Canvas/Move");
    sdl_events::MouseMove(window, stick.x, stick.y);
    sdl_events::MouseButton(window, stick.x, stick.y, true);
    RunFor(0.1);
    sdl_events::MouseMove(window, stick.x, stick.y - 40);
    RunFor(1.0);
    EXPECT_TRUE(Input::GetJoystickHeld("Move"));
    sdl_events::MouseButton(window, stick.x, stick.y - 40, false);
    RunFor(0.1);
    const Vector3 dragged = claw->transform()->position();
    EXPECT_GT(std::abs(dragged.z - keyed.z), 0.2f);
    EXPECT_NEAR(dragged.x, keyed.x, 0.02f) << "straight ahead, give or take the half pixel the press was off centre";
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
    EXPECT_EQ(Object::FindFirst<HandRotCam>()->savemove, 0.0f) << "a drag on the stick does not turn the view";

    // Space drops, and the drop is charged on the service.
    sdl_events::Key(window, SDLK_SPACE, true);
    sdl_events::Key(window, SDLK_SPACE, false);
    ASSERT_TRUE(RunUntil([&] { return info->charged == 1; }, 2));
    EXPECT_TRUE(claw->downkeybool) << "the claw goes down";
    EXPECT_EQ(info->ticket, 19);

    // The store button buys 100 credits.
    Click("Canvas/Buy");
    EXPECT_TRUE(RunUntil([&] { return info->ticket == 119; }, 5)) << info->ticket;
    // The game shows the credits at once and sends the grant after: ask the service once it confirmed.
    EXPECT_TRUE(RunUntil([] { return CreditSync::Get().pending() == 0; }, 10));
    EXPECT_EQ(ServiceBalance(), 119);
}

TEST_F(PlayInAWindowTest, ClicksOpenTheSettingsASwipeTurnsTheViewAndTheWindowShowsEachFrame) {
    SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
    RunFor(0.3);
    auto* panel = SceneObject::Find("Canvas/Settings")->GetComponent<CanvasGroup>();
    ASSERT_EQ(panel->alpha, 0.0f);
    Click("Canvas/SettingsButton");
    EXPECT_EQ(panel->alpha, 1.0f) << "the settings panel opened";
    EXPECT_TRUE(panel->blocksRaycasts);
    Click("Canvas/SettingsButton");
    EXPECT_EQ(panel->alpha, 0.0f);

    // A swipe across the cabinet, where no control lies, turns the view.
    const SDL_Point from{100, 200};
    ASSERT_EQ(PointerRouter::ElementAt(Vector2(100.5f, 640 - 200.5f))->name(), "Pan");
    auto* view = Object::FindFirst<HandRotCam>();
    sdl_events::MouseMove(window, from.x, from.y);
    sdl_events::MouseButton(window, from.x, from.y, true);
    RunFor(0.1);
    for (int step = 1; step <= 10; ++step) {
        sdl_events::MouseMove(window, from.x + 15 * step, from.y);
        RunFor(0.03);
    }
    sdl_events::MouseButton(window, from.x + 150, from.y, false);
    RunFor(0.2);
    EXPECT_GT(std::abs(view->savemove), 1.0f) << "the view turned";

    // What the window shows is the renderer's picture of the same frame.
    const std::string path = dataDir + "/frame.png";
    ScreenCapture::CaptureScreenshot(path);
    Window::Frame();
    int w = 0, h = 0, pw = 0, ph = 0;
    std::vector<Color> shown = GrabWindow(window, w, h);
    std::vector<Color> drawn;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(PngCodec::Decode(png, pw, ph, drawn));
    ASSERT_EQ(w, 360);
    ASSERT_EQ(h, 640);
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    float worst = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        worst = std::max({worst, std::abs(shown[i].r - drawn[i].r), std::abs(shown[i].g - drawn[i].g),
                          std::abs(shown[i].b - drawn[i].b)});
    EXPECT_LE(worst, 1.5f / 255.0f);

    // The frame-rate readout shows the real rate, held to the display's.
    RunFor(1.2);
    const std::string readout = SceneObject::Find("Canvas/Fps/Readout")->GetComponent<Text>()->text;
    ASSERT_EQ(readout.rfind("FPS: ", 0), 0u) << readout;
    const int fps = std::stoi(readout.substr(5));
    EXPECT_GE(fps, 1);
    EXPECT_LE(fps, Window::refreshRate() + 1);
}

}  // namespace
