#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, LinuxEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The application's services: identity, reachability, the system browser, quitting, frame rate, data folder.
class Application {
public:
    /// A stable identifier of this device (derived from the machine id unless set).
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    /// Records the address; only http and https addresses go on to the system browser.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();
    /// Replaces what opens a page in the system browser (default: xdg-open when a display is present).
    static void SetBrowser(std::function<void(const std::string& url)> browser);

    /// Asks the application to quit; the main loop ends after the current frame.
    static void Quit();
    static bool quitRequested();

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static bool isMobilePlatform();
    static bool isEditor() { return false; }
    static std::string version();
    static std::string identifier();
    static void SetIdentifier(std::string id);

    /// Where the app keeps its files (default: $XDG_DATA_HOME/prize-parade or ~/.local/share/prize-parade).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string dataPath() { return persistentDataPath(); }

    static bool isFocused();
    /// Focus changes and quitting notify every component (OnFocus, OnPause).
    static void SetFocus(bool focused);

    static void ResetForTests();
};

}  // namespace engine
