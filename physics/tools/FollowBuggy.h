#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

namespace GV {

/// Keeps its camera looking at the buggy.
class FollowBuggy : public engine::MonoBehaviour {
    ENGINE_COMPONENT(FollowBuggy, engine::MonoBehaviour)
public:
    FollowBuggy() = default;
    FollowBuggy(const FollowBuggy&) = default;

    engine::Handle<engine::Transform> buggy;

protected:
    void Update() override;
};

}  // namespace GV
