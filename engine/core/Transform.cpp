/*
 * Stores a local pose per transform and derives world values on demand by walking up the parent
 * chain, so reads cost more with depth. World setters convert into the parent's space and go
 * through the local setters, which call MarkChanged to tell the whole subtree. A transform is
 * listed either in its parent's children or in its scene's roots; SetParent moves it between those
 * lists, carries the scene handle along and notifies the objects involved.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
uint64_t anyChanges = 0;
}  // namespace

uint64_t Transform::anyChangeCount() { return anyChanges; }

void Transform::MarkChanged() {
    // Walks the whole subtree, since the world pose of descendants moves too. Writing one
    // transform with three leaf children therefore adds 4 to the global count.
    hasChanged = true;
    ++changeCount_;
    ++anyChanges;
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkChanged();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

// Applies the scale, rotation and offset of the ancestors in turn, nearest first. Local x 2 under
// an unrotated root at x 10 with scale 2 gives 2 * 2 + 10 = 14.
Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::setRotation(const Quaternion& q) {
    // A world rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // The scale part of the world matrix, read along this transform's own axes.
    Matrix4x4 m = localToWorldMatrix();
    // Undoing the world rotation leaves the scale and any shear; the diagonal components are kept
    // and the shear is dropped.
    Quaternion inv = Quaternion::Inverse(rotation());
    Vector3 x = inv * m.MultiplyVector(Vector3::right);
    Vector3 y = inv * m.MultiplyVector(Vector3::up);
    Vector3 z = inv * m.MultiplyVector(Vector3::forward);
    return {x.x, y.y, z.z};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (const Transform* t = parent_; t; t = t->parent_)
        m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
    return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(r) : r;
}

namespace {
// Maps a zero scale to 0 instead of infinity, so inverse transforms through a flattened axis give
// 0 on it.
Vector3 SafeInverseScale(const Vector3& s) {
    return {s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The recursion undoes the outermost ancestor first, then this transform's offset, rotation
    // and scale, the reverse of TransformPoint. World x 14 seen from an unrotated root at x 10
    // with scale 2 gives (14 - 10) / 2 = 2.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(SafeInverseScale(localScale_), Quaternion::Inverse(localRotation_) * (local - localPosition_));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(SafeInverseScale(localScale_), Quaternion::Inverse(localRotation_) * local);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::World ? translation : TransformDirection(translation)));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: from (1, 0, 0), half a turn about the y axis through the
    // origin lands on (-1, 0, 0). The orientation then takes the same turn.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 forward = worldPosition - position();
    // Too close to define a direction (under 0.00001 units), so the rotation is left as it is.
    if (forward.sqrMagnitude() < 1e-10f) return;
    setRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::depth() const {
    int d = 0;
    for (const Transform* t = parent_; t; t = t->parent_) ++d;
    return d;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* found = nullptr;
        // The first living child with the name is taken; later namesakes are not tried if the rest
        // of the path fails under it.
        for (Transform* c : t->children_)
            if (c->alive() && c->name() == part) {
                found = c;
                break;
            }
        if (!found) return nullptr;
        t = found;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* parent) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // self-parenting.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

std::vector<Transform*>& Transform::siblings() const {
    if (parent_) return parent_->children_;
    return detail::scene(sceneObject()->sceneHandle_)->roots;
}

int Transform::GetSiblingIndex() const {
    auto& list = siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    // Removed before clamping, so the index refers to the list without this transform. With four
    // siblings SetAsLastSibling passes 4, which is clamped to 3, the end.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (parent_) detail::SafeCall([&] { parent_->sceneObject()->SendTransformChildrenChanged(); });
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblings().size())); }

void Transform::DetachChildren() {
    // A copy, because SetParent erases from children_ during the loop.
    auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || !alive()) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make '" + name() + "' a child of its own descendant '" + parent->name() + "'.");
        return;
    }
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // Must be read while the old parent is still linked, as all three values depend on the parent
    // chain.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Transform* oldParent = parent_;
    // siblings() chooses the list from parent_, so this has to come before parent_ is reassigned.
    std::erase(siblings(), this);
    parent_ = parent;
    SceneObject* go = sceneObject();
    if (parent) {
        parent->children_.push_back(this);
        int scene = parent->sceneObject()->sceneHandle_;
        if (scene != go->sceneHandle_) {
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->sceneObject()->sceneHandle_ = scene;
                for (Transform* c : t->children_) stack.push_back(c);
            }
        }
    } else {
        detail::scene(go->sceneHandle_)->roots.push_back(this);
    }
    if (worldPositionStays) {
        // The fields are written directly so that the one MarkChanged below covers all three, and
        // also the case where only the parent changed.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRot : worldRot).normalized();
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one;
        localScale_ = Vector3::Scale(worldScale, SafeInverseScale(ps));
    }
    MarkChanged();

    // Callbacks run only after links and pose agree. parent_ is read again afterwards, since a
    // callback may have moved the object.
    go->SendTransformParentChanged();
    if (oldParent && oldParent->alive()) oldParent->sceneObject()->SendTransformChildrenChanged();
    if (parent_) parent_->sceneObject()->SendTransformChildrenChanged();
    go->RefreshActive();
}

}  // namespace engine
