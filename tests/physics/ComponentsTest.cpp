/*
 * Builds small scenes of GameObjects with physics components and checks the traffic both ways:
 * component and transform changes must reach the physics world, and simulated poses, contacts and
 * wheel hits must come back to the objects. AddBox and AddMover set up the bodies, Frames or
 * Seconds advance the scene, and HitsAt then asks with a downward ray which object stands at a
 * place. Recorder components collect hooks along the way for checks after the run. Transform, tag
 * and layer edits are looked up in the world only after a frame, while adding or enabling a
 * component is expected to show in InWorld at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "tests/physics/PhysicsScene.h"

using namespace physics;
using physics_test::PhysicsScene;

namespace {

// Writes down every physics hook it receives: "<hook> <other object's name>".
class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<engine::Collision> collisions;
    Collider* lastOther = nullptr;

    void OnTriggerEnter(engine::Component& other) override { Note("trigger-enter", other); }
    void OnTriggerStay(engine::Component& other) override { Note("trigger-stay", other); }
    void OnTriggerExit(engine::Component& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        calls.push_back("collision-enter " + c.gameObject->Name());
        // Keeps a copy, since the hook gets only a reference and the tests read velocity, normal
        // and point after the run has ended.
        collisions.push_back(c);
    }

    int Count(const std::string& call) const {
        int n = 0;
        // Compares the whole string, so a call counts only when both the hook and the other
        // object's name match.
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

private:
    void Note(const char* hook, engine::Component& other) {
        calls.push_back(std::string(hook) + " " + other.Name());
        // Each trigger hook overwrites this, exits included, so after a run it holds the other
        // side of the last call. It turns null when that component is not a Collider.
        lastOther = dynamic_cast<Collider*>(&other);
    }
};

// The size is the full edge length: the default box reaches 0.5 m from its centre and so rests on
// ground at height 0 with its centre at 0.5. Without `dynamic` there is no Rigidbody, and the box
// is static.
engine::GameObject* AddBox(const std::string& name, glm::vec3 position, bool dynamic, glm::vec3 size = glm::vec3(1.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    if (dynamic) go->AddComponent<Rigidbody>()->SetMass(10.0f);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// Only the first surface within 20 m below `from` counts, so `from` must lie above whatever might
// cover the expected object. Passing nullptr asks for nothing at all along the ray; ground
// underneath would make that check fail.
bool HitsAt(const PhysicsSystem& physics, glm::vec3 from, const engine::GameObject* expected) {
    RaycastHitInfo hit;
    if (!physics.Raycast(from, {0.0f, -1.0f, 0.0f}, 20.0f, hit)) return expected == nullptr;
    return hit.gameObject == expected;
}

using ComponentSync = PhysicsScene;

TEST_F(ComponentSync, DynamicBodyCarriesItsObjectAndChildColliders) {
    AddGround();
    engine::GameObject* crate = AddBox("Crate", {0.0f, 3.0f, 0.0f}, true);
    // A second collider on a child becomes part of the same body.
    engine::GameObject* lid = engine::GameObject::Create("Lid", &crate->GetTransform());
    // The crate's top is 0.5 above its centre and the lid is 0.25 half high, so 0.75 sets the lid
    // flush on top. With the crate at rest at 0.5 the lid must be at 0.5 + 0.75 = 1.25, and a ray
    // from above meets it before the crate.
    lid->GetTransform().SetLocalPosition({0.0f, 0.75f, 0.0f});
    lid->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});

    Seconds(3.0f);

    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(lid->GetTransform().Position().y, 1.25f, 0.02f);
    EXPECT_EQ(lid->GetComponent<BoxCollider>()->AttachedRigidbody(), crate->GetComponent<Rigidbody>());
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 0.0f}, lid));
}

// Covers the three kinds of body side by side: a static collider without Rigidbody, a kinematic
// body and a dynamic one. All are moved through their transforms alone, 30 m along z.
TEST_F(ComponentSync, MovedTransformsReachTheWorldAtTheNextStep) {
    engine::GameObject* wall = AddBox("Wall", {0.0f, 0.0f, 0.0f}, false);
    engine::GameObject* lift = AddBox("Lift", {10.0f, 0.0f, 0.0f}, true);
    lift->GetComponent<Rigidbody>()->SetKinematic(true);
    engine::GameObject* ball = AddBox("Ball", {20.0f, 0.0f, 0.0f}, true);
    Rigidbody* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity({0.0f, 0.0f, 2.0f});
    Frames(1);

    wall->GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    lift->GetTransform().SetPosition({10.0f, 0.0f, 30.0f});
    ball->GetTransform().SetPosition({20.0f, 0.0f, 30.0f});
    EXPECT_FLOAT_EQ(ballBody->Position().z, 30.0f);  // the body reports where it is going to be
    Frames(1);

    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 30.0f}, wall));
    // The old place must be empty as well, which shows that the collider was moved and not added a
    // second time.
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 0.0f}, nullptr));
    EXPECT_TRUE(HitsAt(Physics(), {10.0f, 5.0f, 30.0f}, lift));
    EXPECT_NEAR(lift->GetComponent<Rigidbody>()->Position().z, 30.0f, 1e-4f);
    // The teleported body keeps its velocity and goes on from where it was put.
    EXPECT_NEAR(ballBody->Velocity().z, 2.0f, 1e-3f);
    // The new position is taken over before the step moves the body: one step of 1/60 s at 2 m/s
    // adds 0.033 m, giving 30.033. Were the order reversed, the ball would stand at exactly 30.
    EXPECT_NEAR(ball->GetTransform().Position().z, 30.0f + 2.0f / 60.0f, 1e-3f);
}

// The sync visits only objects noted as changed: every way a static collider can move or be
// retagged must still reach the world, and an object that dies with a note pending must not.
TEST_F(ComponentSync, StaticCollidersFollowParentsRepeatedMovesAndRetags) {
    engine::GameObject* gate = engine::GameObject::Create("Gate");
    engine::GameObject* bar = engine::GameObject::Create("Bar", &gate->GetTransform());
    bar->AddComponent<BoxCollider>();
    engine::GameObject* doomed = AddBox("Doomed", {40.0f, 0.0f, 0.0f}, false);
    // Lets the freshly made colliders settle into the world first, so that the hits below depend
    // on the later moves and not on creation.
    Frames(3);

    // Only the parent is moved. The bar's own local position never changes, yet its collider has
    // to follow.
    gate->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    Frames(1);
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 10.0f}, bar));
    // Two moves before a step, and a move of a transform whose matrix nobody read since.
    gate->GetTransform().SetPosition({0.0f, 0.0f, 15.0f});
    gate->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    Frames(1);
    gate->GetTransform().SetPosition({0.0f, 0.0f, 25.0f});
    bar->SetTag("Barrier");
    Frames(1);
    RaycastHitInfo hit;
    ASSERT_TRUE(Physics().Raycast({0.0f, 5.0f, 25.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.gameObject, bar);
    // The move and the new tag fall into the same frame, so neither may swallow the other.
    EXPECT_EQ(Physics().World().GetColliderInfo(bar->GetComponent<BoxCollider>()->Id()).Tag, "Barrier");
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 20.0f}, nullptr));

    // The object is moved and destroyed with no frame in between, so the move is still waiting
    // when the object goes. Afterwards neither its target at z = 5 nor its old place at z = 0 may
    // hold a collider.
    doomed->GetTransform().SetPosition({40.0f, 0.0f, 5.0f});
    engine::Destroy(doomed);
    Frames(2);
    EXPECT_TRUE(HitsAt(Physics(), {40.0f, 5.0f, 5.0f}, nullptr));
    EXPECT_TRUE(HitsAt(Physics(), {40.0f, 5.0f, 0.0f}, nullptr));
}

TEST_F(ComponentSync, KinematicMovePositionPushesAndTheTransformFollows) {
    AddGround();
    engine::GameObject* pusher = AddBox("Pusher", {0.0f, 0.5f, 0.0f}, true);
    Rigidbody* pusherBody = pusher->GetComponent<Rigidbody>();
    pusherBody->SetKinematic(true);
    engine::GameObject* crate = AddBox("Crate", {0.0f, 0.5f, 1.5f}, true);

    // One target is given per frame, 0.05 m further each time, ending at 3.0. The two boxes start
    // with a gap of 0.5 m, so contact comes around the tenth frame and the crate is pushed from
    // then on.
    for (int i = 1; i <= 60; ++i) {
        pusherBody->MovePosition({0.0f, 0.5f, 0.05f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().z, 3.0f, 1e-3f);
    // The pusher's front face ends at 3.0 + 0.5, so a crate pushed ahead of it has its centre near
    // 4.0. The limit leaves 0.05 m for slight overlap.
    EXPECT_GT(crate->GetTransform().Position().z, 3.95f);
}

TEST_F(ComponentSync, MeshColliderIsGroundOnceItHasTriangles) {
    engine::GameObject* street = engine::GameObject::Create("Street");
    street->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    street->GetTransform().SetLocalScale({2.0f, 1.0f, 2.0f});
    auto* mesh = street->AddComponent<MeshCollider>();
    // A mesh collider without triangles has no shape to add, so it stays out of the world until
    // SetMesh gives it some. No frame is needed after that.
    EXPECT_FALSE(mesh->InWorld());
    // A square of 10 m by 10 m in two triangles, both wound so that their normals point up at the
    // crate. The scale of 2 stretches it to 10 m either side of the centre, which puts the crate
    // at 8 above it; unscaled it would end at 5 and the crate would fall past.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    EXPECT_TRUE(mesh->InWorld());
    engine::GameObject* crate = AddBox("Crate", {8.0f, 3.0f, 8.0f}, true);  // inside only when scaled

    Seconds(2.0f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.5f, 0.02f);
    // Waiting for a mesh is a normal state and must not be logged as a problem.
    EXPECT_EQ(Warnings("collider"), 0);
}

using ComponentEvents = PhysicsScene;

// A car-like body: the Rigidbody on the root, its collider on a child tagged "Player".
struct Mover {
    engine::GameObject* root;
    engine::GameObject* shell;
};

// The tag is set before the collider is added, so the collider enters the world with it already;
// one test reads it back without running a frame. Gravity is off so that the mover keeps its
// height and its course.
Mover AddMover(glm::vec3 position, glm::vec3 velocity) {
    Mover m;
    m.root = engine::GameObject::Create("Car");
    m.root->GetTransform().SetPosition(position);
    Rigidbody* rb = m.root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(velocity);
    m.shell = engine::GameObject::Create("Shell", &m.root->GetTransform());
    m.shell->SetTag("Player");
    m.shell->AddComponent<BoxCollider>();
    return m;
}

// The coin reaches 1 m from its centre and the shell 0.5 m, so they overlap while the car is
// between z = -1.5 and 1.5. Starting at -4 with 4 m/s, it enters after about 0.6 s and leaves
// after about 1.4 s, well within the two seconds run.
TEST_F(ComponentEvents, TriggerHooksReachBothSidesWithTheOtherCollider) {
    engine::GameObject* coin = AddBox("Coin", {0.0f, 0.0f, 0.0f}, false, glm::vec3(2.0f));
    coin->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Recorder* coinLog = coin->AddComponent<Recorder>();
    const Mover car = AddMover({0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f});
    Recorder* rootLog = car.root->AddComponent<Recorder>();
    Recorder* shellLog = car.shell->AddComponent<Recorder>();
    // A second recorder on the same coin, switched off: hooks must skip a disabled component even
    // while its neighbour on the object receives them.
    Recorder* muted = coin->AddComponent<Recorder>();
    muted->SetEnabled(false);

    Seconds(2.0f);

    // The name reported is that of the object holding the collider, the child "Shell", and not
    // that of "Car", which carries the body.
    EXPECT_EQ(coinLog->Count("trigger-enter Shell"), 1);
    EXPECT_EQ(coinLog->Count("trigger-exit Shell"), 1);
    EXPECT_GT(coinLog->Count("trigger-stay Shell"), 0);
    ASSERT_NE(coinLog->lastOther, nullptr);
    EXPECT_TRUE(coinLog->lastOther->GetGameObject().CompareTag("Player"));
    EXPECT_EQ(coinLog->lastOther->AttachedRigidbody(), car.root->GetComponent<Rigidbody>());
    // The collider's own object and the object carrying its Rigidbody both hear about it.
    for (const Recorder* side : {rootLog, shellLog}) {
        EXPECT_EQ(side->Count("trigger-enter Coin"), 1);
        EXPECT_EQ(side->Count("trigger-exit Coin"), 1);
        EXPECT_EQ(side->lastOther, coin->GetComponent<BoxCollider>());
    }
    EXPECT_TRUE(muted->calls.empty());
}

TEST_F(ComponentEvents, CollisionHooksCarryVelocityAndNormalForEachSide) {
    engine::GameObject* ground = AddGround();
    Recorder* groundLog = ground->AddComponent<Recorder>();
    engine::GameObject* crate = AddBox("Crate", {0.0f, 3.0f, 0.0f}, true);
    Recorder* crateLog = crate->AddComponent<Recorder>();

    // The fall takes about 0.7 s, so the crate then lies on the ground for the rest of the run,
    // and a repeated enter would show up in the counts.
    Seconds(1.5f);

    ASSERT_EQ(crateLog->Count("collision-enter Ground"), 1);
    ASSERT_EQ(groundLog->Count("collision-enter Crate"), 1);
    const engine::Collision& onCrate = crateLog->collisions.front();
    const engine::Collision& onGround = groundLog->collisions.front();
    // Falling 2.5 m: about 7 m/s downward against the ground.
    EXPECT_NEAR(onCrate.relativeVelocity.y, -7.0f, 0.6f);
    EXPECT_NEAR(onGround.relativeVelocity.y, 7.0f, 0.6f);
    EXPECT_GT(onCrate.normal.y, 0.99f);
    EXPECT_LT(onGround.normal.y, -0.99f);
    EXPECT_NEAR(onCrate.point.y, 0.0f, 0.05f);
    EXPECT_EQ(onCrate.collider, ground->GetComponent<BoxCollider>());
}

TEST_F(ComponentEvents, ChildColliderTagReachesTheWorldAndFollowsChanges) {
    const Mover car = AddMover({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f));
    const BoxCollider* shell = car.shell->GetComponent<BoxCollider>();
    EXPECT_EQ(Physics().World().GetColliderInfo(shell->Id()).Tag, "Player");

    car.shell->SetTag("Bot");
    // Only the root's layer is set, yet the shell's collider must be found on layer 3 and no
    // longer on layer 0.
    car.root->SetLayer(3);
    Frames(1);
    EXPECT_EQ(Physics().World().GetColliderInfo(shell->Id()).Tag, "Bot");
    RaycastHitInfo hit;
    EXPECT_FALSE(Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit, LayerBit(0)));
    ASSERT_TRUE(Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit, LayerBit(3)));
    EXPECT_EQ(hit.gameObject, car.shell);
    EXPECT_EQ(hit.rigidbody, car.root->GetComponent<Rigidbody>());
}

using ComponentLifetime = PhysicsScene;

// One change made to a falling crate after its first frame, with what must hold 30 frames later.
// The two flags are independent: a body may fall on without a collider, and a collider may stay
// without a body.
struct LifetimeCase {
    std::string name;
    std::function<void(engine::GameObject& crate)> change;
    bool inWorld;     // the crate's collider is still found by a ray
    bool stillFalls;  // and it is still a moving body
};

// GoogleTest finds this by argument type and prints the case's name in messages in place of the
// raw bytes of the struct.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << c.name; }

class BodyLifetime : public PhysicsScene, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(BodyLifetime, BodiesComeAndGoWithTheirComponents) {
    engine::GameObject* crate = AddBox("Crate", {0.0f, 10.0f, 0.0f}, true);
    Frames(1);
    GetParam().change(*crate);
    Frames(30);

    // Thirty frames are half a second, a drop of about 1.3 m from 10, so a falling crate is
    // clearly below 9. The single frame before the change costs only a few millimetres, which
    // keeps a stopped crate above 9.9.
    const float y = crate->GetTransform().Position().y;
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 20.0f, 0.0f}, GetParam().inWorld ? crate : nullptr));
    if (GetParam().stillFalls) EXPECT_LT(y, 9.0f);
    else EXPECT_GT(y, 9.9f);

    // Whatever was switched off comes back when switched on again.
    crate->SetActive(true);
    for (engine::Component* c : std::vector<engine::Component*>{crate->GetComponent<Rigidbody>(),
                                                                 crate->GetComponent<BoxCollider>()})
        if (c) c->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 20.0f, 0.0f}, crate));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BodyLifetime,
    ::testing::Values(
        LifetimeCase{"ColliderDisabled", [](engine::GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
                     false, true},
        LifetimeCase{"ObjectDeactivated", [](engine::GameObject& g) { g.SetActive(false); }, false, false},
        // Without its Rigidbody the collider stays behind as a static one.
        LifetimeCase{"RigidbodyDisabled", [](engine::GameObject& g) { g.GetComponent<Rigidbody>()->SetEnabled(false); },
                     true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ComponentLifetime, DestroyedObjectLeavesTheWorld) {
    AddGround();
    engine::GameObject* crate = AddBox("Crate", {0.0f, 0.5f, 0.0f}, true);
    Frames(5);
    EXPECT_TRUE(HitsAt(Physics(), {0.0f, 5.0f, 0.0f}, crate));
    engine::Destroy(crate);
    Frames(2);
    RaycastHitInfo hit;
    // The ray goes through the spot where the crate stood and must now reach the ground beneath
    // it.
    ASSERT_TRUE(Physics().Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    EXPECT_EQ(hit.gameObject->Name(), "Ground");
}

TEST_F(ComponentLifetime, WheelRidesOnTheNearestRigidbodyEvenWhenEnabledFirst) {
    engine::GameObject* ground = AddGround();
    engine::GameObject* cart = engine::GameObject::Create("Cart");
    cart->GetTransform().SetPosition({0.0f, 0.8f, 0.0f});
    // Wheels first: they wait, complain once, and join when the body appears.
    std::vector<WheelColliderComponent*> wheels;
    for (glm::vec3 corner : {glm::vec3(-0.8f, 0, 1.2f), glm::vec3(0.8f, 0, 1.2f), glm::vec3(-0.8f, 0, -1.2f),
                             glm::vec3(0.8f, 0, -1.2f)}) {
        engine::GameObject* w = engine::GameObject::Create("Wheel", &cart->GetTransform());
        w->GetTransform().SetLocalPosition(corner);
        WheelColliderComponent* wheel = w->AddComponent<WheelColliderComponent>();
        wheel->SetRadius(0.35f);
        wheel->SetSuspensionDistance(0.3f);
        wheels.push_back(wheel);
    }
    EXPECT_FALSE(wheels[0]->InWorld());
    // One warning for each of the four wheels, given as soon as they are added without a body
    // above them. The same count after the run shows that waiting wheels do not repeat it.
    EXPECT_EQ(Warnings("wheel collider on 'Wheel'"), 4);
    Rigidbody* body = cart->AddComponent<Rigidbody>();
    body->SetMass(400.0f);
    cart->AddComponent<BoxCollider>()->SetSize({1.6f, 0.4f, 3.0f});

    Seconds(3.0f);

    for (const WheelColliderComponent* w : wheels) {
        EXPECT_EQ(w->AttachedRigidbody(), body);
        WheelGroundHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
        EXPECT_EQ(hit.tag, "street");
    }
    EXPECT_EQ(Warnings("wheel collider on 'Wheel'"), 4);
    // Resting on its springs: the wheels, not the box, carry the cart.
    EXPECT_GT(cart->GetTransform().Position().y, 0.4f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);

    // The wheels leave and rejoin together with their body, with no frame run in between.
    body->SetEnabled(false);
    EXPECT_FALSE(wheels[0]->InWorld());
    body->SetEnabled(true);
    EXPECT_TRUE(wheels[0]->InWorld());
}

TEST_F(ComponentLifetime, QueriesNameTheComponentsAndCanLookPastABody) {
    AddGround();
    engine::GameObject* car = AddBox("Car", {0.0f, 0.5f, 0.0f}, true, {2.0f, 1.0f, 4.0f});
    engine::GameObject* wall = AddBox("Wall", {0.0f, 1.0f, 10.0f}, false, {6.0f, 2.0f, 1.0f});
    Frames(1);

    RaycastHitInfo hit;
    const Rigidbody* self = car->GetComponent<Rigidbody>();
    ASSERT_TRUE(Physics().Raycast({0.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}, 30.0f, hit));
    EXPECT_EQ(hit.gameObject, car);
    // With the car's own body passed as the one to ignore, the same ray goes on to the wall. The
    // wall's near face is at 10 - 0.5 = 9.5, which is 14.5 from the start at -5.
    ASSERT_TRUE(Physics().Raycast({0.0f, 0.5f, -5.0f}, {0.0f, 0.0f, 1.0f}, 30.0f, hit, kAllLayers,
                                  TriggerQuery::Ignore, self));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 14.5f, 0.01f);

    // The sphere's lowest point is at 0.6, clear of the ground, and the car ends at z = 2. Only
    // the wall, 0.5 m from the centre, lies within the radius of 0.9.
    const std::vector<Collider*> near = Physics().OverlapSphere({0.0f, 1.5f, 9.0f}, 0.9f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near.front(), wall->GetComponent<BoxCollider>());
}

}  // namespace
