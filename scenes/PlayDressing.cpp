#include "scenes/PlayDressing.h"

#include <memory>
#include <string>
#include <vector>

#include "effects/CoolGaussianBlur.h"
#include "effects/EffectShaders.h"
#include "effects/KwoControlMeshCol.h"
#include "effects/KwoMeshColor.h"
#include "effects/KwoMeshInsColor.h"
#include "effects/KwoStatusEffect.h"
#include "effects/LightDir.h"
#include "effects/OrthProject.h"
#include "effects/PerspProject.h"
#include "effects/ScreenBlurBox.h"
#include "effects/ScreenNormalTex.h"
#include "effects/ScreenTexture.h"
#include "effects/Screenwater_UI.h"
#include "effects/SoildShadowPlane.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameInfo.h"
#include "game/HandRotCam.h"
#include "game/KwoClawEngine.h"
#include "game/KwoQuality.h"
#include "game/PanDragCam.h"
#include "game/ShowFps.h"
#include "game/SoundManager.h"
#include "game/SoundMusicManager.h"
#include "game/UiSoundList.h"
#include "scenes/PlayEffects.h"
#include "scenes/SceneElements.h"
#include "services/GoogleBanner.h"
#include "services/LoadWebTex.h"
#include "services/PurchaseManager.h"
#include "services/VersionCheck.h"

using namespace engine;

