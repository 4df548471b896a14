// The game's main job: the online service and content host (in-process on a free loopback port unless --service
// names another), the game-services sign-in and the automatic online login, the start-up content download, then
// claw plays in the play scene by the built-in autoplayer and a snapshot of the last view. It prints the game's
// log and ends with a summary line. With --window, all of it runs live in a window on the real clock, and the
// player plays until the window is closed; the summary counts the player's plays.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/GameServicesServerCode.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/window/Window.h"
#include "game/AutoPlayer.h"
#include "game/CreditSync.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/KwoClawEngine.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaAppCredentials.h"
#include "online/VornaManager.h"
#include "scenes/ContentScenes.h"
#include "scenes/PlayScenes.h"
#include "server/VornaService.h"
#include "services/ContentFolder.h"
#include "services/ContentServer.h"
#include "services/LoadABs.h"
#include "services/WebAdress.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 50.0f;  // one fixed step a frame

/// Runs frames until `done`, letting network replies in between: headless on the virtual clock, in the window on
/// the real one. False after `seconds` of game time, or when the window was closed.
bool RunUntil(const std::function<bool()>& done, float seconds) {
    if (Window::isOpen())
        return Window::RunUntil(
            [&] {
                WebRequest::Poll(0);
                return done();
            },
            seconds);
    return Runtime::RunUntil(
        [&] {
            WebRequest::Poll(WebRequest::activeCount() > 0 ? 5 : 0);
            return done();
        },
        static_cast<int>(std::lround(seconds / kFrame)), kFrame);
}

/// The plays made: finished (the claw came back) and drops raised by the claw.
struct Plays {
    int finished = 0;
    int drops = 0;
};

/// The player plays in the window until it is closed.
Plays PlayInTheWindow() {
    Log::Info("Playing in the window: Start allows play, the arrows or WASD (or the joystick) steer, Space (or DROP) "
              "drops; close the window to end");
    Plays plays;
    if (auto* claw = Object::FindFirst<KwoClawEngine>()) {
        claw->DownAtion.Add([&plays](SceneObject*) { ++plays.drops; });
        claw->controlAtion.Add([&plays](SceneObject*) { ++plays.finished; });
    }
    Window::RunUntil([] { return false; }, std::numeric_limits<double>::infinity());
    return plays;
}

/// The built-in autoplayer makes `count` plays; a play takes about 12 s, and one that never ends stops the run.
Plays PlayByTheAutoplayer(int count) {
    auto* player = SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    player->plays = count;
    RunUntil([player] { return player->done(); }, 60.0f * static_cast<float>(count + 1));
    return {player->finished, player->drops};
}

void UseDataFolder(const std::string& folder) {
    if (!folder.empty()) Application::SetPersistentDataPath(std::filesystem::absolute(folder).string());
    std::string root = Application::persistentDataPath();
    Prefs::SetPath(root + "/prefs");
    CredentialStore::SetPath(root + "/credentials");
}

/// The boot objects: the online client and the services object, both kept across scene loads.
void Boot(const std::string& serviceUrl, const online::VornaAppCredentials& app) {
    SceneObject* client = SceneObject::Create("VornaManager");
    client->SetActive(false);
    auto* manager = client->AddComponent<online::VornaManager>();
    manager->appId = app.appId;
    manager->appSecret = app.appSecret;
    manager->urlRootProduction = serviceUrl;
    client->SetActive(true);
    SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
}

