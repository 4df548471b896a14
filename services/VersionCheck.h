#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Text.h"

/// Shows the web site's newest version number beside the app's own (GameVersion) and, when the site's is
/// higher, the update panel, whose button opens the app's store page.
class VersionCheck : public engine::Behaviour {
    ENGINE_COMPONENT(VersionCheck, engine::Behaviour)
public:
    VersionCheck() = default;
    VersionCheck(const VersionCheck& source);

    static void DeclareMethods(engine::MethodTable<VersionCheck>& methods);

    /// The store's web root, an HTTPS address ending in "/".
    static inline std::string storeRoot = "https://play.google.com/";
    static constexpr const char* PackageId = "com.quorvane.prizeparade";

    /// The version text; may be null.
    engine::Handle<engine::Text> urltext;
    /// The update panel, shown when an update is available; may be null.
    engine::Handle<engine::Transform> UpdateTrans;
    std::string url;
    std::string StoreUrl;
    std::ostringstream vershow;
    /// The second request has been made.
    bool fristload = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Requests the version file; its reply is read by WaitForRequest.
    void GetCharacters();
    engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> request);
    /// Opens the app's store page (the update panel's button).
    void GoToStore();

private:
    void SetUrl();
    void ShowText();
    void ShowVersion(const std::string& downloaded);
};
