#include "online/VornaDemoAccountText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "online/VornaManager.h"
#include "online/VornaNumbers.h"

ENGINE_REGISTER_COMPONENT(online::VornaDemoAccountText);

namespace online {

void VornaDemoAccountText::Update() {
    auto* label = gameObject()->GetComponent<engine::Text>();
    if (!label) return;
    auto user = VornaManager::localUser();
    if (!user || !user->authenticated()) {
        label->text = "Not logged in";
        return;
    }
    label->text = user->userName() + " (Id " + user->id() + ") - Coins: " +
                  std::to_string(VornaNumbers::ToInt(user->customData->Find("Coins")));
}

}  // namespace online
