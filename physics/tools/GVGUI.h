#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "physics/dynamics/Singleton.h"

namespace GV {

/// An on-screen overlay of coloured text lines, each shown for a while of real time. One per scene, reached
/// through Instance().
class GVGUI : public Singleton<GVGUI> {
    ENGINE_COMPONENT(GVGUI, Singleton<GVGUI>)
public:
    struct BlockOfText {
        std::string text;
        engine::Color color;
        bool operator==(const BlockOfText& other) const = default;
    };

    GVGUI() = default;
    GVGUI(const GVGUI&) = default;

    /// Shows `text` in `color` for `duration` seconds of real time, in the first list. Duration 0: this frame's
    /// GUI passes only.
    void AddTextU(std::string_view text, const engine::Color& color, float duration);
    /// The same in the second list, drawn after the first.
    void AddTextE(std::string_view text, const engine::Color& color, float duration);

    const std::vector<BlockOfText>& updates() const { return blockOfTextUpdates; }
    const std::vector<BlockOfText>& events() const { return blockOfTextEvents; }

protected:
    void OnGuiPass() override;

private:
    engine::Routine TimedLine(std::vector<BlockOfText>& list, BlockOfText line, float duration);

    std::vector<BlockOfText> blockOfTextUpdates;
    std::vector<BlockOfText> blockOfTextEvents;
};

}  // namespace GV
