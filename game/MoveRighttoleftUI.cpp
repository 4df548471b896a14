/*
 * Lowers the local x by 40 units times the frame time and writes the whole position back, so y
 * keeps its starting value and z stays 0.
 */
#include "game/MoveRighttoleftUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(MoveRighttoleftUI);

void MoveRighttoleftUI::OnCreate() {
    mytrans = transform();
    my = mytrans->localPosition();
    fff = {my.x, my.y, 0.0f};
}

void MoveRighttoleftUI::OnFrame() {
    fff.x -= 40.0f * engine::Time::deltaTime();
    if (fff.x < to) fff.x = from;
    mytrans->setLocalPosition(fff);
}
