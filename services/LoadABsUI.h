#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Slider.h"
#include "services/ContentServer.h"

/// Downloads one bundle from the web site (version 0) and places each of the templates it names under its own
/// object, with a progress slider.
class LoadABsUI : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LoadABsUI, engine::MonoBehaviour)
public:
    LoadABsUI() = default;
    LoadABsUI(const LoadABsUI&) = default;

    std::string BundleName;
    std::vector<std::string> assetsname;
    std::string houzui = ContentServer::kBundleSuffix;
    bool IsUpdateVersion = false;
    engine::Handle<engine::Slider> SS;
    engine::Handle<engine::GameObject> GG;

    void Start() override;

private:
    engine::Coroutine loadScene();
    void ShowSlider(bool shown);
};
