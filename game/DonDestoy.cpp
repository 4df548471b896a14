/*
 * Keeps its scene object alive across scene loads; destoysel, callable by name, loads the first
 * scene and destroys nothing itself.
 */
#include "game/DonDestoy.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DonDestoy);

void DonDestoy::DeclareMethods(MethodTable<DonDestoy>& methods) { methods.Add("destoysel", &DonDestoy::destoysel); }

void DonDestoy::OnCreate() { Object::KeepAcrossScenes(sceneObject()); }

void DonDestoy::destoysel() { SceneManager::LoadScene(FirstScene); }
