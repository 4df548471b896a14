/*
 * Draws a beam anew each frame: it picks the axis, measures the camera's distance and angle,
 * updates flares and lights, casts a ray in 3D or 2D, then sets the line's two points and scrolls
 * its dust. The casts pass their result on through EndPos, which the line, the dust and the next
 * frame's camera distance read. Switching the beam off hides the line, flares and lights and stops
 * the sparks, while axis and camera figures are still updated.
 */
#include "effects/LaserBurn_C.h"

#include <memory>

#include "effects/EffectShaders.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LaserBurn_C);

namespace {

// Used only for a warning at start: ChooseAxis runs any other text along the forward axis.
bool IsAxisLetter(const std::string& d) {
    return d == "x" || d == "y" || d == "z" || d == "X" || d == "Y" || d == "Z";
}

// The range given here lasts until UpdateFlaresAndLights replaces it with the public range fields.
Light* AddPointLight(SceneObject* go, float range) {
    Light* light = go->AddComponent<Light>();
    light->lightType = LightType::Point;
    light->intensity = 1.5f;
    light->range = range;
    return light;
}

}  // namespace

void LaserBurn_C::OnFirstFrame() {
    if (!StartPoint) {
        StartPoint = transform();
        Log::Warning("No StartPoint assigned, This object transform will be used instead.");
    }
    lineRenderer = GetComponent<LineRenderer>();
    if (!lineRenderer) lineRenderer = sceneObject()->AddComponent<LineRenderer>();
    if (!lineRenderer->sharedMaterial())
        lineRenderer->setSharedMaterial(std::make_shared<Material>("LaserAdvanced", EffectShaders::LaserAdvanced));
    lineRenderer->castShadows = false;
    lineRenderer->receiveShadows = false;
    // OnFrame writes points 0 and 1, so the line needs both to exist.
    lineRenderer->setPositionCount(SectionDetail);
    sourceLight_ = nullptr;
    endLight_ = nullptr;
    if (AddSourceLight) sourceLight_ = AddPointLight(StartPoint->sceneObject(), 0.5f);
    if (AddEndLight) {
        // The end light sits on the flare's object and so moves with it; without a flare there is
        // no end light.
        if (EndFlare)
            endLight_ = AddPointLight(EndFlare->sceneObject(), 1.0f);
        else
            Log::Warning("To use End Light, please assign an End Flare");
    }
    if (!IsAxisLetter(LaserDirection)) Log::Warning("Laser Direction can only be X, Y or Z");
    if (UseBurn) {
        if (!HitSparks) Log::Warning("No Spark particles assigned!");
        if (!BurnMarks) Log::Warning("No Burn Marks assigned!");
    }
}

void LaserBurn_C::OnFrame() {
    if (!StartPoint) return;
    // The axis comes first because CameraFigures measures ViewAngle from LaserDir. EndPos still
    // holds the last frame's end there, so CamDistEnd is one frame behind.
    ChooseAxis();
    CameraFigures();
    if (!LaserOn) {
        SwitchOff();
        return;
    }
    lineRenderer->setEnabled(true);
    lineRenderer->material().setColor(LaserColor);
    lineRenderer->startWidth = StartWidth;
    lineRenderer->endWidth = EndWidth;
    UpdateFlaresAndLights();
    if (Use2D)
        Cast2D();
    else
        Cast3D();
    lineRenderer->SetPosition(0, StartPoint->position());
    lineRenderer->SetPosition(1, EndPos);
    if (UseUVPan) Dust();
}

// Read again every frame, so the beam follows a turning StartPoint and a changed LaserDirection.
void LaserBurn_C::ChooseAxis() {
    if (LaserDirection == "x" || LaserDirection == "X") {
        LaserDirection = "X";
        LaserDir = StartPoint->right();
    } else if (LaserDirection == "y" || LaserDirection == "Y") {
        LaserDirection = "Y";
        LaserDir = StartPoint->up();
    } else {
        if (LaserDirection == "z") LaserDirection = "Z";
        LaserDir = StartPoint->forward();
    }
}

