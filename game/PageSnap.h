#pragma once
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Toggle.h"

/// The page nearest to `position`; on a tie the lower page wins.
inline int NearestPage(const std::array<float, 4>& pages, float position) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (std::abs(pages[i] - position) < std::abs(pages[best] - position)) best = i;
    return best;
}

/// Switches the indicator of `page` on; a page without an indicator is left alone.
inline void ShowPage(const std::vector<engine::Handle<engine::Toggle>>& toggles, int page) {
    if (page < static_cast<int>(toggles.size()) && toggles[static_cast<size_t>(page)])
        toggles[static_cast<size_t>(page)]->setIsOn(true);
}
