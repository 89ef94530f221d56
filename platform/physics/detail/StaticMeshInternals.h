#pragma once
// What a StaticMesh holds for the simulation: the triangle arrays as it reads them and one
// shape with the finished search tree, which every collider of the mesh shares.

#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/StaticMesh.h"

namespace physics {

struct StaticMesh::Internals {
    std::unique_ptr<btTriangleIndexVertexArray> Array;
    std::unique_ptr<btBvhTriangleMeshShape> Shape;
};

}  // namespace physics
