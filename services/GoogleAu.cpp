#include "services/GoogleAu.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/sdk/FederatedAuth.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesServerCode.h"
#include "engine/social/Social.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GoogleAu);

void GoogleAu::OnFirstFrame() {
    // What the game asked of game services elsewhere (saved games) stays; this adds the server code.
    GameServicesConfig config = GameServices::Instance().config();
    config.requestServerAuthCode = true;
    config.forceRefresh = false;
    GameServices::InitializeInstance(config);
    GameServices::Activate();
    Handle<GoogleAu> self(this);
    Social::Active()->localUser()->Authenticate([self](bool success) {
        if (success && self) self->SignInWithServerCode();
    });
}

void GoogleAu::SignInWithServerCode() {
    authCode = GameServicesServerCode::Get();
    FederatedCredential credential = GameServicesAuthProvider::GetCredential(authCode);
    // The continuation runs on the sign-in service's worker thread: it only writes log lines.
    FederatedAuth::DefaultInstance().SignInWithCredentialAsync(credential)->ContinueWith([](const SignInTask& task) {
        if (task.IsCanceled()) {
            Log::Error("SignInWithCredentialAsync was canceled.");
        } else if (task.IsFaulted()) {
            Log::Error("SignInWithCredentialAsync encountered an error: " + task.Exception());
        } else if (auto user = task.Result()) {
            Log::Info("User signed in successfully: " + user->displayName + " (" + user->userId + ")");
        }
    });
}
