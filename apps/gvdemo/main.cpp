// Runs one of the physics engine's demo scenes headless on the virtual clock, pressing the keys a person would
// (unless --no-input), and prints the bodies, their sleep states and a summary line; with --snapshot, also writes a
// picture of the scene as its main camera sees it. With --window it runs live in a window on the real clock, driven
// by the person at the keyboard and mouse, until the window is closed (or for --frames frames). Exits with 1 when a
// body's state is not a number, 2 on a usage error, 3 when the picture could not be written, 4 when no window opens.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DemoScript.h"
#include "engine/core/Application.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/window/Window.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/FileLogger.h"
#include "physics/tools/PhysicsDemoScenes.h"

using engine::Vector3;

namespace {

const char* const kDemos[] = {"basket", "boxstack", "chain", "friction", "buggy"};

struct Options {
    std::string demo = "boxstack";
    int frames = 500;
    bool framesGiven = false;
    bool window = false;
    float dt = 0.02f;
    int every = 100;
    bool input = true;
    bool log = false;
    std::string data;
    std::string snapshot;
    /// The screen's size: the window's, or headless the picture's; zero for the default.
    int width = 0, height = 0;
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: gvdemo [--demo NAME] [--window] [--frames N] [--dt SECONDS] [--every N] [--no-input] "
                 "[--log] [--data DIR] [--snapshot FILE] [--size WxH] [--list]\n"
                 "  --demo NAME   basket, boxstack (default), chain, friction or buggy\n"
                 "  --window      run live in a window until it is closed: the demo's keys, the mouse camera (left\n"
                 "                button turns, right button pans, the wheel goes forward, arrows and Page Up/Down\n"
                 "                fly) and the picking hand (left click on a body, move the mouse)\n"
                 "  --frames N    frames to run (default 500; in a window, until it is closed)\n"
                 "  --dt SECONDS  frame time, also the fixed step (default 0.02)\n"
                 "  --every N     a progress line every N frames, 0 for none (default 100)\n"
                 "  --no-input    press no keys (by default the demo's keys are pressed as a person would)\n"
                 "  --log         write the log to log<time>.txt in the data folder\n"
                 "  --data DIR    the data folder (default: the application's)\n"
                 "  --snapshot FILE  after the last frame, write a PNG picture of the scene to FILE\n"
                 "  --size WxH    the screen's size in pixels (default 1280x720 in a window, 1920x1080 headless)\n");
}

bool ParseInt(const char* text, int& out, int min) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < min || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

/// "WxH", each from 16 to 8192.
bool ParseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const std::string w(text, x);
    return ParseInt(w.c_str(), width, 16) && ParseInt(x + 1, height, 16) && width <= 8192 && height <= 8192;
}

