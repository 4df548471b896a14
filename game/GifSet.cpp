/*
 * Prepares a prize once, then follows it in and out of the pool. OnCreate caches the body, level
 * and property block, and OnFirstFrame picks the display strategy and runs it. OnSpawn and
 * OnDespawn must stay paired, since they move the shared RandSpawn::NimkinNum up and down.
 */
#include "game/GifSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/AniGif.h"
#include "game/RandSpawn.h"
#include "game/StaticGif.h"

using namespace engine;

void GifSet::OnCreate() {
    sceneObject()->setTag("bear");
    sceneObject()->setLayer(8);
    mytran = transform();
    cachedRigidBody = GetComponent<Rigidbody>();
    Props = MaterialOverrides();
    int level = static_cast<int>(giflevel);
    // Levels 1 to 8 become indexes 0 to 7, so three gives 2; a value outside that range falls back
    // to 0.
    getlevelpros = level >= 1 && level <= 8 ? level - 1 : 0;
}

void GifSet::OnFirstFrame() {
    RR = GetComponent<Renderer>();
    if (!RR) RR = GetComponentInChildren<Renderer>();
    switch (gifType) {
        case GifType::Static:
            Setgif = std::make_shared<StaticGif>();
            break;
        case GifType::Ani:
            Setgif = std::make_shared<AniGif>();
            Log::Info("AniGif state");
            break;
        case GifType::Crack:
            Setgif = nullptr;
            Log::Info("Entered flee or hide state");
            break;
        default:
            Setgif = std::make_shared<StaticGif>();
            Log::Info("Static state");
            break;
    }
    if (Setgif) Setgif->GifAction();
}

void GifSet::OnFrame() {
    // The frame that carries the value below zero still writes it, so the last override is
    // slightly negative; after that, writing stops.
    if (!(reducetimepros >= 0.0f)) return;
    reducetimepros -= 3.0f * Time::deltaTime();
    Props.SetFloat("_AniChange", reducetimepros);
    if (RR) RR->SetPropertyBlock(Props);
}

void GifSet::OnSpawn() {
    if (cachedRigidBody) cachedRigidBody->setIsKinematic(false);
    // A pooled prize comes back for another landing: it may score again.
    Dirtypros = false;
    ++RandSpawn::NimkinNum;
}

void GifSet::OnDespawn() {
    if (cachedRigidBody) cachedRigidBody->setIsKinematic(true);
    --RandSpawn::NimkinNum;
}
