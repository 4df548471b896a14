/*
 * Assembles the scene that fetches the game's content, and registers it with the templates that
 * the default bundles place. The builder creates four inactive roots, wires their components to
 * one another and only then wakes them. At run time control passes along that wiring: CsvCheck
 * holds the list's address and the loader, LoadABs reports through the slider and the two texts,
 * and its AfterLoadEvent calls LoadScenespress, which holds the index of the next scene.
 */
#include "scenes/ContentScenes.h"

#include <memory>

#include "effects/LaserBRotate_C.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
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

void BuildPrizes(SceneObject& root) { Label("Title", root.transform(), "Today's prizes"); }

// A new material per call, so recolouring one object leaves the others alone.
std::shared_ptr<Material> Colored(const char* name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->setColor(color);
    return m;
}

/// What the player looks at while the content comes: three prizes turning on the felt under the light, the
/// game's name over them.
void BuildBackdrop(Transform* root, Transform* canvas) {
    SceneObject* eye = SceneObject::Create("Camera", root);
    // Pitched down 12 degrees from 5 units back, the view axis passes about 0.14 above the origin
    // (1.2 - 5 * tan 12), close to the prizes' centres.
    eye->transform()->SetPositionAndRotation(Vector3(0, 1.2f, -5), Quaternion::Euler(12, 0, 0));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.06f, 0.18f, 1);
    camera->fieldOfView = 40.0f;
    SceneObject* sun = SceneObject::Create("Light", root);
    sun->transform()->setRotation(Quaternion::Euler(45, -30, 0));
    sun->AddComponent<Light>()->lightType = LightType::Directional;
    SceneObject* felt = SceneObject::Create("Felt", root);
    // The slab is 0.1 thick, so its top lies at -0.5; the box, reaching down to -0.35, turns clear
    // of it.
    felt->transform()->setPosition(Vector3(0, -0.55f, 0));
    felt->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(6, 0.1f, 3)));
    felt->AddComponent<MeshRenderer>()->setSharedMaterial(Colored("Felt", Color(0.25f, 0.12f, 0.45f, 1)));
    struct Prize {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Color color;
        float x;
    };
    for (const Prize& p : {Prize{"Bear", PrimitiveMeshes::Sphere(0.45f, 12), Color(0.75f, 0.45f, 0.95f, 1), -1.5f},
                           Prize{"Box", PrimitiveMeshes::Cube(Vector3(0.7f, 0.7f, 0.7f)), Color(0.95f, 0.8f, 0.2f, 1), 0},
                           Prize{"Ball", PrimitiveMeshes::Sphere(0.4f, 12), Color(0.4f, 0.7f, 1.0f, 1), 1.5f}}) {
        SceneObject* go = SceneObject::Create(p.name, root);
        go->transform()->setPosition(Vector3(p.x, 0, 0));
        go->AddComponent<MeshFilter>()->setSharedMesh(p.mesh);
        go->AddComponent<MeshRenderer>()->setSharedMaterial(Colored(p.name, p.color));
        go->AddComponent<LaserBRotate_C>()->speedy = 40.0f;
    }
    // The title hangs on the canvas, not on the backdrop's root, so it appears when the canvas is
    // switched on.
    Text* title = Label("Name", canvas, "Prize Parade");
    title->transform()->setLocalPosition(Vector3(0, 420, 0));
    title->fontSize = 72;
    title->bold = true;
    title->color = Color(1.0f, 0.85f, 0.3f, 1);
}

void BuildContentScene(const ContentSceneSettings& settings) {
    // Built inactive and switched on at the end, as a loaded scene wakes with its references set.
    SceneObject* canvas = CanvasRoot("Canvas");
    SceneObject* content = SceneObject::Create("Content");
    SceneObject* loading = SceneObject::Create("Loading");
    SceneObject* backdrop = SceneObject::Create("Backdrop");
    // This has to come before the first AddComponent on these roots; otherwise a component could
    // wake while its fields are still unset.
    for (SceneObject* root : {canvas, content, loading, backdrop}) root->SetActive(false);
    BuildBackdrop(backdrop->transform(), canvas->transform());

    // Under the turning prizes.
    SceneObject* panel = SceneObject::Create("Progress", canvas->transform());
    // Child positions are relative to the panel: the slider sits at its origin, -330 on the
    // canvas, the progress text at -380, and the news, a child of the canvas itself, below both at
    // -480.
    panel->transform()->setLocalPosition(Vector3(0, -330, 0));
    auto* slider = SceneObject::Create("Slider", panel->transform())->AddComponent<Slider>();
    Text* progress = Label("Text", panel->transform(), "");
    progress->transform()->setLocalPosition(Vector3(0, -50, 0));
    Text* news = Label("News", canvas->transform(), "");
    news->transform()->setLocalPosition(Vector3(0, -480, 0));

    // The component sits on its own root, so the loader knows it only through the event subscribed
    // below.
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
    // The two parts are joined as they are, with no separator added, so the root must bring its
    // own. A root changed after this point does not reach a scene already built.
    check->url = ContentServer::root + ContentFolder::kVersionList;
    check->LAB = loader;

    // Content goes last: its loader and version check wake when the texts, the slider and the
    // loading screen they lead to are already active.
    for (SceneObject* root : {backdrop, canvas, loading, content}) root->SetActive(true);
}

}  // namespace

void RegisterContentScenes(ContentSceneSettings settings) {
    // Just these two templates are registered, whatever `settings.bundles` holds; a bundle with
    // another name needs its template registered elsewhere.
    Templates::Register("ContentLobby", BuildLobby);
    Templates::Register("ContentPrizes", BuildPrizes);
    // The settings are captured by value because the builder runs when the scene is loaded, after
    // this parameter is gone.
    SceneManager::Register(kContentSceneIndex, "ContentScene", [settings] { BuildContentScene(settings); });
}

}  // namespace scenes
