#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BannerView;

/// The mobile ads stand-in: initialisation with the app's ad identifier, the network's fill, and a record of
/// what the player saw and opened, kept in a file ("ads/record" in the application's data folder) so a restart
/// sees it. Ad unit and app identifiers are not secret.
class MobileAds {
public:
    /// Thread-safe, like every call here.
    static void Initialize(std::string_view appId);
    static bool isInitialized();
    static std::string appId();

    // Test controls; a runtime reset clears them.
    /// Loads fail with `message` while set (no ad delivered); nullopt: ads are delivered.
    static void SetNoFill(std::optional<std::string> message);
    static std::optional<std::string> noFill();
    /// Banners made in this run and not destroyed.
    static std::vector<std::shared_ptr<BannerView>> banners();

    /// Lines "<event> <ad unit>": "loaded", "opened".
    static std::vector<std::string> record();
    static void Record(std::string_view event, std::string_view adUnitId);

private:
    friend class BannerView;
    static void Track(const std::shared_ptr<BannerView>& banner);
};

}  // namespace engine
