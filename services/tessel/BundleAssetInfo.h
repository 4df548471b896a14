#pragma once
#include <string>

namespace tessel {

/// One entry of a bundle's file list.
struct BundleAssetInfo {
    BundleAssetInfo() = default;
    explicit BundleAssetInfo(std::string name) : Name(std::move(name)) {}
    std::string Name;
};

}  // namespace tessel
