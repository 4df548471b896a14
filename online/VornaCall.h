#pragma once
#include <string_view>

#include "online/VornaForm.h"
#include "online/VornaManager.h"

namespace online {

/// The steps every service operation shares: the guard, the form with its "action" first, the post through the
/// request pipe.
class VornaCall {
public:
    /// The manager of an initialised client; raises User::ExceptionVornaNotInitialized otherwise.
    static VornaManager& RequireInitialized();
    /// The manager, initialised or not (its form needs the credentials); raises the same error when none lives.
    static VornaManager& RequireManager();
    /// A form from the manager with "action" as its first field.
    static VornaForm Form(std::string_view action);
    /// Posts `form` to `path` under the service root; `handler` runs once with the reply and error texts.
    static void Post(std::string_view path, const VornaForm& form, VornaManager::Callback handler);
};

}  // namespace online
