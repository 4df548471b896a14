#include "game/SingleInfo.h"

#include "engine/core/GameObject.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/KwoClawEngine.h"

ENGINE_REGISTER_COMPONENT(SingleInfo);

void SingleInfo::Start() {
    auto* info = engine::Object::FindObjectOfType<GameInfo>();
    if (!info) return;
    info->TMS = TMS;
    info->LMC = LMC;
    info->GS = GS;
}
