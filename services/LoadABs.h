#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ContentServer.h"

/// The content scene's bundle loader: downloads through the versioned bundle cache the common bundle once per
/// run and then each listed bundle, with a progress slider and text and, while bundle i downloads, the message
/// of news item i; places each bundle's template of the same name under its own object and raises
/// `AfterLoadEvent` when every one is placed. A failed download is logged and ends the chain.
class LoadABs : public engine::Behaviour {
    ENGINE_COMPONENT(LoadABs, engine::Behaviour)
public:
    LoadABs() = default;
    LoadABs(const LoadABs&) = default;
    static void DeclareMethods(engine::MethodTable<LoadABs>& t);

    std::vector<std::string> assetsname;
    std::string houzui = ContentServer::kBundleSuffix;
    int SmallVersion = 0;
    engine::Handle<engine::Text> CleanWarring;
    engine::Handle<engine::Text> WaitInfo;  ///< may be null
    /// Its parent object is the progress panel.
    engine::Handle<engine::Slider> SS;
    engine::Event<> AfterLoadEvent;
    engine::RoutineHandle CorLoadScene;
    engine::Handle<engine::SceneObject> GG;
    /// The common bundle is still to be loaded in this run.
    static inline bool loadallshader = true;

    bool IsUpdateVersion() const { return IsUpdateVersion_; }
    void IsUpdateVersion(bool on) { IsUpdateVersion_ = on; }

    void OnCreate() override;
    void OnDestroy() override;
    /// Flushes the bundle cache when asked to, then starts the download routine.
    void LoadAB();
    /// Asks for the first news page and shows item `number`'s message when it comes.
    void InfoShow(int number);

    /// The slider's value while bundle `i` of `count` is at `download` (0..1).
    static float Progress(int i, int count, float download);
    /// The progress text for slider value `p`.
    static std::string ProgressText(float p);
    static std::string BundleUrl(const std::string& name, const std::string& suffix);
    /// The common bundle and its assets, kept for the rest of the run once loaded.
    static const std::vector<engine::BundleAssetPtr>& commonAssets();
    static void ForgetCommonBundleForTests();

private:
    engine::Routine loadScene();
    engine::Routine LoadCommon(bool& ok);
    void ShowPanel(bool shown);

    std::string SB;  ///< the progress text, cleared and refilled in place
    bool IsUpdateVersion_ = false;
};
