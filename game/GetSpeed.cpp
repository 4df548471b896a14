/*
 * Samples the body's velocity each frame and logs it from a stack buffer; with no body, speed
 * keeps its last value and nothing is logged.
 */
#include "game/GetSpeed.h"

#include <charconv>

#include "engine/core/Log.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GetSpeed);

void GetSpeed::OnFirstFrame() { myTrans = transform(); }

void GetSpeed::OnFrame() {
    if (!RD) return;
    speed = RD->velocity().sqrMagnitude();
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, speed).ptr;  // shortest form that reads back exactly
    Log::Info(std::string_view(text, static_cast<size_t>(end - text)));
}
