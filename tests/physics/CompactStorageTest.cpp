// The world keeps little per collider: static boxes of one size share one shape, static bodies
// keep their few colliders in place, tags are kept once, and mesh triangles are stored in 16
// bits where they can be. Each collider must still answer with its own size, tag and place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/StaticMesh.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

BodyId StaticBox(PhysicsWorld& world, glm::vec3 position, glm::vec3 half) {
    BodyDesc desc;
    desc.Position = position;
    desc.Colliders.push_back(ColliderDesc::Box(half));
    return world.CreateBody(desc);
}

// Where a ray straight down from high above `x, z` meets the first surface, or -1e9.
float TopAt(const PhysicsWorld& world, float x, float z) {
    RaycastHit hit;
    if (!world.Raycast({x, 100.0f, z}, {0.0f, -1.0f, 0.0f}, 200.0f, hit)) return -1e9f;
    return hit.Point.y;
}

// How far a box reaches from `centre` along the axis `axis`, found with a ray from outside.
float Reach(const PhysicsWorld& world, glm::vec3 centre, int axis) {
    glm::vec3 dir(0.0f);
    dir[axis] = -1.0f;
    RaycastHit hit;
    if (!world.Raycast(centre - 40.0f * dir, dir, 40.0f, hit)) return -1.0f;
    return hit.Point[axis] - centre[axis];
}

TEST(CompactStorage, BoxesOfOneSizeKeepTheirOwnSizeThroughRemovalsAndNewSizes) {
    PhysicsWorld world;
    // Boxes 100 m apart, their sizes drawn from a few (so many share) and some of their own.
    struct Placed {
        BodyId Body;
        glm::vec3 Position;
        glm::vec3 Half;
    };
    std::mt19937 random(7);
    const auto size = [&](int i) {
        if (i % 3 == 0) return glm::vec3(0.5f + 0.01f * static_cast<float>(random() % 1000), 1.0f, 0.7f);
        // Two sizes a side: many boxes share all three, many differ in one only.
        const auto pick = [&](float a, float b) { return random() % 2 == 0 ? a : b; };
        return glm::vec3(pick(0.3f, 0.6f), pick(1.0f, 1.5f), pick(0.5f, 0.9f));
    };
    std::vector<Placed> boxes;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p(100.0f * static_cast<float>(i % 20), 0.0f, 100.0f * static_cast<float>(i / 20));
        const glm::vec3 h = size(i);
        boxes.push_back({StaticBox(world, p, h), p, h});
    }
    // Take half away in a shuffled order and put new ones of other sizes in their places, as a
    // collider that changes size is made anew.
    std::vector<int> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t n = 0; n < order.size() / 2; ++n) world.DestroyBody(boxes[static_cast<std::size_t>(order[n])].Body);
    for (std::size_t n = 0; n < order.size() / 2; n += 2) {
        Placed& b = boxes[static_cast<std::size_t>(order[n])];
        b.Half = size(static_cast<int>(n) + 1);
        b.Body = StaticBox(world, b.Position, b.Half);
    }
    for (std::size_t n = 0; n < order.size(); ++n) {
        const Placed& b = boxes[static_cast<std::size_t>(order[n])];
        const bool gone = n < order.size() / 2 && n % 2 == 1;
        if (gone) {
            EXPECT_LT(TopAt(world, b.Position.x, b.Position.z), -1e8f) << "box " << order[n];
            continue;
        }
        EXPECT_NEAR(TopAt(world, b.Position.x, b.Position.z), b.Half.y, 1e-4f) << "box " << order[n];
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(Reach(world, b.Position, axis), b.Half[axis], 1e-4f) << "box " << order[n] << " axis " << axis;
    }
}

