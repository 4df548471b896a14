/*
 * Puts the highlight material on once, then counts the timer down by 3 per second, so 1.5 lasts
 * half a second.
 */
#include "game/TheNimkinSet.h"

#include "engine/core/Time.h"

using namespace engine;

void TheNimkinSet::OnFrame() {
    if (!RR || !souce || !change || !(reducetime > 0.0f)) return;
    if (setkey) {
        RR->setSharedMaterial(change);
        setkey = false;
    }
    reducetime -= 3.0f * Time::deltaTime();
    change->SetFloat("_AniChange", reducetime);
}

void TheNimkinSet::PutSourceBack() {
    if (RR && souce) RR->setSharedMaterial(souce);
    // With change released, OnFrame does nothing until a new highlight material is given.
    change.reset();
}

void TheNimkinSet::OnDisable() {
    PutSourceBack();
    setkey = true;
}

void TheNimkinSet::OnDestroy() { PutSourceBack(); }
