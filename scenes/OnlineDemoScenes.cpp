/*
 * Puts together the two login demo scenes, which differ in the demo component on the canvas and in
 * one extra label. Each builder first places and wakes the client's manager, then fills an
 * inactive canvas through PlaceDemo and switches it on. PlaceDemo creates the widgets, stores them
 * in the component's fields and connects the two buttons to its methods, so the demo component
 * drives the panels from there.
 */
#include "scenes/OnlineDemoScenes.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/VornaDemoAccountText.h"
#include "online/VornaDemoScene.h"
#include "online/VornaDemoWordpress.h"
#include "online/VornaManager.h"

using namespace engine;

namespace scenes {
namespace {

constexpr float kPanelSeconds = 0.25f;

SceneObject* Child(const char* name, SceneObject* parent) { return SceneObject::Create(name, parent->transform()); }

// The text is left empty for labels that are filled in while the scene runs.
Text* Label(const char* name, SceneObject* parent, std::string text = "") {
    auto* label = Child(name, parent)->AddComponent<Text>();
    label->text = std::move(text);
    return label;
}

Animator* Panel(const char* name, SceneObject* canvas) {
    auto* animator = Child(name, canvas)->AddComponent<Animator>();
    // Both transitions watch the same flag, one for each value, so setting or clearing it is
    // enough to move the panel either way.
    animator->AddBoolTransition(online::VornaDemoPanel::OpenParameter, true, "Open", kPanelSeconds);
    animator->AddBoolTransition(online::VornaDemoPanel::OpenParameter, false, online::VornaDemoPanel::ClosedState,
                                kPanelSeconds);
    // Both panels start closed; the login panel is handed over as `initiallyOpen` below.
    animator->Play(online::VornaDemoPanel::ClosedState);
    return animator;
}

void PlaceManager(const OnlineDemoSettings& settings) {
    auto* go = SceneObject::Create("VornaManager");
    // Inactive while the fields are set, so that the manager does not wake without its address and
    // credentials.
    go->SetActive(false);
    auto* manager = go->AddComponent<online::VornaManager>();
    manager->urlRootProduction = settings.urlRoot;
    manager->appId = settings.appId;
    manager->appSecret = settings.appSecret;
    go->SetActive(true);
}

/// The canvas with both panels, wired to the demo component `T`; returns the canvas, still inactive.
template <class T>
T* PlaceDemo(SceneObject* canvas) {
    Text* version = Label("TextVornaVersion", canvas);

    Animator* login = Panel("LoginPanel", canvas);
    SceneObject* loginPanel = login->sceneObject();
    Label("Title", loginPanel, "Login");
    auto* username = Child("Username", loginPanel)->AddComponent<InputField>();
    auto* password = Child("Password", loginPanel)->AddComponent<InputField>();
    password->hideText = true;
    auto* loginButton = Child("LoginButton", loginPanel)->AddComponent<Button>();
    Text* loginError = Label("LoginError", loginPanel);

    Animator* menu = Panel("MenuPanel", canvas);
    SceneObject* menuPanel = menu->sceneObject();
    Label("Account", menuPanel)->sceneObject()->AddComponent<online::VornaDemoAccountText>();
    auto* logoutButton = Child("LogoutButton", menuPanel)->AddComponent<Button>();
    // The login panel stays active, while the menu waits switched off until it is opened.
    menuPanel->SetActive(false);

    T* demo = canvas->AddComponent<T>();
    demo->textVornaVersion = version;
    demo->loginUsername = username;
    demo->loginPassword = password;
    demo->loginError = loginError;
    demo->panelMenu = menu;
    demo->initiallyOpen = login;

    // The callbacks keep handles rather than raw pointers and test the component before using it,
    // so a click that comes after it is gone does nothing.
    Handle<T> scene(demo);
    Handle<Animator> loginHandle(login);
    loginButton->onClick.Add(demo, [scene] {
        if (scene) scene->UserLogin();
    });
    logoutButton->onClick.Add(demo, [scene, loginHandle] {
        if (!scene) return;
        // The session ends first, then the login panel comes back for the next user.
        scene->UserLogout();
        scene->OpenPanel(loginHandle.get());
    });
    // The component is returned so that the caller can set fields that only its own T has.
    return demo;
}

void BuildDemo(const OnlineDemoSettings& settings) {
    // The manager is already awake when the canvas is switched on, so the demo component can find
    // it from its first moment.
    PlaceManager(settings);
    auto* canvas = SceneObject::Create("Canvas");
    canvas->SetActive(false);
    PlaceDemo<online::VornaDemoScene>(canvas);
    canvas->SetActive(true);
}

void BuildWordpressDemo(const OnlineDemoSettings& settings) {
    PlaceManager(settings);
    auto* canvas = SceneObject::Create("Canvas");
    canvas->SetActive(false);
    auto* demo = PlaceDemo<online::VornaDemoWordpress>(canvas);
    // Needs `panelMenu`, which PlaceDemo has just set, and must come before the canvas wakes, so
    // that the component starts with this reference in place.
    demo->textWordpressUserId = Label("WordpressUserId", demo->panelMenu->sceneObject());
    canvas->SetActive(true);
}

}  // namespace

void RegisterOnlineDemoScenes(const OnlineDemoSettings& settings) {
    // Each builder keeps its own copy of the settings, so the caller's struct need not outlive
    // this call.
    SceneManager::Register(kVornaDemoScene, "VornaDemo", [settings] { BuildDemo(settings); });
    SceneManager::Register(kVornaDemoWordpressScene, "VornaDemoWordpress",
                           [settings] { BuildWordpressDemo(settings); });
}

}  // namespace scenes
