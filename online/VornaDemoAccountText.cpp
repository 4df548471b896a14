/*
 * Rewrites the label on its object each frame from the local user, so nothing has to notify it
 * when the account changes.
 */
#include "online/VornaDemoAccountText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/VornaManager.h"
#include "online/VornaNumbers.h"

ENGINE_REGISTER_COMPONENT(online::VornaDemoAccountText);

namespace online {

void VornaDemoAccountText::OnFrame() {
    auto* label = sceneObject()->GetComponent<engine::Text>();
    if (!label) return;
    auto user = VornaManager::localUser();
    if (!user || !user->authenticated()) {
        label->text = "Not logged in";
        return;
    }
    // The coins are looked up afresh each time and no copy is kept here.
    label->text = user->userName() + " (Id " + user->id() + ") - Coins: " +
                  std::to_string(VornaNumbers::ToInt(user->customData->Find("Coins")));
}

}  // namespace online
