#pragma once
#include "engine/core/Behaviour.h"

/// Logs the pool's messages as they reach the copy it sits on.
class ExampleMessageMessage : public engine::Behaviour {
    ENGINE_COMPONENT(ExampleMessageMessage, engine::Behaviour)
public:
    ExampleMessageMessage() = default;
    ExampleMessageMessage(const ExampleMessageMessage&) = default;

    void OnSpawn();
    void OnDespawn();

    static void DeclareMethods(engine::MethodTable<ExampleMessageMessage>& m) {
        m.Add("OnSpawn", &ExampleMessageMessage::OnSpawn);
        m.Add("OnDespawn", &ExampleMessageMessage::OnDespawn);
    }
};
