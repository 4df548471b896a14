/*
 * Requests a bundle for the running platform, waits for its container, then logs the contents and
 * places one template. The wait ends when the container is ready or destroyed, and each later step
 * stops the routine if its result is missing.
 */
#include "services/tessel/samples/LoadAssetBundle.h"

#include "engine/core/SceneObject.h"
#include "services/tessel/AssetBundleManager.h"
#include "services/tessel/DebugUtility.h"

ENGINE_REGISTER_COMPONENT(tessel::LoadAssetBundle);

namespace tessel {

using DebugUtility::Debug;

void LoadAssetBundle::OnFirstFrame() { StartRoutine(Load()); }

engine::Routine LoadAssetBundle::Load() {
    // A base of "files/" and the name "main" give "files/Android/main" on Android.
    std::string url = BaseURL + AssetBundleManager::GetPlatformFolder(engine::Application::platform()) + "/" +
                      AssetBundleName;
    engine::Handle<AssetBundleContainer> container = AssetBundleManager::Instance()->LoadBundleAsync(url);
    while (container && !container->IsReady) co_await engine::NextFrame{};
    if (!container) co_return;
    if (container->IsError) {
        Debug::LogError(container->ErrorMsg);
        co_return;
    }
    // The list is optional, so an absent one is treated as empty.
    for (auto& info : container->FileList.value_or(std::vector<BundleAssetInfo>{}))
        Debug::Log(info.Name + " in " + container->sceneObject()->name());
    auto flag = container->AssetBundle->LoadAsset("Flag", engine::BundleAsset::kTemplate);
    Debug::Log(flag ? "Flag" : "Flag: none");
    if (!flag) co_return;
    engine::SceneObject* copy = flag->Instantiate();
    if (!copy) co_return;
    // World position and rotation are copied; the instance does not become a child of this object.
    copy->transform()->setPosition(transform()->position());
    copy->transform()->setRotation(transform()->rotation());
    Debug::Log(copy->name());
}

}  // namespace tessel
