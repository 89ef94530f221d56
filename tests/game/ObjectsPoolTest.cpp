/*
 * Tests how an object pool fills itself, hands out copies and takes them back. The fixture sets up
 * one pool type with two templates of three copies each, so a test starts from six parked objects.
 * Tests then ask for copies by template and pool type and compare the pool's list with what the
 * Pooled component recorded. A pool that runs dry either grows or borrows from the other template,
 * depending on one flag.
 */
#include <gtest/gtest.h>

#include "game/core/ObjectsPool.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Records what the pool tells it, so a test can check which calls reached a copy and with which
// template.
class Pooled : public Component, public IPoolObject {
public:
    bool IsPooledObject() const override { return pooled; }
    void SetIsPooledObject(bool p) override { pooled = p; }
    void Deactivate() override { ++deactivations; }
    void Activate(const engine::TemplatePtr& from) override { activatedWith = from; }
    bool pooled = false;
    // Parking at start already counts as one deactivation, so a copy used and returned once reads
    // 2.
    int deactivations = 0;
    engine::TemplatePtr activatedWith;
};

class ObjectsPoolTest : public testing_support::GameFixture {
protected:
    ObjectsPoolTest() {
        LoadEmptyScene();
        a = std::make_shared<engine::Template>("CarA", [](GameObject& r) { r.AddComponent<Pooled>(); });
        b = std::make_shared<engine::Template>("CarB", [](GameObject& r) { r.AddComponent<Pooled>(); });
        pool = GameObject::Create("Pool")->AddComponent<ObjectsPool>();
        // The pool type has to be registered before the frame below runs, because the copies are
        // made in that frame: 2 templates x 3 copies = 6 objects.
        pool->poolTypes.push_back({PoolType::NpcVehicle, 3, {a, b}});
        Frames(1);
    }
    engine::TemplatePtr a, b;
    ObjectsPool* pool = nullptr;
};

TEST_F(ObjectsPoolTest, StartMakesParkedCopiesPerTemplate) {
    ASSERT_EQ(pool->PoolObjects().size(), 6u);
    int fromA = 0;
    for (const auto& p : pool->PoolObjects()) {
        EXPECT_FALSE(p.isUsed);
        EXPECT_FALSE(p.lifeObject->ActiveSelf());
        EXPECT_TRUE(p.poolObject->IsPooledObject());
        EXPECT_EQ(p.lifeObject->GetTransform().Parent(), &pool->GetTransform());
        fromA += p.templateObject == a ? 1 : 0;
    }
    // Three of the six come from a, which leaves three for b, so the count applies per template
    // and not to the pool type as a whole.
    EXPECT_EQ(fromA, 3);
}

TEST_F(ObjectsPoolTest, FreeCopiesAreReusedAndPlacedAndToldTheirTemplate) {
    GameObject* go = pool->InstantiateFromPool(a, {5, 0, 7}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(5, 0, 7));
    EXPECT_EQ(go->GetComponent<Pooled>()->activatedWith, a);
    EXPECT_EQ(pool->PoolObjects().size(), 6u);
    pool->DestroyFromPool(go);
    pool->DestroyFromPool(go);  // already free: nothing
    EXPECT_EQ(go->GetComponent<Pooled>()->deactivations, 2);  // one at start, one now
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(ObjectsPoolTest, ExhaustedTemplateMakesAFreshCopyAsIs) {
    // Uses up the three copies of a. Those of b are still free, but with real creation allowed the
    // next call grows the list to 7 instead of lending one.
    for (int i = 0; i < 3; ++i) pool->InstantiateFromPool(a, {1, 0, 0}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    GameObject* extra = pool->InstantiateFromPool(a, {9, 9, 9}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    ASSERT_EQ(pool->PoolObjects().size(), 7u);
    // Only reused copies are placed and activated. The fresh one ignores the requested position
    // and gets no Activate call, yet it is listed as used.
    EXPECT_NE(extra->GetTransform().Position(), glm::vec3(9, 9, 9));
    EXPECT_EQ(extra->GetComponent<Pooled>()->activatedWith, nullptr);
    EXPECT_TRUE(pool->PoolObjects().back().isUsed);
}

TEST_F(ObjectsPoolTest, WithRealCreationOffAnotherTemplateOfTheTypeServes) {
    pool->disabledRealInstantiate = true;
    for (int i = 0; i < 3; ++i) pool->InstantiateFromPool(a, {}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    GameObject* go = pool->InstantiateFromPool(a, {}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    ASSERT_NE(go, nullptr);
    // The copy reports b, the template it was built from, not the a that was asked for.
    EXPECT_EQ(go->GetComponent<Pooled>()->activatedWith, b);
    // No pool type was registered for Humans, so there is nothing to lend and the result is null.
    EXPECT_EQ(pool->InstantiateFromPool(a, {}, glm::quat(1, 0, 0, 0), PoolType::Humans), nullptr);
    // Three copies of a and one of b are out, so these two take the last free ones and the next
    // request gets null.
    for (int i = 0; i < 2; ++i) pool->InstantiateFromPool(b, {}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle);
    EXPECT_EQ(pool->InstantiateFromPool(a, {}, glm::quat(1, 0, 0, 0), PoolType::NpcVehicle), nullptr);
    EXPECT_EQ(pool->PoolObjects().size(), 6u);
}

TEST_F(ObjectsPoolTest, TemplateWithoutPoolInterfaceIsNeverPooled) {
    auto plain = std::make_shared<engine::Template>("Crate", [](GameObject&) {});
    GameObject* go = pool->InstantiateFromPool(plain, {3, 0, 3}, glm::quat(1, 0, 0, 0), PoolType::Transformer);
    EXPECT_EQ(LogCount("Instantiate without pull! Object Crate didn't contain IPoolObject interface!"), 1);
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(3, 0, 3));
    // The crate is not in the pool's list, so giving it back leaves it active and the list
    // unchanged.
    pool->DestroyFromPool(go);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(pool->PoolObjects().size(), 6u);
}

}  // namespace
