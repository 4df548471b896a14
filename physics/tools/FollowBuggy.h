#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace GV {

/// Keeps its camera looking at the buggy.
class FollowBuggy : public engine::Behaviour {
    ENGINE_COMPONENT(FollowBuggy, engine::Behaviour)
public:
    FollowBuggy() = default;
    FollowBuggy(const FollowBuggy&) = default;

    engine::Handle<engine::Transform> buggy;

protected:
    void OnFrame() override;
};

}  // namespace GV
