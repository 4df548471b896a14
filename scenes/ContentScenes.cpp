#include "scenes/ContentScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/SceneElements.h"
#include "services/ContentFolder.h"
#include "services/ContentServer.h"
#include "services/CsvCheck.h"
#include "services/LoadABs.h"
#include "services/LoadScenespress.h"

using namespace engine;

namespace scenes {
namespace {

Text* Label(const char* name, Transform* parent, std::string text) {
    auto* label = SceneObject::Create(name, parent)->AddComponent<Text>();
    label->text = std::move(text);
    label->color = Color::white;
    label->fontSize = 32;
    return label;
}

void BuildLobby(SceneObject& root) { Label("Title", root.transform(), "Prize Parade"); }

void BuildContentScene(const ContentSceneSettings& settings) {
    // Built inactive and switched on at the end, as a loaded scene wakes with its references set.
    SceneObject* canvas = CanvasRoot("Canvas");
    SceneObject* content = SceneObject::Create("Content");
    SceneObject* loading = SceneObject::Create("Loading");
    for (SceneObject* root : {canvas, content, loading}) root->SetActive(false);

    SceneObject* panel = SceneObject::Create("Progress", canvas->transform());
    auto* slider = SceneObject::Create("Slider", panel->transform())->AddComponent<Slider>();
    Text* progress = Label("Text", panel->transform(), "");
    progress->transform()->setLocalPosition(Vector3(0, -50, 0));
    Text* news = Label("News", canvas->transform(), "");
    news->transform()->setLocalPosition(Vector3(0, -150, 0));

    auto* next = loading->AddComponent<LoadScenespress>();
    next->levelint = settings.nextScene;

    auto* loader = content->AddComponent<LoadABs>();
    loader->assetsname = settings.bundles;
    loader->SmallVersion = settings.smallVersion;
    loader->SS = slider;
    loader->CleanWarring = progress;
    loader->WaitInfo = news;
    loader->AfterLoadEvent.Add(next, &LoadScenespress::press);

    auto* check = content->AddComponent<CsvCheck>();
    check->url = ContentServer::root + ContentFolder::kVersionList;
    check->LAB = loader;

    for (SceneObject* root : {canvas, loading, content}) root->SetActive(true);
}

}  // namespace

void RegisterContentScenes(ContentSceneSettings settings) {
    Templates::Register("ContentLobby", BuildLobby);
    SceneManager::Register(kContentSceneIndex, "ContentScene", [settings] { BuildContentScene(settings); });
}

}  // namespace scenes
