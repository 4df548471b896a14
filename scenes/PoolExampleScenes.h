#pragma once

namespace scenes {

/// Build indices of the pool's example scenes, one per pool operation, in this order from the first:
/// "PoolCreatePool", "PoolDespawn", "PoolDestroyPool", "PoolGarbageCollector", "PoolGetActiveObjectCountInPool",
/// "PoolGetObjectCountInPool", "PoolGetPool", "PoolGetPoolCount", "PoolGetPooledObjects", "PoolMessage",
/// "PoolSpawn", "PoolSpawnStartEnd".
inline constexpr int kFirstPoolExampleScene = 20;

/// Registers the example scenes and their cube templates ("PoolCube", "PoolCubeB", "PoolMessageCube").
void RegisterPoolExampleScenes();

}  // namespace scenes
