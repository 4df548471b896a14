#pragma once
#include "engine/core/Behaviour.h"

namespace online {

/// Shows the local account in the Text on its object: "<name> (Id <id>) - Coins: <coins>" while it is logged in,
/// "Not logged in" otherwise. Refreshed every frame, so a login, a save reply or a logout shows at once.
class VornaDemoAccountText : public engine::Behaviour {
    ENGINE_COMPONENT(VornaDemoAccountText, engine::Behaviour)
public:
    VornaDemoAccountText() = default;
    VornaDemoAccountText(const VornaDemoAccountText&) = default;

    void OnFrame() override;
};

}  // namespace online
