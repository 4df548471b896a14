#include "game/DestoryThis.h"

#include "engine/core/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DestoryThis);

void DestoryThis::DeclareMethods(MethodTable<DestoryThis>& methods) {
    methods.Add("destorynow", &DestoryThis::destorynow);
}

// Assets are released as soon as nothing refers to them, so there is nothing left to unload or collect here.
void DestoryThis::OnCreate() {
    if (IM) IM->setEnabled(true);
}

void DestoryThis::destorynow() { Object::DestroyImmediate(sceneObject()); }
