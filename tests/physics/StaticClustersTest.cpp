// Static boxes share simulation objects by square, layer and surface. Each box must still
// answer as itself: rays, overlaps and contacts name its own body and collider, whatever
// happened to its neighbours in the same square.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "tests/physics/PhysicsTestWorld.h"

using namespace physics;
using namespace physics_test;

namespace {

BodyId StaticBox(PhysicsWorld& world, glm::vec3 position, glm::vec3 half, int layer = 0, std::uint64_t user = 0) {
    BodyDesc desc;
    desc.Type = BodyType::Static;
    desc.Position = position;
    desc.Layer = layer;
    desc.UserHandle = user;
    desc.Colliders.push_back(ColliderDesc::Box(half));
    return world.CreateBody(desc);
}

// The body a downward ray from high above `x, z` hits first, or an empty id.
BodyId HitFromAbove(const PhysicsWorld& world, float x, float z, std::uint32_t mask = kAllLayers) {
    RaycastHit hit;
    if (!world.Raycast({x, 50.0f, z}, {0.0f, -1.0f, 0.0f}, 100.0f, hit, mask)) return {};
    return hit.Collider.Body;
}

TEST(StaticClusters, EachBoxAnswersAsItselfThroughRemovalsMovesAndLayerChanges) {
    PhysicsWorld world;
    // A row of posts 2 m apart, all in one square; the taller the further along.
    std::vector<BodyId> posts;
    for (int i = 0; i < 12; ++i)
        posts.push_back(StaticBox(world, {2.0f * static_cast<float>(i), 0.0f, 0.0f},
                                  {0.4f, 1.0f + 0.1f * static_cast<float>(i), 0.4f}, 0, 100 + i));
    for (int i = 0; i < 12; ++i) ASSERT_EQ(HitFromAbove(world, 2.0f * static_cast<float>(i), 0.0f), posts[i]);

    // Removing some shuffles the others inside their shared object.
    for (const int i : {0, 5, 11, 3}) world.DestroyBody(posts[i]);
    for (int i = 0; i < 12; ++i) {
        const bool gone = i == 0 || i == 5 || i == 11 || i == 3;
        const BodyId hit = HitFromAbove(world, 2.0f * static_cast<float>(i), 0.0f);
        if (gone) EXPECT_FALSE(world.IsValid(hit)) << "post " << i << " was removed";
        else EXPECT_EQ(hit, posts[i]) << "post " << i;
    }

    // A post moved far away (another square) is found there and no longer where it stood.
    world.SetPose(posts[7], {500.0f, 0.0f, 300.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(HitFromAbove(world, 500.0f, 300.0f), posts[7]);
    EXPECT_FALSE(world.IsValid(HitFromAbove(world, 14.0f, 0.0f)));
    EXPECT_EQ(HitFromAbove(world, 16.0f, 0.0f), posts[8]);

    // A layer change takes the post out of rays that do not look at its new layer.
    world.SetLayer(posts[8], 4);
    EXPECT_FALSE(world.IsValid(HitFromAbove(world, 16.0f, 0.0f, LayerBit(0))));
    EXPECT_EQ(HitFromAbove(world, 16.0f, 0.0f, LayerBit(4)), posts[8]);
    EXPECT_EQ(HitFromAbove(world, 18.0f, 0.0f, LayerBit(0)), posts[9]);

    // Overlaps name each box once.
    const std::vector<ColliderInfo> near = world.OverlapSphere({3.0f, 0.0f, 0.0f}, 1.8f);
    std::set<std::uint64_t> users;
    for (const ColliderInfo& c : near) users.insert(c.BodyUserHandle);
    EXPECT_EQ(users, (std::set<std::uint64_t>{101, 102}));
}

TEST(StaticClusters, ABoxOnTwoNeighboursTouchesEachOfThemAsItsOwnPair) {
    PhysicsWorld world;
    const BodyId left = StaticBox(world, {-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
    const BodyId right = StaticBox(world, {1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
    const BodyId plank = world.CreateBody(DynamicBox({0.0f, 0.6f, 0.0f}, {1.5f, 0.1f, 0.5f}, 5.0f));

    std::map<std::uint32_t, int> enters;  // static body index -> enter events
    Simulate(world, 4.0f, [&] {
        for (const CollisionEvent& e : world.CollisionEvents()) {
            const ColliderInfo& other = e.A.Body == plank ? e.B : e.A;
            if (e.Phase == ContactPhase::Enter) ++enters[other.Body.Index];
            EXPECT_TRUE(other.Body == left || other.Body == right);
        }
    });
    EXPECT_EQ(enters[left.Index], 1);
    EXPECT_EQ(enters[right.Index], 1);
    EXPECT_NEAR(world.GetPosition(plank).y, 0.1f, 0.02f);

    // Taking one neighbour away ends its pair only.
    world.DestroyBody(left);
    world.Step(kDt);
    EXPECT_TRUE(world.IsValid(plank));
    world.Step(kDt);
    EXPECT_EQ(HitFromAbove(world, 1.0f, 0.0f), plank);
}

}  // namespace