namespace scenes {
namespace {

constexpr int kPosterLayer = 9;

// Where the cabinet stands: the prize bed's top and centre, its front and back glass, its inner half-width.
constexpr float kBedTop = -3.0f;
const Vector3 kBedCentre(-0.45f, kBedTop, 0.0f);
constexpr float kFrontGlass = -2.4f;
constexpr float kBackGlass = 2.4f;
constexpr float kCabinetHalfWidth = 2.2f;
/// The shadow texture is small: the shadow camera draws into it every frame.
constexpr int kShadowSize = 256;
constexpr float kShadowDistance = 8.0f;

Slider* SliderAt(const char* name, Transform* panel, Vector3 at, float low, float high, bool whole, float value) {
    auto* slider = Element(name, panel, at)->AddComponent<Slider>();
    slider->minValue = low;
    slider->maxValue = high;
    slider->wholeNumbers = whole;
    slider->SetValueWithoutNotify(value);
    return slider;
}

/// A looping source is music and starts with the scene; the others wait to be played.
AudioSource* Source(SceneObject* go, const char* clip, float length, bool loop) {
    auto* source = go->AddComponent<AudioSource>();
    source->playOnCreate = loop;
    source->loop = loop;
    source->clip = std::make_shared<AudioClip>(AudioClip{clip, length});
    return source;
}

/// A root built inactive, so that every reference is in place before anything wakes.
SceneObject* Root(const char* name) {
    SceneObject* go = SceneObject::Create(name);
    go->SetActive(false);
    return go;
}

struct Settings {
    CanvasGroup* panel;
    Slider* camSpeed;
    Slider* quality;
    Slider* vsync;
    Slider* music;
    Slider* effects;
};

void ShowPanel(CanvasGroup& panel, bool shown) {
    panel.alpha = shown ? 1.0f : 0.0f;
    panel.interactable = shown;
    panel.blocksRaycasts = shown;
}

/// The settings panel, hidden until its button opens it. It is hidden by its canvas group and stays active: the
/// keepers on its sliders restore the stored settings when the scene starts, not when the panel first opens.
/// The master-volume slider carries its own keeper.
Settings BuildSettings(Transform* canvas) {
    SceneObject* panel = Element("Settings", canvas);
    auto* group = panel->AddComponent<CanvasGroup>();
    ShowPanel(*group, false);
    Transform* at = panel->transform();
    Settings s{group, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Stored speeds of 40 or less count as unset: the slider starts above that.
    s.camSpeed = SliderAt("CamSpeed", at, Vector3(0, 200, 0), 50, 300, false, 100);
    s.quality = SliderAt("Quality", at, Vector3(0, 120, 0), 0, 2, true, 2);
    s.vsync = SliderAt("Vsync", at, Vector3(0, 40, 0), 0, 2, true, 1);
    Slider* master = SliderAt("Sound", at, Vector3(0, -40, 0), 0, 1, true, 1);
    auto* keeper = master->sceneObject()->AddComponent<SoundManager>();
    Handle<SoundManager> volume(keeper);
    master->onValueChanged.Add(keeper, [volume](float) {
        if (volume) volume->SwitchSound();
    });
    s.music = SliderAt("Music", at, Vector3(0, -120, 0), 0, 1, false, 0.5f);
    s.effects = SliderAt("Effects", at, Vector3(0, -200, 0), 0, 1, false, 0.5f);
    return s;
}

/// The claw-event feedback: the steering hint, the grab notice (shown on the lock, hidden when the claw opens),
/// the cabinet lights' animator and the screen texture.
KwoStatusEffect* BuildStatusEffect(Transform* root, Transform* canvas, ScreenTexture* screenTexture) {
    SceneObject* status = Element("Status", canvas, Vector3(0, 250, 0));
    SceneObject* steer = Label("Steer", status->transform(), Vector3::zero, "Steer the claw, then drop")->sceneObject();
    SceneObject* grab = Label("Grab", status->transform(), Vector3::zero, "Grabbing!")->sceneObject();
    grab->SetActive(false);
    auto* effect = Element("StatusEffect", root)->AddComponent<KwoStatusEffect>();
    effect->At = Element("Lights", root)->AddComponent<Animator>();
    effect->activeobj = {Handle<SceneObject>(steer)};
    effect->lockcontol = {Handle<SceneObject>(grab)};
    effect->cancontol = {Handle<SceneObject>(grab)};
    effect->sreentex = screenTexture;
    return effect;
}

/// A second eye on the player's camera that renders into the global texture "sc", so that the player's own
/// view keeps going to the screen.
ScreenTexture* BuildScreenTexture(Camera* camera) {
    SceneObject* eye = Element("ScreenCamera", camera->transform());
    eye->transform()->setLocalRotation(Quaternion::identity);
    auto* grab = eye->AddComponent<Camera>();
    grab->fieldOfView = camera->fieldOfView;
    grab->clearFlags = camera->clearFlags;
    grab->backgroundColor = camera->backgroundColor;
    grab->depth = camera->depth - 1;
    auto* screenTexture = eye->AddComponent<ScreenTexture>();
    screenTexture->setEnabled(false);  // until the status effect's first frame
    screenTexture->c = grab;
    return screenTexture;
}

void BuildViewControl(const PlayDressing& parts, Slider* speed) {
    auto* view = parts.view->sceneObject()->AddComponent<HandRotCam>();
    view->SpeedSlider = speed;
    // The swipe surface lies under every control, so that a press on a control is the control's.
    SceneObject* pan = Element("Pan", parts.canvas);
    pan->transform()->SetAsFirstSibling();
    auto* surface = pan->AddComponent<Image>();
    surface->fillScreen = true;
    surface->color = Color(0, 0, 0, 0);
    pan->AddComponent<PanDragCam>()->HRC = view;
}

void BuildSound(Transform* root, const PlayDressing& parts, const Settings& settings, AudioSource* click) {
    SceneObject* keeper = Root("SoundMusic");
    auto* volumes = keeper->AddComponent<SoundMusicManager>();
    volumes->MusicSlider = settings.music;
    volumes->SoundSlider = settings.effects;
    volumes->musicSource = {Source(Element("Music", root), "music", 60.0f, true)};
    volumes->efxSource = {parts.claw->ASource, parts.claw->ASource2, Handle<AudioSource>(click)};
    keeper->SetActive(true);
}

void BuildQuality(const Settings& settings, SceneObject* shadowCamera) {
    SceneObject* go = Root("Quality");
    auto* quality = go->AddComponent<KwoQuality>();
    quality->ShadowCam = shadowCamera;
    quality->QuilySlider = settings.quality;
    quality->VsyncSlider = settings.vsync;
    go->SetActive(true);
}

/// The web poster on the wall behind the cabinet, clear of everything that moves.
void BuildPoster() {
    SceneObject* board = Root("Poster");
    board->setLayer(kPosterLayer);
    board->transform()->setPosition(Vector3(0, 0.9f, 2.6f));
    const Vector3 size(2.4f, 1.2f, 0.05f);
    board->AddComponent<BoxCollider>()->setSize(size);
    auto material = std::make_shared<Material>("Poster");
    auto white = std::make_shared<Texture2D>(1, 1);
    material->setMainTexture(white);
    board->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(size));
    board->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    auto* poster = board->AddComponent<LoadWebTex>();
    poster->PostMat = material;
    poster->white = white;
    board->SetActive(true);
}

Button* BuildVersionCheck(Transform* root, Transform* canvas) {
    auto* check = Element("VersionCheck", root)->AddComponent<VersionCheck>();
    check->urltext = Label("Version", canvas, Vector3(0, -520, 0), "");
    SceneObject* update = Element("Update", canvas, Vector3(0, -100, 0));
    Label("Caption", update->transform(), Vector3::zero, "A new version is out");
    Button* toStore = ButtonAt("Store", update->transform(), Vector3(0, -60, 0), "Update");
    Handle<VersionCheck> target(check);
    toStore->onClick.Add(check, [target] {
        if (target) target->GoToStore();
    });
    update->SetActive(false);
    check->UpdateTrans = update->transform();
    return toStore;
}

Button* BuildStore(Transform* root, Transform* canvas) {
    auto* store = Element("Store", root)->AddComponent<PurchaseManager>();
    store->GI = Object::FindFirst<GameInfo>();
    store->showtext = Element("StoreStatus", canvas, Vector3(0, -395, 0))->AddComponent<RichTextLabel>();
    Transform* noCredit = canvas->Find("NoCredit");
    Handle<SceneObject> notice(noCredit ? noCredit->sceneObject() : nullptr);
    store->sucss_MyEvent.Add(store, [notice] {
        if (notice) notice->SetActive(false);
    });
    Button* buy = ButtonAt("Buy", canvas, Vector3(0, -450, 0), "100 credits");
    buy->size.x = 170;  // room around its caption, which the standard width barely holds
    Handle<PurchaseManager> target(store);
    buy->onClick.Add(store, [target] {
        if (target) target->OnPurchaseClicked(PurchaseManager::ProductId);
    });
    return buy;
}

/// A flat dark patch that lies on whatever is under the claw's head: the head's own group is skipped, so it
/// lands on the prizes, the bed or the chute floor.
void BuildBlobShadow(KwoClawEngine* claw) {
    Transform* head = claw->transform();
    SceneObject* caster = Element("ShadowCaster", head);
    SceneObject* blob = Element("BlobShadow", head);
    blob->AddComponent<MeshFilter>()->setSharedMesh(PrimitiveMeshes::Cube(Vector3(0.4f, 0.4f, 0.005f)));
    auto dark = std::make_shared<Material>("BlobShadow");
    dark->setColor(Color(0.05f, 0.03f, 0.08f, 1));
    auto* looks = blob->AddComponent<MeshRenderer>();
    looks->setSharedMaterial(dark);
    looks->setEnabled(false);  // until it has found its surface
    auto* shadow = blob->AddComponent<SoildShadowPlane>();
    shadow->castingPoint = caster->transform();
}

/// A row of small bulbs along the cabinet's glass, `count` of them from -x to +x.
SceneObject* BulbRow(const char* name, Transform* root, Vector3 centre, int count) {
    SceneObject* row = Element(name, root, centre);
    auto bulb = PrimitiveMeshes::Cube(Vector3(0.12f, 0.08f, 0.05f));
    auto material = std::make_shared<Material>(name);
    const float span = 2.0f * (kCabinetHalfWidth - 0.1f);
    for (int i = 0; i < count; ++i) {
        float x = -span / 2 + span * static_cast<float>(i) / static_cast<float>(count - 1);
        SceneObject* go = Element("Bulb" + std::to_string(i), row->transform(), Vector3(x, 0, 0));
        go->AddComponent<MeshFilter>()->setSharedMesh(bulb);
        go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    }
    return row;
}

/// The cabinet's trim: the front rail's bulbs chase in their vertex colours, the back rail's through their
/// renderers' colour with a small light following the highlight.
void BuildTrim(Transform* root) {
    SceneObject* front = BulbRow("TrimFront", root, Vector3(0, kBedTop + 0.1f, kFrontGlass - 0.06f), 12);
    for (Transform* bulb : front->transform()->children()) bulb->sceneObject()->AddComponent<KwoMeshColor>();
    front->AddComponent<KwoControlMeshCol>();
    SceneObject* back = BulbRow("TrimBack", root, Vector3(0, kBedTop + 0.1f, kBackGlass + 0.06f), 12);
    auto* chase = back->AddComponent<KwoMeshInsColor>();
    SceneObject* flash = Element("Flash", root, back->transform()->position());
    auto* light = flash->AddComponent<Light>();
    light->color = Color::red;
    light->range = 0.6f;
    chase->FlashLight = flash->transform();
}

/// The shadow camera looks along the scene's light onto the bed and draws the shadow texture; the projectors
/// publish its matrices and the light's direction goes out beside them. The camera is returned for the quality
/// settings, which switch it with the shadow tier.
SceneObject* BuildShadowCamera(Transform* root, const PlayDressing& parts) {
    Transform* sun = parts.view->Find("Light");
    Quaternion along = sun ? sun->rotation() : Quaternion::LookRotation(Vector3::down);
    SceneObject* eye = Element("ShadowCamera", root);
    eye->transform()->SetPositionAndRotation(kBedCentre - (along * Vector3::forward) * kShadowDistance, along);
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kCabinetHalfWidth + 0.5f;
    camera->depth = parts.camera->depth - 2;  // drawn first, so the player's view never shows it
    // White is no shadow; the poster on the wall behind stays out of it.
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::white;
    camera->cullingMask = ~(1 << kPosterLayer);
    auto* shadow = eye->AddComponent<CoolGaussianBlur>();
    shadow->setEnabled(false);  // the light direction switches it on
    shadow->c = camera;
    shadow->size = kShadowSize;
    shadow->setScreenMat(std::make_shared<Material>("ShadowBlur", EffectShaders::ShadowBlur));
    eye->AddComponent<PerspProject>()->lightCam = camera;
    auto* box = eye->AddComponent<OrthProject>();
    box->projector = eye->transform();
    box->radio = kCabinetHalfWidth + 1.0f;
    auto* direction = Element("LightDir", root)->AddComponent<LightDir>();
    direction->ligtrans = sun;
    direction->CoolGau = shadow;
    return eye;
}

/// The water over the whole screen: a screen-sized image, faintly tinted, in the water material whose slopes
/// ("_NorTex") come from the ripple field that screen touches splash. The field and its textures are kept for the
/// whole run; a later scene's copy hands its material over to them and goes.
void BuildWater(Transform* canvas) {
    SceneObject* textures = Root("NormalTex");
    textures->AddComponent<ScreenNormalTex>();
    textures->SetActive(true);
    auto material = std::make_shared<Material>("Water", EffectShaders::Water);
    SceneObject* field = Root("Water");
    field->AddComponent<Screenwater_UI>()->material = material;
    field->SetActive(true);
    SceneObject* surface = Element("Water", canvas);
    surface->transform()->SetAsFirstSibling();  // under every other element of the canvas
    auto* image = surface->AddComponent<Image>();
    image->material = material;
    // The whole grid over the whole screen, whatever its size, so that a splash shows under the finger.
    image->fillScreen = true;
    image->color = Color(0.7f, 0.85f, 1.0f, 0.12f);
}

void BuildBanner(Transform* root, Transform* canvas) {
    auto* banner = Element("Banner", root)->AddComponent<GoogleBanner>();
    banner->AdText = Label("AdText", canvas, Vector3(0, -580, 0), "");
}

/// The settings button opens and closes the panel, with the blur fading in behind it and out again.
Button* BuildSettingsButton(Transform* canvas, CanvasGroup* panel, KwoStatusEffect* effect) {
    Button* open = ButtonAt("SettingsButton", canvas, Vector3(-300, 420, 0), "Settings");
    Handle<CanvasGroup> target(panel);
    Handle<KwoStatusEffect> blur(effect);
    open->onClick.Add(panel, [target, blur] {
        if (!target) return;
        ShowPanel(*target, target->alpha == 0.0f);
        if (blur) blur->SwichSBB();
    });
    return open;
}

/// The click sound for every button of the dressing and of the round.
void BuildClickSounds(Transform* canvas, AudioSource* click, std::vector<Button*> buttons) {
    auto* sounds = click->sceneObject()->AddComponent<UiSoundList>();
    for (const char* name : {"Start", "Stop"})
        if (Transform* t = canvas->Find(name))
            if (auto* button = t->sceneObject()->GetComponent<Button>()) buttons.push_back(button);
    for (Button* button : buttons) sounds->ButtonList.emplace_back(button);
    sounds->ButtonSound = click;
}

}  // namespace

void DressPlayScene(const PlayDressing& parts) {
    SceneObject* root = Root("Dressing");
    Transform* at = root->transform();
    Settings settings = BuildSettings(parts.canvas);
    // The view rig is dressed asleep, so that its new components wake with their references in place.
    SceneObject* rig = parts.view->sceneObject();
    rig->SetActive(false);
    auto* blur = parts.camera->sceneObject()->AddComponent<ScreenBlurBox>();
    blur->setEnabled(false);
    blur->material = std::make_shared<Material>("Blur", EffectShaders::FourTapBlur);
    ScreenTexture* screenTexture = BuildScreenTexture(parts.camera);
    BuildViewControl(parts, settings.camSpeed);
    rig->SetActive(true);
    KwoStatusEffect* effect = BuildStatusEffect(at, parts.canvas, screenTexture);
    BuildBlobShadow(parts.claw);
    BuildTrim(at);
    BuildWater(parts.canvas);
    BuildQuality(settings, BuildShadowCamera(at, parts));
    AudioSource* click = Source(Element("Click", at), "click", 0.2f, false);
    BuildSound(at, parts, settings, click);
    auto* fps = Element("Fps", parts.canvas, Vector3(300, 420, 0))->AddComponent<ShowFps>();
    fps->tt = Label("Readout", fps->transform(), Vector3::zero, "");
    BuildPoster();
    Button* update = BuildVersionCheck(at, parts.canvas);
    Button* buy = BuildStore(at, parts.canvas);
    BuildBanner(at, parts.canvas);
    Button* open = BuildSettingsButton(parts.canvas, settings.panel, effect);
    BuildClickSounds(parts.canvas, click, {open, buy, update});
    DressPlayEffects(at, parts, effect);
    root->SetActive(true);
}

}  // namespace scenes