void LaserBurn_C::CameraFigures() {
    Camera* cam = Camera::main();
    if (!cam) {
        CamDistSource = 5.0f;
        CamDistEnd = 5.0f;
        ViewAngle = 55.0f;
        Log::Warning("Main camera not tagged, please tag main camera");
        return;
    }
    Vector3 camPos = cam->transform()->position();
    CamDistSource = Vector3::Distance(StartPoint->position(), camPos);
    CamDistEnd = Vector3::Distance(EndPos, camPos);
    ViewAngle = Vector3::Angle(LaserDir, cam->transform()->forward());
}

void LaserBurn_C::SwitchOff() {
    StopSparks();
    lineRenderer->setEnabled(false);
    if (SourceFlare) SourceFlare->setEnabled(false);
    if (EndFlare) EndFlare->setEnabled(false);
    if (sourceLight_) sourceLight_->setEnabled(false);
    if (endLight_) endLight_->setEnabled(false);
}

// The source flare and light come back with the beam; the end flare and light come back with the next hit.
void LaserBurn_C::UpdateFlaresAndLights() {
    if (SourceFlare) {
        SourceFlare->setEnabled(true);
        SourceFlare->color = LaserColor;
        SourceFlare->transform()->setPosition(StartPoint->position());
        // ViewAngle nears 180 degrees when the beam points against the camera's view, that is,
        // towards the viewer.
        bool glare = ViewAngle > static_cast<float>(GlareAngle) && CamDistSource > 0.0f && CamDistSource < 20.0f;
        // Each frame closes a fixed share of the gap: glare builds slowly, from 0.1 to about 0.12
        // in one frame, while the fall back to 0.1 takes 5% a frame.
        SourceFlare->brightness = glare ? Maths::Lerp(SourceFlare->brightness, 20.0f, 0.001f)
                                        : Maths::Lerp(SourceFlare->brightness, 0.1f, 0.05f);
    }
    if (EndFlare) {
        EndFlare->color = LaserColor;
        // Fades out when the end is more than 20 units from the camera, otherwise rises towards 5
        // by a tenth of the gap per frame: 0, 0.5, 0.95.
        EndFlare->brightness = Maths::Lerp(EndFlare->brightness, CamDistEnd > 20.0f ? 0.0f : 5.0f, 0.1f);
    }
    if (sourceLight_) {
        sourceLight_->setEnabled(true);
        sourceLight_->color = LaserColor;
        sourceLight_->range = SourceLightRange;
    }
    if (endLight_) {
        endLight_->range = EndLightRange;
        endLight_->color = LaserColor;
    }
}

void LaserBurn_C::Cast3D() {
    if (UseMousePos) {
        Camera* cam = Camera::main();
        if (!cam) return;  // no pointer ray without a camera: the beam keeps last frame's end
        ray = cam->ScreenPointToRay(Input::mousePosition());
    } else {
        ray = Ray(StartPoint->position(), LaserDir);
    }
    // With UseMousePos the ray comes from the camera, so LaserDist and the end point on a miss are
    // measured along that ray, not from StartPoint.
    if (!Physics::Raycast(ray, hit, LaserDist, Layer)) {
        HideEnd();
        EndPos = ray.GetPoint(LaserDist);
        StopSparks();
        return;
    }
    EndPos = hit.point;
    ShowEndFlare(hit.point, hit.normal);
    if (!UseBurn) return;
    Transform* target = hit.transform();
    // Burn marks depend on HitSparks too: without sparks this returns before any mark is made.
    if (!HitSparks || !target || target->CompareTag(IgnoreTag)) {
        StopSparks();
        return;
    }
    StartSparks(EndPos + hit.normal * 0.04f, hit.normal);
    if (BurnMarks) {
        // Turns the template's up axis onto the surface normal. The copy is parented to the object
        // hit, so it moves with it; one is made on each frame that gets here.
        rot = Quaternion::FromToRotation(Vector3::up, hit.normal);
        Object::Instantiate(BurnMarks->sceneObject(), EndPos + hit.normal * EndFlareOffset, rot, target);
    }
    if (SparkUseLaserColor) HitSparks->startColor = LaserColor;
}

