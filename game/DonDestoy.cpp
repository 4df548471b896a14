#include "game/DonDestoy.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DonDestoy);

void DonDestoy::DeclareMethods(MethodTable<DonDestoy>& methods) { methods.Add("destoysel", &DonDestoy::destoysel); }

void DonDestoy::Awake() { Object::DontDestroyOnLoad(gameObject()); }

void DonDestoy::destoysel() { SceneManager::LoadScene(FirstScene); }
