#pragma once
// Internal to engine/physics: the 2D colliders that take part in 2D queries, in the order they were enabled.
#include <vector>

namespace engine {
class Collider2D;
}

namespace engine::detail {

class Colliders2D {
public:
    static void Add(Collider2D* c);
    static void Remove(Collider2D* c);
    static const std::vector<Collider2D*>& all();
};

}  // namespace engine::detail
