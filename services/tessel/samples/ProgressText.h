#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "services/tessel/AssetBundleLoader.h"

namespace tessel {

/// Sample: shows a loader's download progress as a percentage in the label on its own object.
class ProgressText : public engine::Behaviour {
    ENGINE_COMPONENT(ProgressText, engine::Behaviour)
public:
    ProgressText() = default;
    ProgressText(const ProgressText&) = default;

    engine::Handle<AssetBundleLoader> loader;
    /// One placeholder for the percentage: "{0}", or "{0:0}" / "{0:F1}" for a fixed number of decimals.
    std::string format = "{0}";
    engine::Handle<engine::Text> text;

    void OnFirstFrame() override;
    void OnFrame() override;

    /// `format` with the value put into its first placeholder.
    static std::string FormatValue(const std::string& format, float value);
};

}  // namespace tessel
