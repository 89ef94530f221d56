#pragma once
// Colliders: the shapes of bodies. A collider joins the Rigidbody of its own object or of the
// nearest parent that has an enabled one; without one it is a static body of its own at its
// object's pose (moving the object moves it). Sizes are in the object's space and scale with
// it. A trigger collider reports overlaps and pushes nothing.
//
// The collider exists in the world while the component is enabled. Changing the shape,
// centre or trigger flag of an enabled collider rebuilds it. A collider on a child keeps the
// pose it had relative to its Rigidbody when it joined; call Refresh() after moving it.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/StaticMesh.h"

namespace physics {

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;

class Collider : public engine::Component {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Surface of a collider that is a static body of its own, taken when it is created.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body it belongs to, or none for a static collider.
    Rigidbody* AttachedRigidbody() const { return _rigidbody; }
    ColliderId Id() const { return _id; }
    bool InWorld() const { return !_id.IsNone(); }
    // Builds the collider again from the current transforms and settings.
    void Refresh();
    // Where a ray starting at or inside the collider's box leaves it again, along `direction`
    // (unit); false when the ray misses the box.
    bool RayExit(glm::vec3 origin, glm::vec3 direction, float& distance) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the object's frame, scaled by the object's lossy scale; the centre is added.
    virtual ColliderDesc Describe(glm::vec3 scale) const = 0;
    // Triangle meshes cannot move: such colliders never join a Rigidbody.
    virtual bool CanMove() const { return true; }
    // False while there is nothing to build yet (a mesh collider before SetMesh).
    virtual bool HasShape() const { return true; }
    // Half extents of a box around the shape in the object's frame, scale included.
    virtual glm::vec3 HalfExtents(glm::vec3 scale) const = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    void Acquire();
    void Release();
    void Detach();  // the Rigidbody took the collider with it
    void Forget();  // the system is gone
    Rigidbody* FindRigidbody() const;

    glm::vec3 _center{0.0f};
    int _registry = -1;  // slot in the system's list

    PhysicsSystem* _system = nullptr;
    Rigidbody* _rigidbody = nullptr;
    BodyId _ownBody;  // static colliders only
    ColliderId _id;
    glm::mat4 _syncedMatrix{1.0f};  // the object's matrix when the static body was last placed
    int _syncedLayer = 0;
    std::uint32_t _syncedStateVersion = 0;
    std::uint32_t _serial = 0;  // when it was registered with the system: later ones are larger
    bool _isTrigger = false;
    bool _warned = false;
};

class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }  // full edge lengths
    void SetSize(glm::vec3 size);

protected:
    ColliderDesc Describe(glm::vec3 scale) const override;
    glm::vec3 HalfExtents(glm::vec3 scale) const override { return 0.5f * _size * scale; }

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ColliderDesc Describe(glm::vec3 scale) const override;
    glm::vec3 HalfExtents(glm::vec3 scale) const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }  // total, both caps included
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

protected:
    ColliderDesc Describe(glm::vec3 scale) const override;
    glm::vec3 HalfExtents(glm::vec3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

// A static triangle mesh (ground, buildings). Triangles are index triples into the vertices.
class MeshCollider : public Collider {
public:
    // Builds the mesh's search tree now; a loader with many meshes makes them in parallel
    // with StaticMesh::Make and hands them over ready.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    void SetMesh(std::shared_ptr<const StaticMesh> mesh);
    const std::shared_ptr<const StaticMesh>& Mesh() const { return _mesh; }

protected:
    ColliderDesc Describe(glm::vec3 scale) const override;
    bool CanMove() const override { return false; }
    bool HasShape() const override { return _mesh != nullptr; }
    glm::vec3 HalfExtents(glm::vec3 scale) const override;

private:
    std::shared_ptr<const StaticMesh> _mesh;
};

}  // namespace physics
