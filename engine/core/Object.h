#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct Internals;
}

class SceneObject;
class Transform;
struct Vector3;
struct Quaternion;

/// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

/// Base of everything that lives in a scene: scene objects and their components.
class Object {
public:
    virtual ~Object() = default;
    Object& operator=(const Object&) = delete;

    /// A component's name is its scene object's name.
    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;
    int GetInstanceID() const { return id_; }
    /// False once destroyed (DestroyImmediate, or a Destroy that has taken effect).
    bool alive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

    /// Destroys a scene object or a component at the end of the frame, or `delay` seconds (scaled time) later.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Destroys at once: OnDisable and OnDestroy run before this returns. Memory is released at the end of the
    /// frame, so a caller that destroys its own object may still return through its own code.
    static void DestroyImmediate(Object* obj);
    /// Keeps the root of `obj` across scene loads.
    static void KeepAcrossScenes(Object* obj);

    /// A copy of `original` with its children and components, at the root of the active scene. Handles inside
    /// the copy that pointed into the original now point to the matching copies.
    static SceneObject* Instantiate(const SceneObject* original);
    static SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays = false);
    static SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent = nullptr);

    /// The first component of type T on an object active in the hierarchy (or on any object when
    /// `includeInactive`), disabled components included.
    template <class T>
    static T* FindFirst(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindAll(bool includeInactive = false);

protected:
    Object();
    /// A copy starts life as a new object with a new id.
    Object(const Object& source);

private:
    friend class Runtime;
    friend struct detail::Internals;
    void MarkDestroyed() { life_->alive = false; }
    int id_;
    std::shared_ptr<LifeToken> life_;
};

/// True when `obj` is set and not destroyed: the platform's presence test.
inline bool IsAlive(const Object* obj) { return obj && obj->alive(); }

}  // namespace engine
