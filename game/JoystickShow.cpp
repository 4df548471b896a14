/*
 * Makes a model follow the "Move" joystick: the axes shift Top, MyTran turns along the line
 * towards it, and MoveBottom is then placed at Bottom.
 */
#include "game/JoystickShow.h"

#include "engine/input/Input.h"

using namespace engine;

void JoystickShow::OnFirstFrame() {
    MyTran = transform();
    if (BT) BT->onClick.Add(this, &JoystickShow::pressbt);
}

void JoystickShow::pressbt() {
    if (Am) Am->SetTrigger("kickbt");
}

void JoystickShow::OnFrame() {
    Vector2 axes = Input::GetJoystick("Move");
    // A full push of 1 gives -5; without Top, the rotation below reuses the last relativePos.
    GX = axes.x * -5.0f;
    GY = axes.y * -5.0f;
    if (Top) {
        Top->setLocalPosition(Vector3(GX, 0, GY));
        relativePos = Top->position() - MyTran->position();
    }
    MyTran->setRotation(Quaternion::LookRotation(relativePos, Vector3::forward) *
                        Quaternion::AngleAxis(-90.0f, Vector3(-1, 0, 0)));
    if (MoveBottom && Bottom) MoveBottom->setPosition(Bottom->position());
}
