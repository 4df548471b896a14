/*
 * Shows a poster chosen by a list on the web site and makes it tappable. `PosterRoutine` fetches
 * the list, lets `CsvRead` pick a row, fetches that row's image and passes the bytes to
 * `ShowPoster`. `OnFrame` runs independently of it and reacts to taps only once `CsvRead` has
 * found the mark "chick" in the header.
 */
#include "services/LoadWebTex.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "services/WebAdress.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LoadWebTex);

namespace {

// Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) out.push_back(part);
    // `getline` reports nothing after a final separator, so the empty last part is added here:
    // "a,b," gives "a", "b" and "".
    if (!text.empty() && text.back() == separator) out.emplace_back();
    return out;
}

std::vector<std::string> Fields(std::string line) {
    // Lines are split at the line feed, so a list with CRLF endings leaves a carriage return on
    // the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Split(line, ',');
}

// The whole text must be a number: "-1" passes, while "", "3x", " 3" and values too large for an
// int give nothing.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The list comes from outside: its image names may only name a file right under "post/".
bool IsPlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".."; the character check below rules out slashes,
    // so "a/b.png" fails.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Copies the settings and the chosen row but not the texture, the try counters or the tap
// permission, so a copy makes its own requests and texture. The material and `white` stay shared.
LoadWebTex::LoadWebTex(const LoadWebTex& source)
    : Behaviour(source),
      csv(source.csv),
      url(source.url),
      randomint(source.randomint),
      tempname(source.tempname),
      tempurl(source.tempurl),
      PostMat(source.PostMat),
      white(source.white),
      retryDelay(source.retryDelay) {}

void LoadWebTex::OnFirstFrame() { StartRoutine(PosterRoutine()); }

Routine LoadWebTex::Fetch(std::string address, int& tries, std::shared_ptr<WebRequest>& result) {
    result = nullptr;
    while (tries < MaxTries) {
        // Waits only before a repeat, so 61 tries contain 60 pauses.
        if (tries > 0) co_await WaitRealSeconds{retryDelay};
        ++tries;
        auto request = WebRequest::Get(address);
        co_await request;
        if (request->error().empty()) {
            result = request;
            co_return;
        }
        result = request;  // kept for its error
    }
}

Routine LoadWebTex::PosterRoutine() {
    csv = WebAdress::url_pre + "post/" + "list.csv";
    std::shared_ptr<WebRequest> list;
    co_await Fetch(csv, lt1, list);
    // If the list fails or names no usable image, `url` keeps the value it had before.
    if (list && list->error().empty()) {
        CsvRead(list->text());
        if (IsPlainFileName(tempname))
            url = WebAdress::url_pre + "post/" + tempname;
        else
            Log::Warning("The poster list names no usable image (\"" + tempname + "\"); keeping " + url);
    } else {
        Log::Warning("csv error: " + (list ? list->error() : std::string("no request")));
    }
    list = nullptr;
    if (url.empty()) {
        Log::Warning("www error: no poster address");
        co_return;
    }
    std::shared_ptr<WebRequest> image;
    co_await Fetch(url, lt2, image);
    if (!image || !image->error().empty()) {
        Log::Warning("www error: " + (image ? image->error() : std::string("no request")));
        co_return;
    }
    ShowPoster(image->data());
}

void LoadWebTex::ShowPoster(const std::vector<std::uint8_t>& image) {
    if (!tex) tex = std::make_shared<Texture2D>(512, 512, TextureFormat::RGB24, false);
    if (!tex->LoadImage(image)) {
        Log::Warning("www error: the poster is not a readable image");
        return;
    }
    if (PostMat) PostMat->setMainTexture(tex);
}

void LoadWebTex::CsvRead(const std::string& text) {
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.empty()) return;
    std::vector<std::string> header = Fields(lines[0]);
    if (!header.empty() && header[0] == "chick") {
        IsChick = true;
        Log::Info(header[0] + "iiiiiiiii");
    }
    std::optional<int> k = header.size() > 1 ? ParseInt(header[1]) : std::nullopt;
    if (!k) {
        Log::Warning("The poster list's header names no row; no poster is chosen");
        k = 0;
    }
    int count = static_cast<int>(lines.size());
    if (*k < 0) {
        // The last line is the empty one after the final line feed.
        randomint = count - 2 >= 1 ? Random::Range(1, count - 1) : 0;
        Log::Info("csvB" + std::to_string(randomint));
    } else {
        randomint = *k;
        Log::Info("csvA" + std::to_string(randomint));
    }
    if (randomint < 1 || randomint >= count) return;
    std::vector<std::string> row = Fields(lines[static_cast<size_t>(randomint)]);
    Log::Info("csvC");
    tempname = row.empty() ? "" : row[0];
    tempurl = row.size() > 1 ? row[1] : "";
}

void LoadWebTex::OnFrame() {
    if (!IsChick || !Input::GetMouseButtonDown(0)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, ClickDistance, PosterLayerMask))
        return;
    if (hit.collider()) Log::Info(hit.collider()->sceneObject()->name());
    // Without a link the tap is ignored and the poster stays clickable.
    if (tempurl.empty()) return;
    Application::OpenURL(tempurl);
    IsChick = false;
}

void LoadWebTex::OnDestroy() {
    // The material is shared and may outlive this component, so it is given its neutral texture
    // back.
    if (PostMat && white) PostMat->setMainTexture(white);
}
