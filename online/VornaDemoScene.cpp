/*
 * Runs the demo's start-up and login. StartUp is a routine that waits first for a manager to exist
 * and then for it to be initialised, hiding the open panel's controls in between, and ends in
 * OnStart. UserLogin hands the typed credentials to the platform, whose callback leads to
 * OnUserLogin and from there to the menu panel. Panel switching comes from the base class.
 */
#include "online/VornaDemoScene.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "online/VornaDemoUser.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"
#include "online/VornaVersion.h"

ENGINE_REGISTER_COMPONENT(online::VornaDemoScene);

namespace online {
namespace {

// Adds the objects of `components` to `objects`, each once, in order.
template <class T>
void collectObjects(const std::vector<T*>& components, std::vector<engine::Handle<engine::SceneObject>>& objects) {
    for (T* c : components) {
        bool seen = false;
        for (auto& o : objects) seen = seen || o.get() == c->sceneObject();
        // An object that carries both a label and a button is reached through two component lists
        // but stored once.
        if (!seen) objects.emplace_back(c->sceneObject());
    }
}

}  // namespace

void VornaDemoScene::DeclareMethods(engine::MethodTable<VornaDemoScene>& methods) {
    methods.Add("UserLogin", &VornaDemoScene::UserLogin);
    methods.Add("UserLogout", &VornaDemoScene::UserLogout);
}

void VornaDemoScene::OnFirstFrame() { StartRoutine(StartUp()); }

engine::Routine VornaDemoScene::StartUp() {
    while (!VornaManager::instance()) co_await engine::NextFrame{};
    if (textVornaVersion) textVornaVersion->text = "Client Version " + std::string(VORNA_VERSION);
    engine::Animator* panel = m_Open.get();
    if (!panel) {
        // With no open panel there is nothing to hide, so OnStart runs without waiting for
        // initialisation. An override cannot rely on a connected client in this case.
        OnStart();
        co_return;
    }

    // The open panel's controls stay hidden until the client is connected; its first label says so meanwhile.
    engine::SceneObject* root = panel->sceneObject();
    auto labels = root->GetComponentsInChildren<engine::Text>();
    std::vector<engine::Handle<engine::SceneObject>> hidden;
    // The three calls fill one list, so an object already added for its label is not added again
    // for its input field or button.
    collectObjects(labels, hidden);
    collectObjects(root->GetComponentsInChildren<engine::InputField>(), hidden);
    collectObjects(root->GetComponentsInChildren<engine::Button>(), hidden);
    // The root stays active, since deactivating it would also hide the connecting message shown
    // inside it.
    for (auto& o : hidden)
        if (o && o.get() != root) o->SetActive(false);
    engine::Handle<engine::Text> first = labels.empty() ? nullptr : labels.front();
    // Kept so that the label's own text can be put back once the client is connected.
    std::string firstText = first ? first->text : "";
    if (first) {
        first->text = "Connecting to server...";
        // The loop above has just deactivated this label along with the others, so it must be
        // switched on again.
        first->sceneObject()->SetActive(true);
    }

    while (!VornaManager::isInitialized()) co_await engine::NextFrame{};
    if (textVornaVersion) {
        auto* info = VornaManager::instance()->serverInfo();
        // Appended to the client version set earlier in this routine. Missing server info reads as
        // "NO".
        textVornaVersion->text += std::string(" - Require update: ") + (info && info->requireUpdate ? "YES" : "NO");
    }
    // The wait spans many frames, so each handle is tested again in case its object has gone.
    for (auto& o : hidden)
        if (o) o->SetActive(true);
    if (first) first->text = firstText;
    OnStart();
}

void VornaDemoScene::ShowStatus(const std::string& text) {
    if (loginError) loginError->text = text;
}

bool VornaDemoScene::HasCredentials() {
    // A missing input field counts as an empty one, so after true the caller may use both fields
    // without a null test.
    if (loginUsername && loginPassword && !loginUsername->text.empty() && !loginPassword->text.empty()) return true;
    ShowStatus("Enter your credentials");
    return false;
}

void VornaDemoScene::UserLogin() {
    if (!HasCredentials()) return;
    std::string name = loginUsername->text;
    engine::Log::Info("Trying to login with username " + name);
    ShowStatus("Loading...");
    // The callback holds a handle and not a bare pointer, so a reply that arrives after this
    // component has gone is dropped.
    engine::Handle<VornaDemoScene> self(this);
    VornaManager::platform()->Authenticate(
        name, loginPassword->text,
        [self](bool success, const std::string& error) {
            if (self) self->OnUserLogin(success, error);
        },
        [] { return std::make_shared<VornaDemoUser>(); });
}

void VornaDemoScene::UserLogout() { VornaManager::platform()->Logout(); }

void VornaDemoScene::OnUserLogin(bool success, const std::string& error) {
    // Removes "Loading..." for both outcomes before an error may take its place.
    ShowStatus("");
    if (success) {
        if (loginUsername) loginUsername->text.clear();
        if (loginPassword) loginPassword->text.clear();
        // Opening the menu also closes the panel that was open. OpenPanel ignores a null
        // panelMenu.
        OpenPanel(panelMenu.get());
    } else {
        ShowStatus("Login failed: " + error);
    }
}

}  // namespace online
