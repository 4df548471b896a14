#include "online/VornaPlatform.h"

#include "online/VornaException.h"
#include "online/VornaManager.h"

namespace online {

void VornaPlatform::Authenticate(std::string_view userName, std::string_view password, ResultCallback callback,
                                 const UserFactory& factory) {
    if (!VornaManager::isInitialized()) throw VornaException("Vorna Manager not initialized");
    UserPtr user = factory ? factory() : nullptr;
    if (!user) user = std::make_shared<User>();
    user->setUserName(std::string(userName));
    SetLocalUser(user);
    user->Authenticate(password, std::move(callback));
}

void VornaPlatform::Logout(std::function<void()> callback) {
    if (!VornaManager::isInitialized()) throw VornaException("Vorna Manager not initialized");
    SetLocalUser(std::make_shared<User>());
    auto* manager = VornaManager::instance();
    auto form = manager->CreateForm();
    form.AddField("action", "logout");
    manager->CallWebservice(manager->GetUrl("users.php"), form, [callback](const std::string&, const std::string&) {
        if (callback) callback();
    });
}

}  // namespace online
