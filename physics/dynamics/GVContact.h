#pragma once
#include "physics/dynamics/GVContactGeom.h"
#include "physics/dynamics/GVContactInfo.h"
#include "physics/dynamics/GVJoint.h"

namespace GV {

/// A pooled contact joint: normal, friction and rolling-friction rows for one contact point. It never registers
/// with the world; the solver reaches it through the bodies' contactNodes, which the world empties every step.
class GVContact : public GVJoint {
    ENGINE_COMPONENT(GVContact, GVJoint)
public:
    static constexpr float CONTACT_ERP = 0.2f;
    static constexpr float CONTACT_CFM = 1e-5f;

    GVContact();
    GVContact(const GVContact&) = default;

    GVContactGeom contactGeom;
    GVContactInfo contactInfo;
    /// 1 / the number of contact points of the pair: fixed friction and rolling bounds are shared among them;
    /// bounds linked to the normal row are not, as each point's normal force is already its share.
    float oneOverNumContacts = 1.0f;
    /// The bodies were swapped at attach, so the normal is used negated.
    bool reverse = false;

    /// Links the contact into its bodies' contactNodes, making sure the first body is present.
    void AttachContact();
    /// Removes every link to the contact from its bodies' contactNodes.
    void DetachContact();
    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    /// The contact's surface; where it has none (the world's was removed, or a contactSetup handler cleared it),
    /// a surface with the default values, with one warning from the world.
    const GVSurfaceParameters& surface();
    void InitAfterResetScales() override {}

protected:
    void OnCreate() override;
    void OnFirstFrame() override {}
    void OnEnable() override {}
    /// The bodies' links are plain pointers: a contact that leaves the step takes its links with it.
    void OnDisable() override { DetachContact(); }
    void OnDestroy() override { DetachContact(); }

private:
    int m = 0;
};

}  // namespace GV
