#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

/// The web poster: picks one poster from the site's poster list "post/list.csv", downloads its image onto
/// `PostMat` and, when the list allows it, opens the poster's link in the system browser the first time the
/// player taps the poster (layer 9, within 80 units of the main camera).
///
/// The list and the image are each tried up to 61 times, `retryDelay` seconds apart.
class LoadWebTex : public engine::Behaviour {
    ENGINE_COMPONENT(LoadWebTex, engine::Behaviour)
public:
    LoadWebTex() = default;
    LoadWebTex(const LoadWebTex& source);

    static constexpr int MaxTries = 61;
    static constexpr float ClickDistance = 80.0f;
    static constexpr int PosterLayerMask = 1 << 9;

    std::string csv;
    /// The poster image's address; its scene value is used when no list could be read.
    std::string url;
    std::shared_ptr<engine::Texture2D> tex;
    int randomint = 1;
    std::string tempname;
    std::string tempurl;
    int lt1 = 0;
    int lt2 = 0;
    /// May be null.
    std::shared_ptr<engine::Material> PostMat;
    /// Put back on PostMat on destruction; may be null.
    std::shared_ptr<engine::Texture> white;
    /// Seconds between two tries of one request.
    float retryDelay = 1.0f;

    /// Reads the poster list and chooses the row.
    void CsvRead(const std::string& text);
    bool isClickable() const { return IsChick; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Routine PosterRoutine();
    /// Requests `address` until it answers or MaxTries have failed; `tries` counts them. `result` is the last
    /// request (its error says whether it failed), null when no try was left.
    engine::Routine Fetch(std::string address, int& tries, std::shared_ptr<engine::WebRequest>& result);
    void ShowPoster(const std::vector<std::uint8_t>& image);

    bool IsChick = false;
};
