#pragma once
#include <string>

#include "engine/assets/BundleAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "services/ContentServer.h"

/// Flushes the bundle cache, then downloads a font bundle and a poster bundle from the web site (version 0) and
/// places the poster's template under its own object, keeping the font.
class LoadSenes : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LoadSenes, engine::MonoBehaviour)
public:
    LoadSenes() = default;
    LoadSenes(const LoadSenes&) = default;

    std::string basename = "notosans";
    std::string assetsname = "post1a";
    std::string houzui = ContentServer::kBundleSuffix;
    engine::Handle<engine::GameObject> GG;
    /// The loaded font, held for the life of the component.
    engine::BundleAssetPtr FF;

    void Start() override;

private:
    engine::Coroutine loadScene();
};
