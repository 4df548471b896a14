#pragma once
// A bare crane for the claw engine's tests: head, hook point, gantry, limiters, drop button and sounds, with no
// physics. The head's own x and z axes point along world -x and -z, as the cabinet needs.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/KwoClawEngine.h"

struct ClawRig {
    engine::SceneObject* head = nullptr;
    KwoClawEngine* claw = nullptr;
    engine::Button* drop = nullptr;
    engine::AudioSource* motorSound = nullptr;
    engine::AudioSource* dropSound = nullptr;
    engine::Transform* roller = nullptr;

    /// Limiters: left x 2, right x -2.5, front z -2, back z 2; hook 1 below the head at (0, 5, 0); hightMax 3.5,
    /// hightMin 1; speeds 1.
    ClawRig() {
        using namespace engine;
        auto limiter = [](const char* name, Vector3 p) {
            SceneObject* go = SceneObject::Create(name);
            go->transform()->setPosition(p);
            return go->transform();
        };
        auto sound = [](const char* name) {
            SceneObject* go = SceneObject::Create(name);
            go->SetActive(false);
            auto* s = go->AddComponent<AudioSource>();
            s->playOnCreate = false;
            s->clip = std::make_shared<AudioClip>(AudioClip{name, 0.5f});
            go->SetActive(true);
            return s;
        };
        drop = SceneObject::Create("Drop")->AddComponent<Button>();
        motorSound = sound("motor");
        dropSound = sound("drop");
        SceneObject* motor = SceneObject::Create("Motor");
        motor->transform()->setPosition(Vector3(0, 6, 0));
        SceneObject* tubes = SceneObject::Create("Tubos");
        tubes->transform()->setPosition(Vector3(0, 6.5f, 0));
        roller = SceneObject::Create("Roller")->transform();

        head = SceneObject::Create("Head");
        head->SetActive(false);
        head->transform()->SetPositionAndRotation(Vector3(0, 5, 0), Quaternion::Euler(0, 180, 0));
        SceneObject* hook = SceneObject::Create("Hook", head->transform());
        hook->transform()->setLocalPosition(Vector3(0, -1, 0));
        claw = head->AddComponent<KwoClawEngine>();
        claw->LimiterLeft = limiter("Left", Vector3(2, 5, 0));
        claw->LimiterRight = limiter("Right", Vector3(-2.5f, 5, 0));
        claw->LimiterFront = limiter("Front", Vector3(0, 5, -2));
        claw->LimiterBack = limiter("Back", Vector3(0, 5, 2));
        claw->roll = {roller};
        claw->Butt = drop;
        claw->hightHook = hook->transform();
        claw->hightMax = 3.5f;
        claw->hightMin = 1.0f;
        claw->speed = 1.0f;
        claw->speed_Claw = 1.0f;
        claw->Motor = motor;
        claw->Tubos = tubes;
        claw->correctorSeparacionTubos = 0.25f;
        claw->ASource = motorSound;
        claw->ASource2 = dropSound;
        head->SetActive(true);
    }
    engine::Vector3 position() const { return head->transform()->position(); }
    float hook() const { return claw->hightHook->position().y; }
};
