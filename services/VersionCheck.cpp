/*
 * Fetches a version number over the web, compares it with the app's own and writes the result to a
 * label. GetCharacters starts WaitForRequest, which passes a good reply to ShowVersion; that fills
 * the shared stream vershow, and ShowText copies it to the label. The request is made twice, from
 * OnFirstFrame and from the first OnFrame, so ShowVersion can run twice and clears the stream each
 * time.
 */
#include "services/VersionCheck.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/GameVersion.h"
#include "game/Singleton.h"
#include "services/WebAdress.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(VersionCheck);

namespace {

/// Up to 7 significant digits: 1.000025 reads "1.000025", 2 reads "2".
std::string SevenDigits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// The cast to unsigned char matters: isspace is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

/// The file's number, whatever the locale; nullopt when the file holds anything else.
std::optional<float> ParseVersion(const std::string& text) {
    std::string number = Trimmed(text);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole trimmed text must be consumed: "1.5\n" gives 1.5, while "1.2.3" stops at the
    // second dot and gives nothing.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

}  // namespace

// Written out because a string stream cannot be copied; the copy starts with an empty vershow.
VersionCheck::VersionCheck(const VersionCheck& source)
    : Behaviour(source),
      urltext(source.urltext),
      UpdateTrans(source.UpdateTrans),
      url(source.url),
      StoreUrl(source.StoreUrl),
      fristload(source.fristload) {}

void VersionCheck::DeclareMethods(MethodTable<VersionCheck>& methods) {
    methods.Add("GoToStore", &VersionCheck::GoToStore);
}

void VersionCheck::SetUrl() { url = WebAdress::url_pre + "version.txt"; }

void VersionCheck::OnCreate() {
    SetUrl();
    StoreUrl = storeRoot + "store/apps/details?id=" + PackageId;
}

void VersionCheck::OnFirstFrame() {
    vershow.str("");
    GetCharacters();
}

// Runs its body once. The address is built again first, so a change to url_pre since OnCreate
// reaches this second request.
void VersionCheck::OnFrame() {
    if (fristload) return;
    SetUrl();
    GetCharacters();
    fristload = true;
}

void VersionCheck::GetCharacters() { StartRoutine(WaitForRequest(WebRequest::Get(url))); }

Routine VersionCheck::WaitForRequest(std::shared_ptr<WebRequest> request) {
    co_await request;
    if (!request->error().empty()) {
        Log::Warning("Database connection error: " + request->error());
        // The label changes only when the device reports no network; after other failures it keeps
        // its text and the log alone tells of them.
        if (Application::internetReachability() == NetworkReachability::NotReachable && urltext)
            urltext->text = "No internet";
        co_return;
    }
    std::string downloaded = request->text();
    Log::Info("Database connection working! Response: " + downloaded);
    ShowVersion(downloaded);
}

void VersionCheck::ShowVersion(const std::string& downloaded) {
    auto* own = Singleton::getInstance<GameVersion>("GameVersion");
    // Without a GameVersion the app counts as version 0, so a positive number from the site is
    // then reported as newer.
    float current = own ? own->version() : 0.0f;
    vershow.str("");
    vershow << "New Version\xEF\xBC\x9A" << downloaded << "  Current Version\xEF\xBC\x9A" << SevenDigits(current);
    // Shown before the reply is parsed, so the label has both versions even when the reply is not
    // a number; the later ShowText adds the recommendation.
    ShowText();
    auto newest = ParseVersion(downloaded);
    if (!newest) {
        Log::Warning("The version file holds no version number: \"" + downloaded + "\"");
    } else if (*newest > current) {
        if (UpdateTrans) UpdateTrans->sceneObject()->SetActive(true);
        vershow << "Recommend to update";
    }
    ShowText();
}

void VersionCheck::ShowText() {
    if (urltext) urltext->text = vershow.str();
}

void VersionCheck::GoToStore() { Application::OpenURL(StoreUrl); }
