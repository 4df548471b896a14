/*
 * Sums the real time between Begin and End per named block, in a map that lets a name met again
 * add to its earlier total.
 */
#include "physics/dynamics/GVProfiler.h"

#include "engine/core/Time.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVProfiler);

void GVProfiler::Block::Begin() {
    // A second Begin before End restarts the clock, dropping the time since the first.
    startTime = engine::Time::realtimeSinceStartup();
    begun_ = true;
}

void GVProfiler::Block::End() {
    totalTime += engine::Time::realtimeSinceStartup() - startTime;
    iterations += 1;
    begun_ = false;
}

void GVProfiler::Begin(const std::string& name) {
    auto it = blocks.find(name);
    if (it == blocks.end()) it = blocks.emplace(name, Block(name)).first;
    it->second.Begin();
}

void GVProfiler::End(const std::string& name) {
    auto it = blocks.find(name);
    if (it != blocks.end()) it->second.End();
}

const GVProfiler::Block* GVProfiler::Find(const std::string& name) const {
    auto it = blocks.find(name);
    return it == blocks.end() ? nullptr : &it->second;
}

}  // namespace GV
