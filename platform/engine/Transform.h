#pragma once
// Position, rotation and scale of a game object relative to its parent. The hierarchy itself
// (parent and ordered children) is owned by GameObject; Transform answers the world queries.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }

    // Local (relative to the parent).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Axes in world space (+Z forward, +Y up, +X right).
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void Translate(const glm::vec3& worldDelta);
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy (delegates to the owner).
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& Root();

    // Internal: a change of this transform or of an ancestor invalidates the cached matrix (and
    // notes the owner's change for whoever watches it).
    void MarkDirty();
    void MarkTreeDirty();  // after a move in the hierarchy

private:
    GameObject& _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _dirty = true;
};

// Rotation helpers used everywhere: Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
