/*
 * Writes one log line for each spawn or despawn message.
 */
#include "game/ExampleMessageMessage.h"

#include "engine/core/Log.h"

void ExampleMessageMessage::OnSpawn() { engine::Log::Info("Cube : Spawn"); }

void ExampleMessageMessage::OnDespawn() { engine::Log::Info("Cube : Despawn"); }
