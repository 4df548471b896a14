/*
 * Passes spawning and counting on to PoolManager for the template in myRef, so a derived example
 * mainly has to override CreateObj.
 */
#include "game/PoolExample.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUILayout.h"
#include "game/PoolManager.h"

using namespace engine;

SceneObject* PoolExample::SpawnHere(SceneObject* obj, int amount, bool allowGrowth) {
    // A limit of -1 means that no growth limit is recorded, since PoolManager sets one only for 0
    // or more.
    return PoolManager::Spawn(obj, transform()->position(), Random::rotation(), amount, allowGrowth, -1);
}

// The timed call finds its target by name, so the text must match the entry in DeclareMethods.
void PoolExample::StartSpawning() { CallRepeating("CreateObj", 0.0f, 0.8f); }

void PoolExample::ShowCounters(std::string_view instruction, bool withPoolCount) const {
    GUI::color = Color::black;
    if (!instruction.empty()) GUILayout::Label(instruction);
    if (withPoolCount) GUILayout::Label("Pool count : " + std::to_string(PoolManager::GetPoolCount()));
    // This count and the next read -1 while myRef has no pool.
    GUILayout::Label("Objects in pool : " + std::to_string(PoolManager::GetObjectCountInPool(myRef)));
    GUILayout::Label("Active objects in pool : " + std::to_string(PoolManager::GetActiveObjectCountInPool(myRef)));
}

bool PoolExample::KeyPressed() { return Input::GetKeyDown(KeyCode::Space); }
