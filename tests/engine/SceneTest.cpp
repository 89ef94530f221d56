/*
 * Checks loading by index, by name and in the background, along with the order of hooks around a
 * load. The fixture registers three scenes, each building one root object with a Marker, and
 * subscribes to the loaded event; both write to g_events, which therefore shows the whole
 * sequence. Loads are only requested by the calls and take effect as frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Marker : public Component {
public:
    // Names the object's scene, which proves that a new object already belongs to the loading
    // scene when it wakes.
    void Awake() override { g_events.push_back("Awake " + GetGameObject().GetScene()->Name()); }
    void OnEnable() override { g_events.push_back("OnEnable"); }
    void OnDestroy() override { g_events.push_back("OnDestroy " + Name()); }
};

class SceneTest : public testing_support::EngineFixture {
protected:
    SceneTest() {
        // The list is global, so entries left by an earlier test have to go first.
        g_events.clear();
        for (const char* name : {"Boot", "Menu", "Level"}) {
            // Registration order sets the index: Boot is 0, Menu 1, Level 2. The captured pointer
            // stays valid because it refers to a string literal.
            Eng().Scenes().RegisterScene(name, [name](Scene&) {
                GameObject::Create(std::string(name) + "Root")->AddComponent<Marker>();
            });
        }
        token = Eng().Scenes().SubscribeSceneLoaded([](Scene& s) { g_events.push_back("Loaded " + s.Name()); });
    }
    SceneManager::Token token = 0;
};

TEST_F(SceneTest, BuildOrderGivesIndicesAndUnknownNamesAreRefused) {
    EXPECT_EQ(Eng().Scenes().SceneNameAt(0), "Boot");
    EXPECT_EQ(Eng().Scenes().SceneNameAt(2), "Level");
    Eng().Scenes().LoadScene("Nowhere");
    EXPECT_FALSE(Eng().Scenes().HasPendingLoad());
    EXPECT_EQ(LogContaining("Nowhere"), 1);
}

TEST_F(SceneTest, BlockingLoadHappensAtTheEndOfTheFrameAndFiresAfterCreationHooks) {
    Eng().Scenes().LoadScene(1);
    EXPECT_EQ(Eng().Scenes().ActiveScene(), nullptr);
    Frames(1);
    ASSERT_NE(Eng().Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(Eng().Scenes().ActiveScene()->Name(), "Menu");
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake Menu", "OnEnable", "Loaded Menu"}));
    g_events.clear();
    Eng().Scenes().LoadScene("Level");
    Frames(1);
    // The old scene's objects are gone before the new ones wake, and subscribers hear of the load
    // last.
    EXPECT_EQ(g_events, (std::vector<std::string>{"OnDestroy MenuRoot", "Awake Level", "OnEnable", "Loaded Level"}));
}

TEST_F(SceneTest, AsyncLoadReportsProgressOverSeveralFrames) {
    auto op = Eng().Scenes().LoadSceneAsync("Level");
    std::vector<float> progress;
    while (!op->IsDone()) {
        Frames(1);
        progress.push_back(op->Progress());
        // Stops the loop if the load never finishes.
        ASSERT_LT(progress.size(), 10u);
    }
    ASSERT_GE(progress.size(), 3u);
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        // Progress may not pass 0.9 nor go backwards until the final sample, which must be exactly
        // 1.
        EXPECT_LE(progress[i], 0.9f);
        EXPECT_LE(progress[i], progress[i + 1]);
    }
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(Eng().Scenes().ActiveScene()->Name(), "Level");
}

TEST_F(SceneTest, PersistentObjectsSurviveAndOneShotSubscribersCanLeaveDuringDispatch) {
    Eng().Scenes().LoadScene("Boot");
    Frames(1);
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Marker>();
    DontDestroyOnLoad(*keeper);
    Ref<GameObject> ref(keeper);

    int fired = 0;
    SceneManager::Token once = 0;
    // The callback captures the token by reference because its value is known only after this call
    // returns. It removes itself while the event is being sent out, so two loads must leave fired
    // at 1.
    once = Eng().Scenes().SubscribeSceneLoaded([&](Scene&) {
        ++fired;
        Eng().Scenes().UnsubscribeSceneLoaded(once);
    });
    Eng().Scenes().LoadScene("Menu");
    Frames(1);
    Eng().Scenes().LoadScene("Level");
    Frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->GetScene()->IsPersistent());
    EXPECT_EQ(FindGameObject("MenuRoot"), nullptr);
    EXPECT_NE(FindGameObject("LevelRoot"), nullptr);
}

}  // namespace
