// Frame time of the dressed play scene and the box-stack demo, rendered headless with their screen image drawn
// every frame (as a window shows it), at 1280x720 and 1920x1080, after a warm-up long enough for the pile to
// settle. One line per scene and size:
//   scene=<name> width=<w> height=<h> ms_per_frame=<median> min=<fastest> frames=<n> allocations=<during them>
// where allocations counts the program's heap allocations (every thread) over the measured frames. As in the main
// job, the content host (the poster and the version file) runs in-process beside the online service.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/ScreenCapture.h"
#include "physics/tools/PhysicsDemoScenes.h"
#include "scenes/PlayScenes.h"
#include "server/VornaService.h"
#include "services/ContentFolder.h"
#include "services/ContentServer.h"
#include "services/WebAdress.h"
#include "tests/support/AllocationCount.h"

namespace {

constexpr float kFrame = 1.0f / 50.0f;
constexpr int kWarmUp = 350;
constexpr int kMeasured = 120;

struct Scene {
    const char* name;
    int index;
};

void Measure(const Scene& scene, int width, int height) {
    engine::Runtime::Reset();
    engine::Time::setFixedDeltaTime(kFrame);
    scenes::RegisterPlayScenes();
    GV::RegisterPhysicsDemoScenes();
    engine::Screen::SetResolution(width, height);
    engine::ScreenCapture::keepScreenImage = true;
    engine::SceneManager::LoadSceneNow(scene.index);
    engine::GpuDevice* device = engine::GpuDevice::Get();
    for (int i = 0; i < kWarmUp; ++i) engine::Runtime::Frame(kFrame);
    // The counters (frame rate, countdown, credits) show digits the warm-up may not have shown yet.
    for (const auto* font : {&engine::Font::Default(), &engine::Font::DefaultBold()})
        for (int size : (*font)->sizesInUse()) (*font)->RequestCharacters("0123456789:.", size);
    std::vector<double> ms;
    ms.reserve(kMeasured);
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    for (int i = 0; i < kMeasured; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine::Runtime::Frame(kFrame);
        if (device) device->Finish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    alloc_count::counting = false;
    long made = alloc_count::allocations.load();
    std::sort(ms.begin(), ms.end());
    std::printf("scene=%s width=%d height=%d ms_per_frame=%.2f min=%.2f frames=%d allocations=%ld\n", scene.name,
                width, height, ms[ms.size() / 2], ms.front(), kMeasured, made);
    std::fflush(stdout);
}

}  // namespace

int main() {
    // The scenes' own log (poster and version requests that find no host) is not part of the figures; what the
    // game stores goes to a folder of its own.
    engine::Log::SetEcho(false);
    const std::string data = (std::filesystem::temp_directory_path() / "render_frame-bench").string();
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    engine::Prefs::SetPath(data + "/prefs");
    engine::CredentialStore::SetPath(data + "/credentials");
    server::ServiceSettings settings;
    settings.dataDir = data + "/service";
    settings.contentDir = data + "/content";
    settings.appId = "render_frame";
    settings.appSecret = "render_frame-bench";
    std::string error;
    if (!ContentFolder::Write(settings.contentDir.string(), ContentFolder::DefaultPlan(1, 1), &error)) {
        std::fprintf(stderr, "render_frame: cannot write the content folder: %s\n", error.c_str());
        return 1;
    }
    server::VornaService service(settings);
    if (service.Start() == 0) {
        std::fprintf(stderr, "render_frame: the content host did not start: %s\n", service.error().c_str());
        return 1;
    }
    ContentServer::root = WebAdress::url_pre = service.contentUrl();
    const Scene scenes[] = {{"play", scenes::kPlaySceneIndex}, {"boxstack", GV::kFirstPhysicsDemoScene + 1}};
    for (const Scene& scene : scenes)
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) Measure(scene, w, h);
    engine::Runtime::Shutdown();
    return 0;
}
