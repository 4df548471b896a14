/*
 * Converts between a list of names and the line-based text of the list asset.
 */
#include "services/tessel/BundleAssetList.h"

#include <sstream>

namespace tessel {

std::optional<BundleAssetList> BundleAssetList::FromAsset(const engine::BundleAsset* asset) {
    // The type is checked first, so ordinary text assets are not read as lists.
    if (!asset || asset->type() != kType) return std::nullopt;
    BundleAssetList list;
    std::istringstream in(asset->text());
    std::string line;
    // Empty lines are skipped, so "a\n\nb\n" gives two entries.
    while (std::getline(in, line))
        if (!line.empty()) list.Assets.emplace_back(line);
    return list;
}

std::string BundleAssetList::ToText(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += n + "\n";
    return out;
}

}  // namespace tessel
