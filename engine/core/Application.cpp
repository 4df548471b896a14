/*
 * Holds the application's settings in one process-wide record that the static methods read and
 * write directly, with no locking. The device identifier and data folder are worked out on first
 * request and then kept, an empty string meaning "not worked out yet". Opened addresses are
 * recorded and passed to a replaceable browser function, while a focus change goes out to the live
 * components through Runtime.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeState.h"

extern char** environ;

namespace engine {
namespace {

void systemBrowser(const std::string& url) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    pid_t pid;
    // The address is an argument of its own and no shell runs, so characters such as & or ; in it
    // reach xdg-open unchanged.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
        waitpid(pid, nullptr, WNOHANG);
}

struct AppState {
    std::string deviceId;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> browser = systemBrowser;
    bool quit = false;
    int targetFrameRate = -1;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string identifier = "com.quorvane.prizeparade";
    std::string dataPath;
    bool focused = true;
};

// Built on the first call, so code that runs during static initialisation can already use it.
AppState& app() {
    static AppState s;
    return s;
}

std::string machineId() {
    for (const char* p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(p);
        std::string id;
        // Reading a word skips blanks and the trailing newline. A missing or blank file fails the
        // read, and the next path is tried.
        if (in >> id && !id.empty()) return id;
    }
    return "0000000000000000";
}

}  // namespace

std::string Application::deviceUniqueIdentifier() {
    if (app().deviceId.empty()) {
        // A hash of the machine id, not the id itself: the id is not ours to hand to a service.
        uint64_t h = 1469598103934665603ull;
        // Each byte is mixed in by xor and multiply, wrapping modulo 2^64. The cast stops bytes
        // above 127 from sign-extending. Changing the suffix or either constant would give every
        // device a new identifier.
        for (char c : machineId() + "prize-parade") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Two 64-bit values of 16 hex digits each, plus the terminator: 16 + 16 + 1 = 33.
        char buf[33];
        std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(h),
                      static_cast<unsigned long long>(h * 0x9E3779B97F4A7C15ull));
        app().deviceId = buf;
    }
    return app().deviceId;
}

// Setting an empty id makes the next deviceUniqueIdentifier call derive it again.
void Application::SetDeviceUniqueIdentifier(std::string id) { app().deviceId = std::move(id); }

NetworkReachability Application::internetReachability() { return app().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { app().reachability = r; }

void Application::OpenURL(std::string_view url) {
    std::string u(url);
    // Recorded before the scheme check, so openedURLs also lists addresses that are then refused.
    app().opened.push_back(u);
    if (u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0) {
        // An empty function given to SetBrowser turns opening off, but the address stays recorded.
        if (app().browser) app().browser(u);
    } else {
        Log::Warning("OpenURL: only http and https addresses are opened in the browser: " + u);
    }
}

const std::vector<std::string>& Application::openedURLs() { return app().opened; }
void Application::SetBrowser(std::function<void(const std::string&)> browser) { app().browser = std::move(browser); }

void Application::Quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }
RuntimePlatform Application::platform() { return app().platform; }
void Application::SetPlatform(RuntimePlatform p) { app().platform = p; }
bool Application::isMobilePlatform() {
    return app().platform == RuntimePlatform::Android || app().platform == RuntimePlatform::IPhonePlayer;
}
std::string Application::version() { return "1.0"; }
std::string Application::identifier() { return app().identifier; }
void Application::SetIdentifier(std::string id) { app().identifier = std::move(id); }

std::string Application::persistentDataPath() {
    if (app().dataPath.empty()) {
        // A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives
        // /data/prize-parade; without it, HOME=/home/ada gives
        // /home/ada/.local/share/prize-parade. The folder is not created here.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            app().dataPath = std::string(xdg) + "/prize-parade";
        else if (const char* home = std::getenv("HOME"); home && *home)
            app().dataPath = std::string(home) + "/.local/share/prize-parade";
        else
            app().dataPath = "./prize-parade-data";
    }
    return app().dataPath;
}

void Application::SetPersistentDataPath(std::string path) { app().dataPath = std::move(path); }

bool Application::isFocused() { return app().focused; }

void Application::SetFocus(bool focused) {
    // Repeating the current state notifies nobody, so the hooks run only on real changes.
    if (app().focused == focused) return;
    app().focused = focused;
    for (Component* c : Runtime::allComponents())
        if (c->alive() && c->enabledInLifecycle()) {
            // OnFocus may destroy the component, hence the second alive check before OnPause. The
            // pause flag is the inverse: gaining focus sends OnPause(false).
            detail::SafeCall([&] { c->OnFocus(focused); });
            if (c->alive()) detail::SafeCall([&] { c->OnPause(!focused); });
        }
}

void Application::ResetForTests() {
    // The whole record is replaced, so the data folder is carried across by hand; the rest returns
    // to its defaults.
    std::string path = app().dataPath;
    app() = AppState{};
    app().dataPath = path;
}

}  // namespace engine
