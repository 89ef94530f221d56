/*
 * Puts collider components into the physics world and takes them out again. Enabling runs Acquire,
 * which describes the shape at the object's present scale and either adds it to the nearest usable
 * Rigidbody or creates a static body for it; only then is the collider registered with the system.
 * Release undoes this, and the shape setters go through Refresh, which does both in turn. _system
 * is set only while the collider is registered, and then either _rigidbody or _ownBody tells which
 * kind it is. Subclasses supply the shape and its half extents.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/ComponentSupport.h"

namespace physics {

void Collider::OnEnable() { Acquire(); }
void Collider::OnDisable() { Release(); }

void Collider::SetCenter(glm::vec3 center) {
    _center = center;
    Refresh();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    Refresh();
}

void Collider::Refresh() {
    // A disabled collider only stores the new setting, and OnEnable builds from it later. An
    // enabled one is registered anew, so an Id() read earlier must not be kept across this call.
    if (!IsActiveAndEnabled()) return;
    Release();
    Acquire();
}

Rigidbody* Collider::FindRigidbody() const {
    for (const engine::GameObject* go = &GetGameObject(); go; go = go->Parent()) {
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        // A Rigidbody without a body in the world has nothing to attach to, so the search goes on
        // upward.
        if (rb && rb->IsActiveAndEnabled() && rb->HasBody()) return rb;
    }
    return nullptr;
}

void Collider::Acquire() {
    if (InWorld() || !HasShape()) return;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        // _warned is shared by both warnings in this method, so a collider logs one of them once
        // and then stays quiet.
        if (!_warned)
            detail::ComponentWarning("collider on '" + Name() +
                                     "' found no physics system; create a PhysicsSystem before enabling colliders");
        _warned = true;
        return;
    }
    const engine::Transform& t = GetTransform();
    const engine::GameObject& go = GetGameObject();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    ColliderDesc desc = Describe(scale);
    desc.IsTrigger = _isTrigger;
    desc.Tag = go.Tag();
    // World events and ray hits carry this handle back, and FindCollider turns it into the
    // component again.
    desc.UserHandle = InstanceId();
    const glm::vec3 center = _center * scale;

    Rigidbody* rb = FindRigidbody();
    if (rb && !CanMove()) {
        if (!_warned)
            detail::ComponentWarning("mesh collider on '" + Name() +
                                     "' stays static: triangle meshes cannot move with the Rigidbody above it; "
                                     "use boxes, spheres or capsules on moving bodies");
        _warned = true;
        rb = nullptr;
    }
    PhysicsWorld& world = system->World();
    if (rb) {
        glm::vec3 position;
        glm::quat rotation;
        detail::RelativePose(rb->GetTransform(), t, position, rotation);
        // The scaled centre lies along this object's axes and must be turned into the body's: for
        // a child at (1, 0, 0) turned 90 degrees about Y, a centre of (0, 0, 1) ends at (2, 0, 0).
        desc.LocalPosition = position + rotation * center;
        desc.LocalRotation = rotation;
        _id = world.AddCollider(rb->Id(), desc);
        // _system is still null here, so a refused shape leaves nothing for Release to undo.
        if (_id.IsNone()) return;
        _rigidbody = rb;
        rb->_colliders.push_back(this);
    } else {
        desc.LocalPosition = center;
        BodyDesc body;
        body.Type = BodyType::Static;
        body.Position = t.Position();
        body.Rotation = t.Rotation();
        body.Layer = go.Layer();
        body.UserHandle = InstanceId();
        body.Friction = friction;
        body.Restitution = bounciness;
        body.Colliders.push_back(std::move(desc));
        _ownBody = world.CreateBody(body);
        if (_ownBody.IsNone()) return;
        const std::vector<ColliderId> ids = world.GetColliders(_ownBody);
        if (ids.empty()) {  // the shape was refused (the world said why)
            world.DestroyBody(_ownBody);
            _ownBody = {};
            return;
        }
        _id = ids.front();
        _syncedMatrix = t.LocalToWorldMatrix();
    }
    _system = system;
    _syncedLayer = go.Layer();
    system->Add(this);
}

void Collider::Release() {
    if (!_system) return;
    PhysicsWorld& world = _system->World();
    if (_rigidbody) {
        world.RemoveCollider(_id);
        std::erase(_rigidbody->_colliders, this);
    } else if (!_ownBody.IsNone()) {
        world.DestroyBody(_ownBody);
    }
    _system->Remove(this);
    Forget();
}

// The shape has already left the world with its body, so there is no RemoveCollider call. The
// Rigidbody's own _colliders list is left to the caller.
void Collider::Detach() {
    if (_system) _system->Remove(this);
    Forget();
}

void Collider::Forget() {
    _system = nullptr;
    _rigidbody = nullptr;
    _ownBody = {};
    _id = {};
}

// Slab test along the object's own axes. Only position and rotation are undone, while the scale
// goes into the half extents, so distances stay in world units. From the near face of a unit box
// along z, o = -0.5 and d = 1 give enter 0 and exit 1.
bool Collider::RayExit(glm::vec3 origin, glm::vec3 direction, float& distance) const {
    const engine::Transform& t = GetTransform();
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const glm::quat inverse = glm::inverse(t.Rotation());
    const glm::vec3 o = inverse * (origin - t.Position()) - _center * scale;
    const glm::vec3 d = inverse * direction;
    const glm::vec3 h = HalfExtents(scale);
    float enter = -1e30f;
    float exit = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to two faces either runs between them or misses; dividing by d would blow
        // up.
        if (std::fabs(d[i]) < 1e-8f) {
            if (std::fabs(o[i]) > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i];
        float b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    // The box was missed or lies wholly behind the origin; distance is left as it was.
    if (exit < std::max(enter, 0.0f)) return false;
    distance = exit;
    return true;
}

void BoxCollider::SetSize(glm::vec3 size) {
    _size = size;
    Refresh();
}

ColliderDesc BoxCollider::Describe(glm::vec3 scale) const { return ColliderDesc::Box(0.5f * _size * scale); }

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

ColliderDesc SphereCollider::Describe(glm::vec3 scale) const {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    return ColliderDesc::Sphere(_radius * std::max({scale.x, scale.y, scale.z}));
}

glm::vec3 SphereCollider::HalfExtents(glm::vec3 scale) const {
    return glm::vec3(_radius * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Refresh();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    Refresh();
}

ColliderDesc CapsuleCollider::Describe(glm::vec3 scale) const {
    // The length scales along the axis, the radius with the larger of the other two.
    float along = scale.y;
    // Radius 0.5 and height 2 along Y at scale (1, 3, 2) give radius 1 and height 6.
    float across = std::max(scale.x, scale.z);
    if (_direction == Axis::X) {
        along = scale.x;
        across = std::max(scale.y, scale.z);
    } else if (_direction == Axis::Z) {
        along = scale.z;
        across = std::max(scale.x, scale.y);
    }
    return ColliderDesc::Capsule(_radius * across, _height * along, _direction);
}

glm::vec3 CapsuleCollider::HalfExtents(glm::vec3 scale) const {
    const ColliderDesc d = Describe(scale);
    glm::vec3 h(d.Radius);
    const int axis = _direction == Axis::X ? 0 : _direction == Axis::Y ? 1 : 2;
    // A height below two radii would otherwise make the box smaller than the caps.
    h[axis] = std::max(0.5f * d.Height, d.Radius);
    return h;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    std::size_t dropped = 0;
    std::shared_ptr<const StaticMesh> mesh = StaticMesh::Make(std::move(vertices), std::move(indices), &dropped);
    if (dropped > 0)
        detail::ComponentWarning("mesh collider '" + Name() + "': skipped " + std::to_string(dropped) +
                                 " triangles with indices out of range or an incomplete triple");
    SetMesh(std::move(mesh));
}

void MeshCollider::SetMesh(std::shared_ptr<const StaticMesh> mesh) {
    _mesh = std::move(mesh);
    // A null mesh takes an enabled collider out of the world, as HasShape turns false and Acquire
    // stops early.
    Refresh();
}

ColliderDesc MeshCollider::Describe(glm::vec3 scale) const {
    if (!_mesh) return ColliderDesc::TriangleMesh(std::span<const glm::vec3>{}, std::span<const std::uint32_t>{});
    // Unscaled objects share one mesh; a scaled one pays for a copy on each rebuild.
    if (scale == glm::vec3(1.0f)) return ColliderDesc::TriangleMesh(_mesh);
    // A scaled object gets triangles of its own, scaled.
    std::vector<glm::vec3> scaled(_mesh->Vertices().size());
    std::transform(_mesh->Vertices().begin(), _mesh->Vertices().end(), scaled.begin(),
                   [&](glm::vec3 v) { return v * scale; });
    return ColliderDesc::TriangleMesh(scaled, _mesh->CopyIndices());
}

glm::vec3 MeshCollider::HalfExtents(glm::vec3 scale) const { return _mesh ? _mesh->MaxAbs() * glm::abs(scale) : glm::vec3(0.0f); }

}  // namespace physics
