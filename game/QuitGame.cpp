/*
 * Registers quitting and the background load of scene 1 as methods callable by name; neither keeps
 * any state between calls.
 */
#include "game/QuitGame.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(QuitGame);

void QuitGame::DeclareMethods(MethodTable<QuitGame>& methods) {
    methods.Add("quick", &QuitGame::quick);
    methods.Add("ToHome", &QuitGame::ToHome);
}

void QuitGame::quick() { Application::Quit(); }

void QuitGame::ToHome() { SceneManager::LoadSceneAsync(HomeScene); }
