#pragma once
#include "engine/core/Behaviour.h"

/// Two operations for UI buttons: quit the app, or go back to the home scene.
class QuitGame : public engine::Behaviour {
    ENGINE_COMPONENT(QuitGame, engine::Behaviour)
public:
    QuitGame() = default;
    QuitGame(const QuitGame&) = default;

    static void DeclareMethods(engine::MethodTable<QuitGame>& methods);

    static constexpr int HomeScene = 1;

    /// Quits the application.
    void quick();
    /// Starts loading the home scene (build index 1) in the background; it replaces the current scenes.
    void ToHome();
};
