#pragma once
// The scenes both engines are built from, and what a run of one engine measures.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace bench {

inline constexpr float kStep = 0.02f;
inline constexpr int kIterations = 20;
inline const engine::Vector3 kGravity{0.0f, -9.81f, 0.0f};
/// The friction coefficient of every contact, in both engines: each point's friction at most kFriction times its own
/// normal force.
inline constexpr float kFriction = 0.5f;
/// A pyramid still stands after this long when its boxes are within kStandingDistance of where they started.
inline constexpr float kStandingSeconds = 60.0f;
inline constexpr float kStandingDistance = 0.1f;

struct BodySpec {
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    /// Full edge lengths of a box; x is the radius of a sphere.
    engine::Vector3 size{1, 1, 1};
    engine::Vector3 position;
    /// 0: static.
    float mass = 1.0f;
};

/// A ball joint at a world point between body `first` and body `second`, or the world when second is -1.
struct JointSpec {
    int first = 0;
    int second = -1;
    engine::Vector3 point;
};

struct SceneSpec {
    std::string name;
    std::vector<BodySpec> bodies;
    std::vector<JointSpec> joints;
    int dynamicBodies = 0;
    /// Steps timed.
    int steps = 100;
    /// Also run on to kStandingSeconds and count the boxes still in place.
    bool standing = false;
};

/// What one engine's run of a scene solved and how well.
struct Measurement {
    std::vector<double> stepMicroseconds;
    double rows = 0;
    /// Largest penetration depth and joint separation seen after any step.
    float maxDepth = 0;
    float maxSeparation = 0;
};

/// One engine with a scene built in it. Step is what is timed; Check, run after it, records rows, depths and
/// separations untimed.
class Stepper {
public:
    virtual ~Stepper() = default;
    virtual void Step() = 0;
    virtual void Check(Measurement& m) = 0;
    /// World positions of the scene's dynamic bodies, in the scene's order.
    virtual std::vector<engine::Vector3> Positions() const = 0;
};

SceneSpec Pyramid(int layers);
SceneSpec Chain(int links);
SceneSpec FreeBodies(int count);

std::unique_ptr<Stepper> MakeGV(const SceneSpec& scene, int iterations);
std::unique_ptr<Stepper> MakeBullet(const SceneSpec& scene, int iterations);

}  // namespace bench
