/*
 * Each chick() call flips `cb`, which picks the next target: `hight`, or the local y stored at
 * creation.
 */
#include "game/ChickMoveUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Tweens.h"

ENGINE_REGISTER_COMPONENT(ChickMoveUI);

void ChickMoveUI::OnCreate() {
    engine::Tweens::Init(true, true);
    if (mytrans) my = mytrans->localPosition();
}

void ChickMoveUI::chick() {
    if (!mytrans) return;
    engine::Tweens::LocalMoveY(mytrans.get(), cb ? hight : my.y, 0.5f);
    cb = !cb;
}
