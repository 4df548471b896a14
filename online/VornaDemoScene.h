#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/VornaDemoPanel.h"

namespace online {

/// The online client's demo: waits for the client to connect (hiding the open panel's controls meanwhile), shows
/// the client and server versions, and logs a user in or out with a login panel.
class VornaDemoScene : public VornaDemoPanel {
    ENGINE_COMPONENT(VornaDemoScene, VornaDemoPanel)
public:
    static void DeclareMethods(engine::MethodTable<VornaDemoScene>& methods);

    /// Shows the client version and whether the server asks for an update; may be null.
    engine::Handle<engine::Text> textVornaVersion;
    engine::Handle<engine::InputField> loginUsername;
    engine::Handle<engine::InputField> loginPassword;
    /// The status and error line.
    engine::Handle<engine::Text> loginError;
    /// Opened after a successful login.
    engine::Handle<engine::Animator> panelMenu;

    VornaDemoScene() = default;
    VornaDemoScene(const VornaDemoScene&) = default;

    void OnFirstFrame() override;
    /// The login button: logs in with the two inputs as a VornaDemoUser.
    virtual void UserLogin();
    /// The logout button.
    virtual void UserLogout();
    /// The login's reply: on success empties both inputs and opens the menu, otherwise shows the error.
    virtual void OnUserLogin(bool success, const std::string& error);

protected:
    /// Runs when the start-up routine ends; nothing here, a hook for variants.
    virtual void OnStart() {}
    /// Shows `text` in the status line, when there is one.
    void ShowStatus(const std::string& text);
    /// False (and "Enter your credentials" shown) when a field is empty.
    bool HasCredentials();

private:
    engine::Routine StartUp();
};

}  // namespace online