/// 0 on success, else the exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else if (a == "--list") {
            for (const char* d : kDemos) std::printf("%s\n", d);
            std::exit(0);
        } else if (a == "--no-input") {
            o.input = false;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--demo" || a == "--frames" || a == "--dt" || a == "--every" || a == "--data" ||
                   a == "--snapshot" || a == "--size") {
            const char* v = value();
            bool ok = v != nullptr;
            if (ok && a == "--snapshot") ok = *v != 0;
            if (ok && a == "--snapshot") o.snapshot = v;
            if (ok && a == "--demo") o.demo = v;
            if (ok && a == "--data") o.data = v;
            if (ok && a == "--size") ok = ParseSize(v, o.width, o.height);
            if (ok && a == "--frames") {
                ok = ParseInt(v, o.frames, 0);
                o.framesGiven = true;
            }
            if (ok && a == "--every") ok = ParseInt(v, o.every, 0);
            if (ok && a == "--dt") {
                char* end = nullptr;
                o.dt = std::strtof(v, &end);
                ok = *end == 0 && std::isfinite(o.dt) && o.dt > 0 && o.dt <= 0.25f;
            }
            if (!ok) {
                std::fprintf(stderr, "gvdemo: bad or missing value for %s\n", a.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "gvdemo: unknown option %s\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    return 0;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Census {
    int bodies = 0, sleeping = 0, builtin = 0, builtinSleeping = 0, nan = 0;
    float maxSpeed = 0;
};

Census Count() {
    Census c;
    for (GV::GVRigidbody* body : engine::Object::FindAll<GV::GVRigidbody>()) {
        ++c.bodies;
        if (!body->autoEnabled()) ++c.sleeping;
        const auto& v = body->velocities.current;
        if (!Finite(body->transform()->position()) || !Finite(v.linear) || !Finite(v.angular)) ++c.nan;
        else c.maxSpeed = std::max(c.maxSpeed, v.linear.magnitude());
    }
    for (engine::Rigidbody* body : engine::Object::FindAll<engine::Rigidbody>()) {
        if (body->isKinematic()) continue;
        ++c.builtin;
        if (body->IsSleeping()) ++c.builtinSleeping;
        if (!Finite(body->position())) ++c.nan;
    }
    return c;
}

void PrintBodies() {
    std::printf("Bodies of the physics world:\n");
    for (GV::GVRigidbody* body : engine::Object::FindAll<GV::GVRigidbody>()) {
        const Vector3 p = body->transform()->position();
        std::printf("  %-22s at (%8.3f, %8.3f, %8.3f)  speed %7.3f  %s\n", body->sceneObject()->name().c_str(), p.x,
                    p.y, p.z, body->velocities.current.linear.magnitude(), body->autoEnabled() ? "awake" : "asleep");
    }
    bool header = false;
    for (engine::Rigidbody* body : engine::Object::FindAll<engine::Rigidbody>()) {
        if (body->isKinematic()) continue;
        if (!header) std::printf("Bodies of the built-in physics:\n");
        header = true;
        const Vector3 p = body->position();
        std::printf("  %-22s at (%8.3f, %8.3f, %8.3f)  speed %7.3f  %s\n", body->sceneObject()->name().c_str(), p.x,
                    p.y, p.z, body->velocity().magnitude(), body->IsSleeping() ? "asleep" : "awake");
    }
}

/// Shows the screen through the camera tagged as the main one, even where the demo has switched to another (the
/// buggy's top view), until destroyed; a scene without one keeps its cameras.
class MainCameraView {
public:
    MainCameraView() {
        engine::SceneObject* go = engine::SceneObject::FindWithTag("MainCamera");
        engine::Camera* main = go ? go->GetComponent<engine::Camera>() : nullptr;
        if (!main || main->enabled()) return;
        for (engine::Camera* camera : engine::Camera::allCameras())
            if (!camera->targetTexture()) Switch(camera, false);
        Switch(main, true);
    }
    ~MainCameraView() {
        for (const auto& [camera, enabled] : switched_)
            if (camera) camera->setEnabled(enabled);
    }
    MainCameraView(const MainCameraView&) = delete;
    MainCameraView& operator=(const MainCameraView&) = delete;

private:
    void Switch(engine::Camera* camera, bool enabled) {
        switched_.emplace_back(camera, camera->enabled());
        camera->setEnabled(enabled);
    }
    std::vector<std::pair<engine::Handle<engine::Camera>, bool>> switched_;
};

/// The scene as its main camera sees it now, written to `path`; false (and the reason on standard error) when no
/// picture was written.
bool Snapshot(const std::string& path) {
    const engine::LogCapture log;
    {
        const MainCameraView view;
        engine::ScreenCapture::CaptureScreenshot(path);
        // A frame of no time renders the picture without stepping the bodies, so that what is printed after it is
        // the state after the frames asked for.
        engine::Runtime::Frame(0);
    }
    if (log.Contains("Screenshot written to " + path)) return true;
    std::fprintf(stderr, "gvdemo: could not write the snapshot %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int code = Parse(argc, argv, o)) return code;
    GV::RegisterPhysicsDemoScenes();
    const int index = engine::SceneManager::BuildIndexOf(o.demo);
    if (index < GV::kFirstPhysicsDemoScene) {
        std::fprintf(stderr, "gvdemo: no demo called \"%s\" (try --list)\n", o.demo.c_str());
        return 2;
    }
    if (!o.data.empty()) engine::Application::SetPersistentDataPath(std::filesystem::absolute(o.data).string());
    // The log's warnings and errors are shown; its ordinary lines go to the file logger when asked for.
    engine::Log::SetEcho(false);
    int problems = 0;
    engine::Log::AddHook([&problems](const std::string& message, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Info) return;
        ++problems;
        std::fprintf(stderr, "%s: %s\n", type == engine::LogType::Warning ? "warning" : "error", message.c_str());
    });
    engine::Time::setFixedDeltaTime(o.dt);
    if (o.width > 0) engine::Screen::SetResolution(o.width, o.height, false);
    if (o.log) {
        // Made before the scene and kept across its load, so that the scene's own start-up lines are written too.
        engine::SceneObject* go = engine::SceneObject::Create("FileLogger");
        engine::Object::KeepAcrossScenes(go);
        std::printf("log file: %s\n", go->AddComponent<GV::FileLogger>()->logName().c_str());
    }
    if (o.window) {
        // Open before the scene is built, so that it is built for the window's screen.
        std::string why;
        if (!engine::Window::Open({"gvdemo " + o.demo, o.width ? o.width : 1280, o.height ? o.height : 720}, why)) {
            std::fprintf(stderr, "gvdemo: cannot open the window: %s\n", why.c_str());
            engine::Runtime::Shutdown();
            return 4;
        }
    }
    engine::SceneManager::LoadSceneNow(index);
    if (o.window)
        std::printf("demo %s (scene %d) in a window, fixed step %g s\n", o.demo.c_str(), index, o.dt);
    else
        std::printf("demo %s (scene %d): %d frames of %g s\n", o.demo.c_str(), index, o.frames, o.dt);
    int ran = 0;
    auto ranOne = [&] {
        ++ran;
        if (o.every > 0 && ran % o.every == 0) {
            const Census c = Count();
            std::printf("frame %d: %d bodies, %d asleep; built-in %d, %d asleep; fastest %.3f\n", ran, c.bodies,
                        c.sleeping, c.builtin, c.builtinSleeping, c.maxSpeed);
            std::fflush(stdout);  // seen as it happens, when the demo runs live
        }
    };
    if (o.window) {
        while (!engine::Application::quitRequested() && (!o.framesGiven || ran < o.frames)) {
            const int before = engine::Time::frameCount();
            engine::Window::Frame();
            if (engine::Time::frameCount() != before) ranOne();
        }
        engine::Window::Close();
    } else {
        const std::vector<gvdemo::KeyPress> script =
            o.input ? gvdemo::ScriptFor(o.demo) : std::vector<gvdemo::KeyPress>{};
        for (int frame = 0; frame < o.frames; ++frame) {
            gvdemo::Play(script, frame);
            engine::Runtime::Frame(o.dt);
            ranOne();
        }
    }
    const bool pictured = o.snapshot.empty() || Snapshot(o.snapshot);
    PrintBodies();
    if (!o.snapshot.empty() && pictured) std::printf("snapshot=%s\n", o.snapshot.c_str());
    const Census c = Count();
    const GV::GVEngine* world = GV::GVEngine::Instance();
    std::printf("demo=%s frames=%d steps=%d bodies=%d sleeping=%d builtin=%d builtin_sleeping=%d max_speed=%.4f "
                "nan=%d warnings=%d\n",
                o.demo.c_str(), ran, world ? world->EngineTime() : 0, c.bodies, c.sleeping, c.builtin,
                c.builtinSleeping, c.maxSpeed, c.nan, problems);
    engine::Runtime::Shutdown();
    if (c.nan > 0) return 1;
    return pictured ? 0 : 3;
}
