#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVSolver.h"
#include "physics/dynamics/GVSurfaceParameters.h"
#include "physics/dynamics/Singleton.h"

namespace engine {
class SceneObject;
}

namespace GV {

class GVCollider;
class GVContact;
class GVResetScale;
class GVRigidbody;

/// The physics world of a scene: registries of colliders, bodies, joints and scale resetters, the pools of
/// collision records and contact joints, the pair-stamp table, and the fixed step run from the platform's
/// OnFixedStep. Its object also carries the default GVSurfaceParameters and a GVProfiler (added when absent).
class GVEngine : public Singleton<GVEngine> {
    ENGINE_COMPONENT(GVEngine, Singleton<GVEngine>)
public:
    using BodyInfo = GV::BodyInfo;
    using QuickStepParameters = GV::QuickStepParameters;

    struct ProcessIslandsStruct {
        std::vector<GVRigidbody*> body;
        std::vector<GVJoint*> joint;
        std::vector<GVRigidbody*> stack;
    };
    /// Work storage of the island stepper; the arrays only grow.
    struct QuickStepperStruct2 {
        std::vector<GVJoint*> joint;
        /// The places in joint of those that want their feedback, noted while their records are in cache.
        std::vector<int> withFeedback;
        std::vector<Info1> jinfo;
        std::vector<BodyInfo> binfo;
        std::vector<Constraint> J;
        SolverWorkspace work;
    };

    static constexpr int INITIALCOLLISIONTABLESIZE = 100;
    /// The longest fixed step the world stays stable at, in seconds. Contacts take back a fifth of their depth per
    /// step while gravity presses a resting body g h^2 further into what carries it: past this, a ten-box pyramid
    /// sinks and falls apart even at 64 iterations. A longer step is still taken, with one warning.
    static constexpr float MAXSTABLESTEP = 0.05f;

    /// The most collider pairs and contact joints one step takes, so that a pile-up (a thousand bodies at one
    /// point pair with each other) costs bounded time and memory. Pairs and contact points past these wait for a
    /// later step, with one warning (whose text names these numbers).
    static constexpr int MAXCOLLISIONSPERSTEP = 65536;
    static constexpr int MAXCONTACTSPERSTEP = 65536;

    /// What the world warns about once in its life, however often it happens.
    enum class Warning { MissingSurface, LongStep, CollisionLimit, ContactLimit };

    GVEngine() = default;
    /// A world owns its pools and contact objects: it is not copied by Instantiate.
    GVEngine(const GVEngine&) = delete;

    /// Platform layer of body-less colliders and sleeping bodies; must be named "Static".
    int LAYER_STATIC = 8;
    /// Platform layer of awake bodies and their colliders; must be named "Dynamic".
    int LAYER_DYNAMIC = 9;
    /// Set the number of iterations that the QuickStep method performs per step. More iterations will give a more
    /// accurate solution, but will take longer to compute.
    int numIterations = 64;
    /// When GVRigidbodies are connected with joints other than GVContact, should they collide ? Set to true to
    /// avoid collision or avoid testing jointNodes.
    bool collisionBetweenConnectedBodies = false;
    /// Allow GVRigidBodies to sleep ?
    bool handleAutoDisablingOfBodies = true;
    /// Draw physics contacts and joints in scene view.
    bool drawPhysics = false;
    /// Set the world's global gravity vector. Depends on which unit system you are using.
    engine::Vector3 Gravity{0.0f, -9.81f, 0.0f};

    std::vector<engine::Handle<GVResetScale>> resetScales;
    std::vector<engine::Handle<GVCollider>> colliders;
    std::vector<engine::Handle<GVCollider>> collidersToInitAfterResetScales;
    /// Sorted by depth in the hierarchy, then instance id, before each step that follows a change.
    std::vector<engine::Handle<GVRigidbody>> rigidbodies;
    std::vector<engine::Handle<GVRigidbody>> rigidbodiesToSetMassOn;
    /// Records of pairs registered since the last step; they point into collisionsPool.
    std::vector<GVCollision*> collisions;
    /// Contacts are never registered here.
    std::vector<engine::Handle<GVJoint>> joints;
    std::vector<engine::Handle<GVJoint>> jointsToInitAfterResetScales;
    std::vector<engine::Handle<GVContact>> contactsPool;
    int currentContact = 0;
    int maxNumContacts = 0;
    std::vector<std::unique_ptr<GVCollision>> collisionsPool;
    int currentCollision = 0;
    int maxNumCollisions = 0;
    /// Real time of the last pool trim.
    float reducingPoolsTime = 0.0f;
    engine::Handle<GVSurfaceParameters> defaultSurfaceParameters;