TEST(CompactStorage, AStaticBodyKeepsItsCollidersInOrderWithTheirTags) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.Position = {0.0f, 0.0f, 0.0f};
    const BodyId body = world.CreateBody(desc);
    std::vector<ColliderId> parts;
    for (int i = 0; i < 5; ++i) {
        ColliderDesc part = ColliderDesc::Box({0.5f, 0.5f + 0.25f * static_cast<float>(i), 0.5f});
        part.LocalPosition = {3.0f * static_cast<float>(i), 0.0f, 0.0f};
        part.Tag = i % 2 == 0 ? "kerb" : "post";
        part.UserHandle = 10 + static_cast<std::uint64_t>(i);
        parts.push_back(world.AddCollider(body, part));
    }
    EXPECT_EQ(world.GetColliders(body), parts);
    world.RemoveCollider(parts[1]);
    world.SetColliderTag(parts[3], "sign");
    parts.erase(parts.begin() + 1);
    EXPECT_EQ(world.GetColliders(body), parts);

    const char* tags[] = {"kerb", "", "kerb", "sign", "kerb"};
    for (int i = 0; i < 5; ++i) {
        RaycastHit hit;
        const bool found = world.Raycast({3.0f * static_cast<float>(i), 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit);
        if (i == 1) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << "part " << i;
        EXPECT_EQ(hit.Collider.Body, body);
        EXPECT_EQ(hit.Collider.UserHandle, 10u + static_cast<std::uint64_t>(i));
        EXPECT_EQ(hit.Collider.Tag, tags[i]);
        EXPECT_NEAR(hit.Point.y, 0.5f + 0.25f * static_cast<float>(i), 1e-4f);
    }
    // Moving the body moves every part with it.
    world.SetPose(body, {0.0f, 2.0f, 50.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(TopAt(world, 12.0f, 50.0f), 3.5f, 1e-4f);
    EXPECT_LT(TopAt(world, 12.0f, 0.0f), -1e8f);
}

// A sloped grid of n x n vertices, 1 m apart, its height 0.05 x.
std::shared_ptr<const StaticMesh> Slope(int n, std::vector<std::uint32_t>* indicesOut = nullptr) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) vertices.emplace_back(static_cast<float>(x), 0.05f * static_cast<float>(x), static_cast<float>(z));
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    if (indicesOut) *indicesOut = indices;
    return StaticMesh::Make(std::move(vertices), std::move(indices));
}

// Up to 65,536 vertices the triangles are kept in 16 bits, beyond in 32: both answer alike.
class MeshIndices : public ::testing::TestWithParam<int> {};

TEST_P(MeshIndices, RaysFindTheSurfaceAndTheTrianglesComeBackAsGiven) {
    const int n = GetParam();
    std::vector<std::uint32_t> given;
    const auto mesh = Slope(n, &given);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), given.size() / 3);
    EXPECT_EQ(mesh->CopyIndices(), given);
    EXPECT_EQ(mesh->Vertices().size(), static_cast<std::size_t>(n) * static_cast<std::size_t>(n));

    PhysicsWorld world;
    BodyDesc desc;
    desc.Colliders.push_back(ColliderDesc::TriangleMesh(mesh));
    world.CreateBody(desc);
    std::mt19937 random(3);
    const float span = static_cast<float>(n - 1);
    for (int i = 0; i < 200; ++i) {
        const float x = span * static_cast<float>(random() % 10000) / 10000.0f;
        const float z = span * static_cast<float>(random() % 10000) / 10000.0f;
        EXPECT_NEAR(TopAt(world, x, z), 0.05f * x, 1e-3f) << x << ", " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MeshIndices, ::testing::Values(40, 256, 257),
                         [](const auto& info) { return std::to_string(info.param * info.param) + "Vertices"; });

using SharedBoxes = PhysicsScene;

// Two street posts of one size share a shape inside the world; resizing one (which makes its
// collider anew) must leave the other as it was.
TEST_F(SharedBoxes, ResizingOneBoxLeavesItsTwinAlone) {
    engine::GameObject* a = engine::GameObject::Create("A");
    a->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* boxA = a->AddComponent<BoxCollider>();
    boxA->SetSize({1.0f, 2.0f, 1.0f});
    engine::GameObject* b = engine::GameObject::Create("B");
    b->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto* boxB = b->AddComponent<BoxCollider>();
    boxB->SetSize({1.0f, 2.0f, 1.0f});
    Frames(1);

    const auto top = [&](float x) {
        RaycastHitInfo hit;
        return Physics().Raycast({x, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 40.0f, hit) ? hit.point.y : -1e9f;
    };
    EXPECT_NEAR(top(0.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(top(10.0f), 1.0f, 1e-4f);

    boxA->SetSize({1.0f, 6.0f, 1.0f});
    Frames(1);
    EXPECT_NEAR(top(0.0f), 3.0f, 1e-4f);
    EXPECT_NEAR(top(10.0f), 1.0f, 1e-4f);

    // And back: both of one size again, each where it stands.
    boxB->SetSize({1.0f, 6.0f, 1.0f});
    boxA->SetSize({1.0f, 2.0f, 1.0f});
    Frames(1);
    EXPECT_NEAR(top(0.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(top(10.0f), 3.0f, 1e-4f);
    a->SetActive(false);
    Frames(1);
    EXPECT_LT(top(0.0f), -1e8f);
    EXPECT_NEAR(top(10.0f), 3.0f, 1e-4f);
}

}  // namespace
