#include "game/DestoryThis.h"

#include "engine/core/LoadedAssets.h"
#include "engine/core/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DestoryThis);

void DestoryThis::DeclareMethods(MethodTable<DestoryThis>& methods) {
    methods.Add("destorynow", &DestoryThis::destorynow);
}

// Memory goes back as each reference goes, so the unload is all there is to a clean-up here.
void DestoryThis::OnCreate() {
    if (IM) IM->setEnabled(true);
    LoadedAssets::UnloadUnreferenced();
}

void DestoryThis::destorynow() { Object::DestroyImmediate(sceneObject()); }
