/*
 * Translates between layer names and indexes through one shared table of 32 strings, filled with
 * the defaults on first use. An empty string marks an unnamed slot, which name lookups skip.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32> defaults() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = defaults();
    return n;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // When two layers share a name, the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (!names()[i].empty() && names()[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? names()[layer] : std::string(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    // Unknown names add no bit: "Water", "UI" and an unlisted name give 16 | 32 = 48.
    for (auto n : layerNames)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}

void LayerMask::ResetNames() { names() = defaults(); }

}  // namespace engine
