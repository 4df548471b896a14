#pragma once
// Small scenes for the built-in physics tests: boxes, spheres and a component that logs what it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeTest.h"

namespace physics_test {

using namespace engine;

inline SceneObject* StaticBox(const std::string& name, Vector3 position, Vector3 size) {
    SceneObject* go = SceneObject::Create(name);
    go->transform()->setPosition(position);
    go->AddComponent<BoxCollider>()->setSize(size);
    return go;
}

inline SceneObject* DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one) {
    SceneObject* go = StaticBox(name, position, size);
    go->AddComponent<Rigidbody>();
    return go;
}

inline SceneObject* DynamicSphere(const std::string& name, Vector3 position, float radius = 0.5f) {
    SceneObject* go = SceneObject::Create(name);
    go->transform()->setPosition(position);
    go->AddComponent<SphereCollider>()->setRadius(radius);
    go->AddComponent<Rigidbody>();
    return go;
}

/// One callback as received.
struct Event {
    std::string what;   ///< "TriggerEnter", "CollisionStay", ...
    std::string self;   ///< the receiving object
    std::string other;  ///< the other collider's object (triggers) or the collision's object
    int step;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

/// The fixed steps run so far, counted by a step hook of the test.
inline int& StepCount() {
    static int n = 0;
    return n;
}

/// Logs every trigger and collision callback its object receives; `onEvent` may act on them.
class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog, Behaviour)
public:
    std::vector<Event> events;
    std::function<void(const Event&, const Collision*)> onEvent;

    void OnFixedStep() override { ++fixedUpdates; }
    int fixedUpdates = 0;

    void OnTriggerEnter(Collider* other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Trigger("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Contact("CollisionExit", c); }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events) n += e.what == what;
        return n;
    }
    int Count(const std::string& what, const std::string& other) const {
        int n = 0;
        for (auto& e : events) n += e.what == what && e.other == other;
        return n;
    }

private:
    void Trigger(const char* what, Collider* other) {
        events.push_back({what, name(), other->sceneObject()->name(), StepCount(), {}, {}});
        if (onEvent) onEvent(events.back(), nullptr);
    }
    void Contact(const char* what, const Collision& c) {
        events.push_back({what, name(), c.sceneObject()->name(), StepCount(), c.contacts(), c.relativeVelocity()});
        if (onEvent) onEvent(events.back(), &c);
    }
};

/// A fresh runtime whose fixed steps are counted (ContactLog stamps events with the count).
class PhysicsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        StepCount() = 0;
        SceneObject::Create("StepCounter")->AddComponent<StepCounter>();
    }
    /// Runs `n` fixed steps (one per frame of the fixed step's length).
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(Time::fixedDeltaTime());
    }

private:
    class StepCounter : public Behaviour {
        ENGINE_COMPONENT(StepCounter, Behaviour)
    public:
        void OnFixedStep() override { ++StepCount(); }
    };
};

}  // namespace physics_test
