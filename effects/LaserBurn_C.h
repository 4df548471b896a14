#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

/// A laser beam: a two-point line from `StartPoint` to whatever the beam's ray hits within `LaserDist`, cast in
/// 3D or in the x-y plane (`Use2D`), along an axis of the start point or towards the pointer. It colours the line
/// and scrolls its dust texture "_Mask", keeps flares and point lights at both ends, and at a hit shows sparks
/// and leaves burn marks (objects tagged `IgnoreTag` get neither).
class LaserBurn_C : public engine::Behaviour {
    ENGINE_COMPONENT(LaserBurn_C, engine::Behaviour)
public:
    LaserBurn_C() = default;
    LaserBurn_C(const LaserBurn_C&) = default;

    /// Where the beam starts; the own transform when not set at the first frame.
    engine::Handle<engine::Transform> StartPoint;
    /// Local axis of StartPoint along which the beam runs: "X" right, "Y" up, anything else forward.
    std::string LaserDirection = "X";
    bool UseBurn = true;
    std::string IgnoreTag = "reflective";
    /// Aim at the pointer instead of along the axis.
    bool UseMousePos = false;
    bool Use2D = false;
    /// Layers the beam's ray can hit.
    int Layer = 0;
    bool LaserOn = true;
    bool UseUVPan = true;
    /// Distance of the end flare (and of 2D sparks and 3D burn marks) from the hit point along the normal.
    float EndFlareOffset = 0.1f;
    engine::Handle<engine::LensFlare> SourceFlare;
    /// The flare at the hit point; it also carries the end light.
    engine::Handle<engine::LensFlare> EndFlare;
    bool AddSourceLight = true;
    float SourceLightRange = 0.5f;
    bool AddEndLight = true;
    float EndLightRange = 0.5f;
    engine::Color LaserColor{1.0f, 1.0f, 1.0f, 0.5f};
    /// Degrees between the beam and the camera's view above which the source flare glares.
    int GlareAngle = 155;
    engine::Handle<engine::ParticleSystem> HitSparks;
    bool SparkUseLaserColor = false;
    /// Template copied onto the surfaces the beam hits.
    engine::Handle<engine::Transform> BurnMarks;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    float LaserDist = 20.0f;
    float TexScrollX = -0.1f;
    float TexScrollY = 0.1f;
    /// x: beam length per repeat of the dust texture; y: its scale across the beam.
    engine::Vector2 UVTexScale{8.0f, 0.1f};

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ChooseAxis();
    void CameraFigures();
    void SwitchOff();
    void UpdateFlaresAndLights();
    void Cast3D();
    void Cast2D();
    void ShowEndFlare(engine::Vector3 hitPoint, engine::Vector3 normal);
    void HideEnd();
    void StartSparks(engine::Vector3 position, engine::Vector3 normal);
    void StopSparks();
    void Dust();

    int SectionDetail = 2;
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Ray ray;
    engine::Vector3 EndPos;
    engine::RaycastHit hit;
    engine::RaycastHit2D hit2D;
    float ViewAngle = 0.0f;
    engine::Vector3 LaserDir;
    engine::Quaternion rot;
    float CamDistSource = 0.0f;
    float CamDistEnd = 0.0f;
    engine::Handle<engine::Light> sourceLight_;
    engine::Handle<engine::Light> endLight_;
};
