#pragma once

namespace GV {

/// Build index of the first physics demo scene; the scenes "basket", "boxstack", "chain", "friction" and "buggy"
/// follow in this order.
inline constexpr int kFirstPhysicsDemoScene = 50;

/// Registers the physics demo scenes and their templates ("GVDemoBox", "GVDemoSphere", "GVDemoCapsule",
/// "GVDemoWheel", "PhysxDemoBox", "PhysxDemoSphere", "PhysxDemoCapsule"). Every scene has the physics world, the
/// debug overlay, a mouse camera tagged as the main camera and the picking hand.
void RegisterPhysicsDemoScenes();

}  // namespace GV