void LaserBurn_C::Cast2D() {
    const Vector3 start = StartPoint->position();
    const Vector2 origin(start.x, start.y);
    Vector2 direction(LaserDir.x, LaserDir.y);
    float length = LaserDist;
    Vector3 pointer;
    if (UseMousePos) {
        Camera* cam = Camera::main();
        if (!cam) return;
        pointer = cam->ScreenToWorldPoint(Input::mousePosition());
        direction = Vector2(pointer.x, pointer.y) - origin;
        // The cast stops at the pointer, so LaserDist has no part in pointer mode, and a miss ends
        // the beam at the pointer itself.
        length = Vector2::Distance(Vector2(pointer.x, pointer.y), origin);
    }
    hit2D = Physics2D::Raycast(origin, direction, length, Layer);
    if (!hit2D) {
        HideEnd();
        StopSparks();
        if (UseMousePos) {
            EndPos = Vector3(pointer.x, pointer.y, 0.0f);
        } else {
            // Dropping z can shorten the direction, so it is normalized first: (0.6, 0, 0.8)
            // becomes (1, 0), and a LaserDist of 20 ends 20 units along x.
            Vector2 end = origin + direction.normalized() * LaserDist;
            EndPos = Vector3(end.x, end.y, 0.0f);
        }
        return;
    }
    const Vector3 normal(hit2D.normal.x, hit2D.normal.y, 0.0f);
    // Must be set before ShowEndFlare, which falls back on EndPos when the offset is not positive.
    EndPos = Vector3(hit2D.point.x, hit2D.point.y, 0.0f);
    ShowEndFlare(EndPos, normal);
    if (!UseBurn) return;
    Transform* target = hit2D.transform();
    if (!HitSparks || !target || hit2D.collider->CompareTag(IgnoreTag)) {
        StopSparks();
        return;
    }
    Vector3 sparks = EndPos + normal * EndFlareOffset;
    StartSparks(Vector3(sparks.x, sparks.y, 0.0f), normal);
    if (BurnMarks) {
        rot = Quaternion::Euler(0.0f, 90.0f, 90.0f);
        // The scale is set on the template itself, before it is copied.
        BurnMarks->setLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        Object::Instantiate(BurnMarks->sceneObject(), EndPos, rot, target);
    }
    if (SparkUseLaserColor) HitSparks->startColor = LaserColor;
}

void LaserBurn_C::ShowEndFlare(Vector3 hitPoint, Vector3 normal) {
    if (!EndFlare) return;
    EndFlare->setEnabled(true);
    if (endLight_) endLight_->setEnabled(true);
    // With an offset of 0.1 and an upward normal, a hit at y = 2 puts the flare at y = 2.1.
    EndFlare->transform()->setPosition(EndFlareOffset > 0.0f ? hitPoint + normal * EndFlareOffset : EndPos);
}

void LaserBurn_C::HideEnd() {
    if (EndFlare) EndFlare->setEnabled(false);
    if (endLight_) endLight_->setEnabled(false);
}

// HitSparks must be set; both casts check it first. Play is called only when the sparks are idle,
// while the position follows the hit every frame.
void LaserBurn_C::StartSparks(Vector3 position, Vector3 normal) {
    if (!HitSparks->isPlaying()) HitSparks->Play();
    HitSparks->transform()->SetPositionAndRotation(position, Quaternion::LookRotation(normal));
}

void LaserBurn_C::StopSparks() {
    if (HitSparks && HitSparks->isPlaying()) HitSparks->Stop();
}

void LaserBurn_C::Dust() {
    float d = Vector3::Distance(StartPoint->position(), EndPos);
    Material& m = lineRenderer->material();
    // Ties the repeats to the beam's length so the dust does not stretch: 16 units at 8 per repeat
    // give 2. UVTexScale.x must not be 0.
    m.SetTextureScale("_Mask", Vector2(d / UVTexScale.x, UVTexScale.y));
    m.SetTextureOffset("_Mask", Vector2(TexScrollX * Time::time(), TexScrollY * Time::time()));
}
