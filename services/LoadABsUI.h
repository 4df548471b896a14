#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "services/ContentServer.h"

/// Downloads one bundle from the web site (version 0) and places each of the templates it names under its own
/// object, with a progress slider.
class LoadABsUI : public engine::Behaviour {
    ENGINE_COMPONENT(LoadABsUI, engine::Behaviour)
public:
    LoadABsUI() = default;
    LoadABsUI(const LoadABsUI&) = default;

    std::string BundleName;
    std::vector<std::string> assetsname;
    std::string houzui = ContentServer::kBundleSuffix;
    bool IsUpdateVersion = false;
    engine::Handle<engine::Slider> SS;
    engine::Handle<engine::SceneObject> GG;

    void OnFirstFrame() override;

private:
    engine::Routine loadScene();
    void ShowSlider(bool shown);
};
