/*
 * Holds the common path of a service operation: get the manager or throw, start a form, post it to
 * a URL the manager builds.
 */
#include "online/VornaCall.h"

#include "online/User.h"

namespace online {

VornaManager& VornaCall::RequireInitialized() {
    if (!VornaManager::isInitialized()) throw User::ExceptionVornaNotInitialized();
    return *VornaManager::instance();
}

VornaManager& VornaCall::RequireManager() {
    // Only existence is checked, so Form and Post can be used before the client has finished
    // initialising.
    if (!VornaManager::instance()) throw User::ExceptionVornaNotInitialized();
    return *VornaManager::instance();
}

VornaForm VornaCall::Form(std::string_view action) {
    auto form = RequireManager().CreateForm();
    form.AddField("action", action);
    return form;
}

void VornaCall::Post(std::string_view path, const VornaForm& form, VornaManager::Callback handler) {
    auto& manager = RequireManager();
    manager.CallWebservice(manager.GetUrl(path), form, std::move(handler));
}

}  // namespace online
