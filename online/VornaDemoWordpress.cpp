/*
 * Replaces the base class's platform login with a direct post to the WordPress bridge. UserLogin
 * sends the fields, and OnWordpressReply turns a successful reply into a user, makes it the local
 * one and then opens the menu or shows the error.
 */
#include "online/VornaDemoWordpress.h"

#include "online/VornaCall.h"
#include "online/VornaReply.h"

ENGINE_REGISTER_COMPONENT(online::VornaDemoWordpress);

namespace online {

void VornaDemoWordpress::UserLogin() {
    if (!HasCredentials()) return;
    ShowStatus("Loading...");
    // The bridge takes no "action"; the fields travel inside the encrypted envelope.
    auto form = VornaCall::RequireManager().CreateForm();
    form.AddField("Username", loginUsername->text);
    form.AddField("Password", loginPassword->text);
    engine::Handle<VornaDemoWordpress> self(this);
    VornaCall::Post("extra/login_wordpress.php", form, [self](const std::string& text, const std::string& error) {
        if (self) self->OnWordpressReply(text, error);
    });
}

void VornaDemoWordpress::OnWordpressReply(const std::string& text, const std::string& transportError) {
    // Clears "Loading..." first, so it does not remain when there is no error text to show.
    ShowStatus("");
    std::string error = transportError;
    // The reply is parsed only when the transport reported no error; otherwise the transport's own
    // text is shown.
    if (error.empty()) {
        auto reply = VornaReply::Read(text);
        if (reply.success) {
            auto user = std::make_shared<User>(true);
            user->FromJson(reply.message.value_or(""));
            // The manager may have gone between the post and its reply.
            if (auto* manager = VornaManager::instance()) manager->SetLocalUser(user);
            if (textWordpressUserId && !user->platforms().empty())
                textWordpressUserId->text = user->platforms().front().platformId;
        } else if (reply.message) {
            error = *reply.message;
        }
    }
    // The outcome is judged by the local user's state and not by reply.success.
    auto local = VornaManager::localUser();
    if (local && local->authenticated())
        OpenPanel(panelMenu.get());
    else
        ShowStatus(error);
}

}  // namespace online
