#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebForm.h"
#include "engine/render/Camera.h"
#include "engine/social/SocialPlatform.h"
#include "online/User.h"
#include "online/VornaEncryption.h"
#include "online/VornaForm.h"
#include "online/VornaLogRedactor.h"
#include "online/VornaRequestPipe.h"
#include "online/VornaServerInfo.h"
#include "online/VornaVersion.h"

namespace online {

class VornaPlatform;

/// The scene component that makes the online client work: it carries the settings, runs the start-up handshake
/// with the service ("token", "authorize", "info" on "server.php"), owns the request pipe through which every
/// operation talks to the service, and pings the service on a timer while enabled. The first manager is the
/// instance; a later one removes itself.
///
/// `appId` and `appSecret` are settings the scene reads at run time (VornaAppCredentials); they are never logged.
class VornaManager : public engine::Behaviour {
    ENGINE_COMPONENT(VornaManager, engine::Behaviour)
public:
    using Callback = std::function<void(const std::string& text, const std::string& error)>;

    static constexpr std::string_view VORNA_VERSION = online::VORNA_VERSION;

    static void DeclareMethods(engine::MethodTable<VornaManager>& methods);

    std::string appId;
    std::string appSecret;
    std::string urlRootProduction;
    std::string urlRootStage;
    bool useStage = false;
    /// Logs every request and reply, with session tokens and other secrets left out.
    bool logDebugInfo = false;
    bool rememberCredentials = false;
    bool dontDestroyOnLoad = true;
    bool setAsDefaultSocialPlatform = false;
    /// 0 or less switches the automatic ping off.
    float pingIntervalSeconds = 30.0f;
    int onlineSeconds = 120;
    int playingSeconds = 120;
    std::string language = "en";
    engine::Handle<engine::SceneObject> achievementUIObject;
    std::string achievementUIFunction;
    engine::Handle<engine::SceneObject> leaderboardUIObject;
    std::string leaderboardUIFunction;

    /// The first manager while it lives; null before one exists and after it is destroyed.
    static VornaManager* instance();
    /// The manager lives and its handshake has finished (even when the "info" step failed); false again while a
    /// Reconnect runs.
    static bool isInitialized();
    /// Made by the first manager and kept after it is destroyed; null before.
    static VornaPlatform* platform();
    /// The platform's local user; null while there is no platform.
    static UserPtr localUser();
    static std::string sessionToken();
    /// The run's one encryption state.
    static VornaEncryption& encryption();
    static std::string EncryptMD5(std::string_view input) { return VornaEncryption::EncryptMD5(input); }
    static std::string EncryptSHA1(std::string_view input) { return VornaEncryption::EncryptSHA1(input); }
    static std::string EncryptAES(std::string_view input) { return encryption().EncryptAES(input); }
    static std::string DecryptAES(std::string_view input) { return encryption().DecryptAES(input); }
    /// A PNG picture, `thumbnailHeight` pixels high with the screen's aspect, of what the enabled cameras not in
    /// `excludeCams` see (rendered by depth into it).
    static std::vector<uint8_t> CaptureScreenshot(int thumbnailHeight,
                                                  const std::vector<engine::Camera*>& excludeCams = {});

    /// The platform's active social platform as it was when this manager was created; may be null.
    const std::shared_ptr<engine::SocialPlatform>& defaultSocialPlatform() const { return run_.defaultSocialPlatform; }
    /// Set by the last handshake step; null before, and while a Reconnect runs.
    const VornaServerInfo* serverInfo() const { return run_.serverInfo ? &*run_.serverInfo : nullptr; }
    /// The handshake is under way (the first one or a Reconnect).
    bool isConnecting() const { return run_.connecting; }
    /// The service answered an envelope of this client's session with "Invalid session": it no longer knows the
    /// session (it lapsed, or the service lost its data), so every request fails until Reconnect has run.
    bool sessionLost() const { return run_.sessionLost; }
    /// Runs the handshake again, for a session the service no longer knows; the client is not initialised until
    /// it has finished. Nothing while a handshake is under way.
    void Reconnect();
    bool isDownloading() const { return run_.pipe->downloading; }
    bool isCancelling() const { return run_.pipe->cancelling; }
    bool isAuthenticated() const;

    VornaForm CreateForm() const;
    /// `relativeUrl` resolved against the selected root (the stage root while `useStage` is on).
    std::string GetUrl(std::string_view relativeUrl) const;

    /// Queues an enveloped request; `onComplete(text, error)` runs once, when it has completed or been cancelled.
    void CallWebservice(const std::string& url, const VornaForm& form, Callback onComplete);
    /// Queues a plain form (the handshake's first two steps).
    void CallWebservice(const std::string& url, engine::WebForm form, Callback onComplete);
    /// Cancels the request that holds the pipe, if any and if no cancel is pending.
    void CancelRequest();
    void SetLocalUser(UserPtr user);
    void GetServerInfo(std::function<void(bool success, const VornaServerInfo* info)> callback);
    /// Pings the service; nothing happens (no callback) while the client is not initialised.
    void Ping(bool onlyIfAuthenticated, std::function<void(bool success)> callback);
    /// The ping timer's target: a failed ping replaces the local user with an empty account.
    void AutoPing();

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void Post(const std::string& url, engine::WebForm form, Callback onComplete, bool envelope);
    engine::Routine DownloadUrl(std::string url, engine::WebForm form, Callback onComplete, bool envelope,
                                int handshake);
    void OnInfoReply(bool ok, const VornaServerInfo* info);
    void InitializeServer();
    void OnTokenReply(const std::string& text, const std::string& error);
    void OnAuthorizeReply(const std::string& text, const std::string& error);
    std::string DescribeForm(const engine::WebForm& form) const;
    VornaLogRedactor Redactor() const;

    /// What a manager learns while it runs. A copy of the component (Instantiate) starts afresh.
    struct RunState {
        RunState() = default;
        RunState(const RunState&) : RunState() {}
        RunState& operator=(const RunState&) { return *this; }

        bool duplicate = false;
        std::shared_ptr<engine::SocialPlatform> defaultSocialPlatform;
        std::optional<VornaServerInfo> serverInfo;
        bool connecting = false;
        bool sessionLost = false;
        /// Counts the handshakes started, so that a refusal of a session an earlier handshake made is not taken
        /// for one of the current session.
        int handshakes = 0;
        std::string handshakeToken;
        std::shared_ptr<VornaRequestPipe> pipe = std::make_shared<VornaRequestPipe>();
        /// Secrets seen in this manager's forms (password digests), kept out of its debug lines.
        std::shared_ptr<VornaLogRedactor> formSecrets = std::make_shared<VornaLogRedactor>();
    } run_;
};

}  // namespace online
