#pragma once
#include <map>
#include <string>

#include "physics/dynamics/Singleton.h"

namespace GV {

/// Accumulates real time per named block. Callers place their Begin/End pairs inside #ifdef GVPROFILING, so
/// ordinary builds pay nothing.
class GVProfiler : public Singleton<GVProfiler> {
    ENGINE_COMPONENT(GVProfiler, Singleton<GVProfiler>)
public:
    struct Block {
        std::string name;
        int iterations = 0;
        /// Real time of the last Begin, seconds since start-up.
        float startTime = 0.0f;
        float totalTime = 0.0f;
        float lastTotalTime = 0.0f;
        int lastIterations = 0;

        Block() = default;
        explicit Block(std::string blockName) : name(std::move(blockName)) {}
        void Begin();
        void End();
        bool begun() const { return begun_; }

    private:
        bool begun_ = false;
    };

    /// Starts timing the block, creating it on first use.
    void Begin(const std::string& name);
    /// Ends timing the block; a name without a block is ignored.
    void End(const std::string& name);
    /// The block of that name, or null.
    const Block* Find(const std::string& name) const;

private:
    std::map<std::string, Block, std::less<>> blocks;
};

}  // namespace GV