    void RegisterCollider(GVCollider* collider);
    void UnregisterCollider(GVCollider* collider);
    void RegisterRigidbody(GVRigidbody* body);
    void UnregisterRigidbody(GVRigidbody* body);
    void RegisterJoint(GVJoint* joint);
    void UnregisterJoint(GVJoint* joint);
    void RegisterResetScale(GVResetScale* resetScale);
    void UnregisterResetScale(GVResetScale* resetScale);
    void HierarchyHasChanged() { needToSortRigidbodies = true; }
    /// A candidate pair from the broad phase: handled at most once per step, whichever collider reports first.
    void RegisterCollision(GVCollider* col0, GVCollider* col1);

    /// A contact links into `body`'s empty contactNodes: the step drops the links of every body named here since
    /// the last step, registered or not.
    void ContactsLinked(GVRigidbody* body);

    GVCollision* getNextCollision();
    GVContact* getNextContact();
    /// Logs the warning the first time `which` happens in this world.
    void WarnOnce(Warning which, std::string_view message);

    int NumIterations() const { return numIterations; }
    void setNumIterations(int value);
    /// Completed steps.
    int EngineTime() const { return engineTime_; }
    int collisionTableSize() const { return collisionTableSize_; }
    /// The stamp of the pair (id0, id1): EngineTime + 2 of the period it was last handled in, 0 for never.
    int collisionStamp(int id0, int id1) const { return collisionTable_[id0 * collisionTableSize_ + id1]; }
    /// Whether the pair (id0, id1) was handled in this step already; false while either collider has no id.
    bool HandledThisStep(int id0, int id1) const {
        return id0 >= 0 && id1 >= 0 && collisionStamp(id0, id1) == engineTime_ + 2;
    }

    /// One world step: pending pass, islands and solver, housekeeping, integration, pool trim.
    void Step();
    /// Initialises whatever registered since the last pass: resetters, colliders, bodies, joints, in this order.
    void ResetTransformsAndInitColliders();
    void DrawContactGeoms();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFixedStep() override { Step(); }
    void OnLateFrame() override { DrawContactGeoms(); }
    void OnDestroy() override;

private:
    void WarnAboutLayer(int layer, const char* name) const;
    void SortRigidbodies();
    void DropContacts();
    void TrimPools();
    void GrowCollisionTable(int minimumSide);
    engine::SceneObject* ContactsObject();

    void ProcessIslands();
    void InternalHandleAutoDisabling();
    void ExpandIslandBody(GVRigidbody* b);
    void QuickStepper(const std::vector<GVRigidbody*>& body, const std::vector<GVJoint*>& jointOri);
    /// Asks every joint for its rows and has it write them into p2.J, with their bodies' island indices; returns
    /// the row count.
    int GatherRows(const std::vector<GVJoint*>& jointOri);

    ProcessIslandsStruct p;
    QuickStepperStruct2 p2;
    QuickStepParameters qs;
    engine::Handle<engine::SceneObject> contacts;
    std::vector<engine::Handle<GVRigidbody>> linkedBodies;
    bool needToSortRigidbodies = false;
    int currentColliderId = 0;
    int collisionTableSize_ = INITIALCOLLISIONTABLESIZE;
    /// Square, row-major, indexed [first collider id][second collider id].
    std::vector<int> collisionTable_ = std::vector<int>(INITIALCOLLISIONTABLESIZE * INITIALCOLLISIONTABLESIZE, 0);
    int engineTime_ = 0;
    /// One bit per Warning already given.
    unsigned warned_ = 0;
};

}  // namespace GV