/// Waits for the automatic login, goes through the content scene to the play scene and plays there; the failure,
/// or empty. A window closed on the way ends it early, and that is no failure.
std::string SignInAndPlay(const CommandLine& line, const std::filesystem::path& data, Plays& plays) {
    auto closed = [] { return Application::quitRequested(); };
    if (!RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }, 60))
        return closed() ? "" : "the automatic login did not finish within a minute";
    if (MeboPlayGameScript::loginState() != OnlineLogin::LoggedIn)
        return MeboPlayGameScript::loginError().empty() ? std::string("the automatic login failed")
                                                        : MeboPlayGameScript::loginError();

    // The content scene downloads the bundles and then loads the play scene through its loading screen.
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    // A picture of the loading screen once its bar stands part of the way: the first bundle is in (the host on
    // loopback sends each bundle within a frame, so the bar moves a bundle's share at a time).
    bool loadingPictured = false;
    auto pictureLoading = [&] {
        auto* loader = Object::FindFirst<LoadABs>();
        if (loadingPictured || !loader || !loader->SS || !loader->CleanWarring) return;
        if (float shown = loader->SS->value(); shown <= 0.0f || shown >= 1.0f) return;
        ScreenCapture::CaptureScreenshot((data / "snapshot-loading.png").string());
        loadingPictured = true;
    };
    if (!RunUntil(
            [&] {
                pictureLoading();
                return SceneManager::GetActiveScene().buildIndex() == scenes::kPlaySceneIndex;
            },
            120))
        return closed() ? "" : "the content download did not reach the play scene within two minutes";
    Runtime::Frame(kFrame);
    plays = line.window ? PlayInTheWindow() : PlayByTheAutoplayer(line.plays);
    return "";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "claw: %s\n", message.c_str());
    Runtime::Shutdown();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "claw: %s\n%s", line.error.c_str(), kUsage);
        return 2;
    }

    // The game's log goes to standard output, so that the summary is its last line.
    Log::SetEcho(false);
    Log::AddHook([](const std::string& message, const std::string&, LogType type) {
        const char* kind = type == LogType::Info ? "" : type == LogType::Warning ? "warning: " : "error: ";
        std::printf("%s%s\n", kind, message.c_str());
        std::fflush(stdout);
    });
    UseDataFolder(line.data);
    const std::filesystem::path data = Application::persistentDataPath();
    if (!GameServicesStore::deviceAccount()) GameServicesStore::SetDeviceAccount(line.player);

    std::string error;
    std::optional<online::VornaAppCredentials> app = line.service.empty()
                                                          ? online::VornaAppCredentials::LoadOrCreate(data, &error)
                                                          : online::VornaAppCredentials::Load(data);
    if (!app)
        return Fail(line.service.empty() ? "cannot make the app credentials: " + error
                                         : "no app credentials for " + line.service +
                                               ": set VORNA_APP_ID and VORNA_APP_SECRET");
    std::unique_ptr<server::VornaService> service;
    std::string serviceUrl = line.service;
    if (serviceUrl.empty()) {
        server::ServiceSettings settings;
        settings.dataDir = data / "service";
        settings.appId = app->appId;
        settings.appSecret = app->appSecret;
        // Platform logins are checked with the game-services stand-in's key.
        settings.platformKeyFile = GameServicesServerCode::PublicKeyFile();
        // The content the game downloads at start-up: the version list and the common, lobby and prizes bundles.
        settings.contentDir = data / "content";
        if (!ContentFolder::Write(settings.contentDir.string(), ContentFolder::DefaultPlan(1, 1), &error))
            return Fail("cannot write the content folder: " + error);
        service = std::make_unique<server::VornaService>(settings);
        if (service->Start() == 0) return Fail("the online service did not start: " + service->error());
        serviceUrl = service->url();
        Log::Info("Online service on " + serviceUrl + " with its data in " + settings.dataDir.string());
    }
    // The content host lies beside the service, as vorna-server --content serves it.
    ContentServer::root = WebAdress::url_pre = serviceUrl + "content/";

    scenes::RegisterPlayScenes();
    scenes::RegisterContentScenes();
    if (line.window) {
        std::string why;
        if (!Window::Open({"Prize Parade", 540, 960}, why)) return Fail("cannot open the window: " + why);
    }
    Boot(serviceUrl, *app);
    Plays plays;
    if (std::string failed = SignInAndPlay(line, data, plays); !failed.empty()) return Fail(failed);
    Window::Close();

    // The last changes go out one at a time, in order; what the service has not confirmed within 30 s stays in
    // the credit journal for the next start.
    CreditSync& credits = CreditSync::Get();
    RunUntil([&] { return credits.pending() == 0; }, 30);
    const size_t pending = credits.pending();

    // A picture of the cabinet as the player sees it now.
    const std::string snapshot = (data / "snapshot.png").string();
    ScreenCapture::CaptureScreenshot(snapshot);
    Runtime::Frame(kFrame);

    auto* info = Object::FindFirst<GameInfo>();
    auto* round = Object::FindFirst<GameSystem>();
    int scored = 0;
    if (info)
        for (int n : info->NimkinsLevelSet) scored += n;
    // The balance the service confirmed, not the one shown, which counts changes still on their way.
    char summary[200];
    int written = std::snprintf(summary, sizeof summary, "plays=%d drops=%d charged=%d scored=%d score=%d credits=%d",
                                plays.finished, plays.drops, info ? info->charged : 0, scored,
                                round ? round->CoinNum : 0, credits.Confirmed().value_or(0));
    if (pending > 0) {
        std::snprintf(summary + written, sizeof summary - written, " pending=%zu", pending);
        Log::Warning(std::to_string(pending) + " credit changes are not confirmed by the online service; they " +
                     "stay in " + credits.journalPath() + " and are sent at the next start");
    }
    // What shutting down logs comes before the summary, which stays the last line.
    Runtime::Shutdown();
    if (service) service->Stop();
    std::puts(summary);
    std::fflush(stdout);
    return pending == 0 ? 0 : 1;
}
