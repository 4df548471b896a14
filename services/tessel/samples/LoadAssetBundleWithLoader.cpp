/*
 * Adds a loader to its own object, polls it until loading ends, and instantiates the result if it
 * is a template.
 */
#include "services/tessel/samples/LoadAssetBundleWithLoader.h"

#include "engine/core/SceneObject.h"
#include "services/tessel/AssetBundleLoader.h"

ENGINE_REGISTER_COMPONENT(tessel::LoadAssetBundleWithLoader);

namespace tessel {

void LoadAssetBundleWithLoader::OnFirstFrame() { StartRoutine(Load()); }

engine::Routine LoadAssetBundleWithLoader::Load() {
    engine::Handle<AssetBundleLoader> loader = sceneObject()->AddComponent<AssetBundleLoader>();
    loader->SetStreamingAssetsPath(AssetBundlePath);
    loader->AssetName("ggg");
    loader->Load();
    while (loader && loader->IsLoading()) co_await engine::NextFrame{};
    if (!loader) co_return;
    engine::BundleAssetPtr asset = loader->Asset();
    // The asset pointer is copied out first because the loader is destroyed here, returning its
    // user count; unloading the bundle keeps assets already taken.
    engine::Object::DestroyImmediate(loader.get());
    if (asset && asset->isTemplate()) asset->Instantiate();
}

}  // namespace tessel
