#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct Internals;
}

enum class Space { World, Self };

/// Position, rotation and scale of a scene object, and its place in the hierarchy. Every scene object has exactly
/// one; it is created with the object and destroyed with it.
class Transform final : public Component {
    ENGINE_RUNTIME_COMPONENT(Transform, Component)
public:
    Transform() = default;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// The world scale as far as a scale can express it (exact without rotated, non-uniformly scaled parents).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    void setRight(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3::right, v)); }
    void setUp(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3::up, v)); }
    void setForward(const Vector3& v) { setRotation(Quaternion::LookRotation(v)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    Transform* parent() const { return parent_; }
    /// Keeps the world pose when `worldPositionStays`, else keeps the local values. The object moves to the
    /// parent's scene; a null parent makes it a root of its scene. Refused (logged) when it would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    /// 0 for a root.
    int depth() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name or by path "a/b/c" relative to this transform; null when none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    /// Set whenever the pose of this transform or of an ancestor is written; cleared by whoever reads it.
    bool hasChanged = true;
    /// Counts the writes that reached this transform's pose (its own, an ancestor's, a new parent), for caches
    /// that must notice them without clearing hasChanged.
    uint32_t changeCount() const { return changeCount_; }
    /// Counts every pose write to any transform.
    static uint64_t anyChangeCount();

private:
    friend class SceneObject;
    friend class Runtime;
    friend struct detail::Internals;
    friend class Object;
    void MarkChanged();
    /// The list this transform sits in: its parent's children or its scene's roots.
    std::vector<Transform*>& siblings() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t changeCount_ = 0;
};

}  // namespace engine
