/*
 * Turns the local position, rotation and scale of a transform into world values and back, walking
 * the parent chain held by the owning GameObject. Local setters end in MarkDirty, which
 * invalidates the cached matrix of the transform and its descendants; LocalToWorldMatrix rebuilds
 * it on the next read. World setters convert their argument with the parent's matrix or rotation
 * and then go through the local setters. Rotation and LossyScale are not cached and multiply their
 * way up to the root on each call.
 */
#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

// QuatToEuler takes this product apart again, so the order in the two must change together.
glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// The angles need not be the ones that were set: (100, 0, 0) reads back as about (80, 180, 180),
// since asin keeps x within 90 degrees of zero before the wrap below.
glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z.
    const glm::mat3 m = glm::mat3_cast(q);
    float x, y, z;
    const float sx = -m[2][1];
    // Within about 0.8 degrees of the pole, y and z turn about the same axis and only their
    // difference (here) or sum (next branch) is known, so z becomes 0 and y takes it all. This
    // also keeps asin from seeing a value rounded past 1.
    if (sx >= 0.9999f) {
        x = glm::half_pi<float>();
        y = std::atan2(m[1][0], m[0][0]);
        z = 0.0f;
    } else if (sx <= -0.9999f) {
        x = -glm::half_pi<float>();
        y = std::atan2(-m[1][0], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Wraps negative angles: -30 reads as 330.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    }
    return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // With forward along up the cross product vanishes. World Z then stands in for up, and if that
    // fails too, world X is taken as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// A dirty transform always has dirty descendants (a child's matrix cannot be computed
// without its parent's), so marking can stop at the first one already dirty.
void Transform::MarkDirty() {
    if (_dirty) return;
    _dirty = true;
    _owner.NoteChange();
    for (const auto& child : _owner.Children()) child->GetTransform().MarkDirty();
}

void Transform::MarkTreeDirty() {
    // No early stop here: an object that was already dirty still has to note its change after the
    // move.
    _dirty = true;
    _owner.NoteChange();
    for (const auto& child : _owner.Children()) child->GetTransform().MarkTreeDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    _localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

// Const, yet it fills the cache, so threads must not read a dirty transform at the same time. The
// reference points at that cache, and its value changes with a later rebuild.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        // Translation * rotation * scale, built directly; both it and the parent's matrix are
        // affine, so their product needs only the upper three rows (the same sums, in the same
        // order, as the full product).
        const glm::mat3 r = glm::mat3_cast(_localRotation);
        const glm::vec3 c0 = r[0] * _localScale.x;
        const glm::vec3 c1 = r[1] * _localScale.y;
        const glm::vec3 c2 = r[2] * _localScale.z;
        const Transform* parent = Parent();
        if (!parent) {
            _localToWorld = glm::mat4(glm::vec4(c0, 0.0f), glm::vec4(c1, 0.0f), glm::vec4(c2, 0.0f),
                                      glm::vec4(_localPosition, 1.0f));
        } else {
            const glm::mat4& m = parent->LocalToWorldMatrix();
            const auto apply = [&m](const glm::vec3& v) {
                return glm::vec3(m[0]) * v.x + glm::vec3(m[1]) * v.y + glm::vec3(m[2]) * v.z;
            };
            // For an unrotated parent at (10, 0, 0) with scale 2, a child at (1, 0, 0) lands at 2
            // * 1 + 10 = 12 on x.
            _localToWorld = glm::mat4(glm::vec4(apply(c0), 0.0f), glm::vec4(apply(c1), 0.0f),
                                      glm::vec4(apply(c2), 0.0f),
                                      glm::vec4(apply(_localPosition) + glm::vec3(m[3]), 1.0f));
        }
        _dirty = false;
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

// A product per axis that ignores rotation, so a rotated child under an unevenly scaled parent
// gets an approximation.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = Parent();
    // The inverse matrix undoes the parent's scale as well, so it needs a parent chain without a
    // zero scale.
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& d) { SetPosition(Position() + d); }
// Multiplying on the right turns about the local axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& e) { SetLocalRotation(_localRotation * EulerToQuat(e)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    // A target at the transform's own position gives the identity rotation.
    SetRotation(LookRotation(target - Position(), up));
}

Transform* Transform::Parent() const {
    GameObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    for (const Transform* t = parent; t; t = t->Parent()) {
        if (t == this) return;  // would make a cycle
    }
    // Read before the owner changes parents, because these values come from the old chain.
    const glm::vec3 pos = Position();
    const glm::quat rot = Rotation();
    const glm::vec3 scale = LossyScale();
    _owner.SetParentInternal(parent ? &parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5; the floor avoids a division
        // by zero.
        SetLocalScale(scale / glm::max(ps, glm::vec3(1e-6f)));
    }
    MarkDirty();
}

int Transform::ChildCount() const { return static_cast<int>(_owner.Children().size()); }
Transform& Transform::GetChild(int index) const { return _owner.Children().at(index)->GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : _owner.Children()) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return &child->GetTransform();
        // Siblings may share a name: when the first "a" holds no "b", the search for "a/b" goes on
        // to the next "a".
        if (Transform* t = child->GetTransform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const { return _owner.SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { _owner.SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { _owner.SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { _owner.SetSiblingIndex(0); }

Transform& Transform::Root() {
    Transform* t = this;
    while (t->Parent()) t = t->Parent();
    return *t;
}

}  // namespace engine
