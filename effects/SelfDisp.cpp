/*
 * Counts the frame times down and deactivates the object once the rest drops below zero; each
 * enable refills the countdown.
 */
#include "effects/SelfDisp.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SelfDisp);

void SelfDisp::OnCreate() { lesstimet = lesstime; }

void SelfDisp::OnEnable() { lesstimet = lesstime; }

void SelfDisp::OnFrame() {
    lesstimet -= Time::deltaTime();
    if (lesstimet < 0.0f) sceneObject()->SetActive(false);
}
