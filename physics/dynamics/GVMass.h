#pragma once
#include "engine/math/Matrix4x4.h"

namespace GV {

/// Mass, centre of mass and inertia tensor about a reference point, with their inverses. Every operation but
/// SetZero and Set recomputes the inverses; writing `mass` or `I` directly keeps the old inverses until the next
/// operation. "direction" arguments are 0, 1 or 2 for the local x, y or z axis.
class GVMass {
public:
    /// Total mass.
    float mass = 0.0f;
    /// Center of Gravity, Inertia Tensor: the centre of mass in the reference frame.
    engine::Vector3 cog;
    /// Inertia tensor about the reference point (not about the centre of mass) in its upper-left 3x3 block; the
    /// setters leave row 3 and column 3 as (0, 0, 0, 1). Shown by the editor as a 3x3 grid.
    engine::Matrix4x4 I;
    engine::Matrix4x4 invI;
    float invMass = 0.0f;

    GVMass() { SetZero(); }

    void SetZero();
    /// Positive mass and positive diagonal (including I[3][3]).
    bool IsValid() const;
    /// Scales the inertia to a new total mass.
    void Adjust(float newmass);
    void SetBox(float density, const engine::Vector3& size);
    /// size is the full edge length on each axis.
    void SetBoxTotal(float total_mass, const engine::Vector3& size);
    void SetSphere(float density, float radius);
    void SetSphereTotal(float total_mass, float radius);
    /// length is the cylindrical part alone; the two hemispherical caps come on top.
    void SetCapsule(float density, int direction, float radius, float length);
    void SetCapsuleTotal(float total_mass, int direction, float radius, float length);
    /// The mass is 2 pi^2 r^2 s^2 density (r squared, not the tube volume's r): stored scenes are tuned to it.
    void SetTorus(float density, int direction, float r, float s);
    /// r: centre to the tube's centre line; s: tube radius; direction: the axis of symmetry.
    void SetTorusTotal(float total_mass, int direction, float r, float s);
    /// Moves the mass by trans relative to the reference point (parallel-axis shift).
    void Translate(const engine::Vector3& trans);
    /// Rotates the mass about the reference point by the 3x3 block of R (scale included, translation ignored).
    void Rotate(const engine::Matrix4x4& R);
    /// Adds a record expressed in the same reference frame.
    void Add(const GVMass& other);
    /// Copies every field, inverses included.
    void Set(const GVMass& other);

private:
    void ComputeInverse();
    void Symmetrize();
};

}  // namespace GV
