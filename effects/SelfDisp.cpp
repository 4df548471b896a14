#include "effects/SelfDisp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SelfDisp);

void SelfDisp::Awake() { lesstimet = lesstime; }

void SelfDisp::OnEnable() { lesstimet = lesstime; }

void SelfDisp::Update() {
    lesstimet -= Time::deltaTime();
    if (lesstimet < 0.0f) gameObject()->SetActive(false);
}
