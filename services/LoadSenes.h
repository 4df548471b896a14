#pragma once
#include <string>

#include "engine/assets/BundleAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "services/ContentServer.h"

/// Flushes the bundle cache, then downloads a font bundle and a poster bundle from the web site (version 0) and
/// places the poster's template under its own object, keeping the font.
class LoadSenes : public engine::Behaviour {
    ENGINE_COMPONENT(LoadSenes, engine::Behaviour)
public:
    LoadSenes() = default;
    LoadSenes(const LoadSenes&) = default;

    std::string basename = "notosans";
    std::string assetsname = "post1a";
    std::string houzui = ContentServer::kBundleSuffix;
    engine::Handle<engine::SceneObject> GG;
    /// The loaded font, held for the life of the component.
    engine::BundleAssetPtr FF;

    void OnFirstFrame() override;

private:
    engine::Routine loadScene();
};
