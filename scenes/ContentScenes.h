#pragma once
#include <string>
#include <vector>

#include "scenes/PlayScenes.h"

namespace scenes {

/// Build index of the content scene, "ContentScene": the first scene of the game.
inline constexpr int kContentSceneIndex = 0;

struct ContentSceneSettings {
    /// The scene's bundles, in download order; each carries a template of its own name.
    std::vector<std::string> bundles = {"lobby", "prizes"};
    /// The bundle version used until the version list gives one.
    int smallVersion = 1;
    /// Loaded once every bundle is placed.
    int nextScene = kPlaySceneIndex;
};

/// Registers the content scene and the templates its bundles name ("ContentLobby", "ContentPrizes").
///
/// The scene reads the version list at ContentServer::root + "versions.csv" (the address taken when the scene is
/// built), downloads the common bundle and its bundles behind the progress panel "Canvas/Progress" (slider
/// "Canvas/Progress/Slider", text "Canvas/Progress/Text") with news in "Canvas/News", places each bundle's
/// template under "Content", and then loads `nextScene` through the loading screen "Loading".
void RegisterContentScenes(ContentSceneSettings settings = {});

}  // namespace scenes
