#pragma once
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

/// One growth rule of the object pool, looked up by template: set in the scene, or registered by the first
/// Spawn of a template that has no pool yet.
struct PoolProperty {
    engine::Handle<engine::SceneObject> obj;
    /// Copies made when the pool is preloaded.
    int poolAmount = 0;
    /// Create this pool before the manager's first frame.
    bool preLoadAtStart = false;
    /// The pool may make further copies when every copy is handed out.
    bool allowGrowth = true;
    /// Growth stops at `limit` copies: a limited pool never grows past `limit`, though it is first filled with as
    /// many copies as it was created with.
    bool limitGrowth = false;
    int limit = 0;
    /// Carried by the rule; the collector runs with one inactivity time for every pool.
    bool enableGarbage = false;
    float idleTime = 15.0f;
};
