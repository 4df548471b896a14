#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

namespace tessel {

/// Sample: puts flag image `FlagID` on the material of the child "Cloth" (its own copy of the material).
class SelectFlag : public engine::Behaviour {
    ENGINE_COMPONENT(SelectFlag, engine::Behaviour)
public:
    SelectFlag() = default;
    SelectFlag(const SelectFlag&) = default;

    std::vector<std::shared_ptr<engine::Texture>> FlagImages;
    int FlagID = 0;

    void OnFirstFrame() override;
};

}  // namespace tessel
