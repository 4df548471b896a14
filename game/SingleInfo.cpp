/*
 * Copies three scene references into the GameInfo it finds at its first frame; without one it does
 * nothing.
 */
#include "game/SingleInfo.h"

#include "engine/core/SceneObject.h"
#include "game/GameInfo.h"
#include "game/GameSystem.h"
#include "game/KwoClawEngine.h"

ENGINE_REGISTER_COMPONENT(SingleInfo);

void SingleInfo::OnFirstFrame() {
    auto* info = engine::Object::FindFirst<GameInfo>();
    if (!info) return;
    info->TMS = TMS;
    info->LMC = LMC;
    info->GS = GS;
}
