/*
 * Builds the benchmark scenes as plain data, so that each engine's stepper can create the same
 * bodies and joints from one description. Joints name bodies by their index in the list, so the
 * order of the push_back calls matters.
 */
#include <cmath>

#include "StepScene.h"

namespace bench {

using engine::Vector3;

SceneSpec Pyramid(int layers) {
    SceneSpec scene;
    scene.name = "pyramid";
    const float width = 1.05f * static_cast<float>(layers) + 10.0f;
    scene.bodies.push_back({BodySpec::Shape::Box, {width, 1, 10}, {0, -0.5f, 0}, 0});
    // One row deep: layer i holds layers - i unit boxes, 0.05 apart, each resting on the two below.
    for (int i = 0; i < layers; ++i)
        for (int j = 0; j < layers - i; ++j) {
            // Centres each layer on x = 0: with 3 layers the lowest has boxes at -1.05, 0 and
            // 1.05, the next at -0.525 and 0.525.
            const float x = (static_cast<float>(j) - static_cast<float>(layers - i - 1) * 0.5f) * 1.05f;
            scene.bodies.push_back({BodySpec::Shape::Box, {1, 1, 1}, {x, 0.5f + static_cast<float>(i), 0}, 1});
        }
    // The floor is the one static body.
    scene.dynamicBodies = static_cast<int>(scene.bodies.size()) - 1;
    scene.steps = 200;
    scene.standing = true;
    return scene;
}

SceneSpec Chain(int links) {
    SceneSpec scene;
    scene.name = "chain";
    const float spacing = 0.25f, radius = 0.1f;
    // Hanging straight down from a static post: every joint carries the weight of the links below it.
    scene.bodies.push_back({BodySpec::Shape::Box, {0.2f, 0.2f, 0.2f}, {0, 0, 0}, 0});
    for (int i = 0; i < links; ++i)
        scene.bodies.push_back({BodySpec::Shape::Sphere, {radius, 0, 0}, {0, -spacing * (i + 1), 0}, 1});
    // The post is body 0, so link i is body i + 1. The first link hangs from the world itself, not
    // from the post's body.
    scene.joints.push_back({1, -1, {0, -spacing * 0.5f, 0}});
    for (int i = 1; i < links; ++i) scene.joints.push_back({i + 1, i, {0, -spacing * (i + 0.5f), 0}});
    scene.dynamicBodies = links;
    scene.steps = 200;
    return scene;
}

SceneSpec FreeBodies(int count) {
    SceneSpec scene;
    scene.name = "free";
    // Smallest cube that holds them all: 10 bodies give side 3, and i = 5 lands at (6, 3, 0).
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const Vector3 p{static_cast<float>(i % side) * 3.0f, static_cast<float>(i / side % side) * 3.0f,
                        static_cast<float>(i / (side * side)) * 3.0f};
        scene.bodies.push_back({BodySpec::Shape::Sphere, {0.5f, 0, 0}, p, 1});
    }
    scene.dynamicBodies = count;
    scene.steps = 100;
    return scene;
}

}  // namespace bench
