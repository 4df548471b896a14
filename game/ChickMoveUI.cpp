#include "game/ChickMoveUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tweens.h"

ENGINE_REGISTER_COMPONENT(ChickMoveUI);

void ChickMoveUI::Awake() {
    engine::Tweens::Init(true, true);
    if (mytrans) my = mytrans->localPosition();
}

void ChickMoveUI::chick() {
    if (!mytrans) return;
    engine::Tweens::LocalMoveY(mytrans.get(), cb ? hight : my.y, 0.5f);
    cb = !cb;
}
