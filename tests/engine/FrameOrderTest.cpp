// The documented frame order, checked phase by phase within single frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Phases, Victim and PhaseSystem all write here, so the order of the entries is the order in which
// the engine called them. It is global, so a test clears it just before the frame it measures.
std::vector<std::string> g_log;

class Phases : public Component {
public:
    void Start() override {
        g_log.push_back("Start");
        StartRoutine(Loop());
    }
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override {
        g_log.push_back("Update");
        if (destroyNext) {
            // Cleared before the call so that later updates do not ask for the destruction again.
            destroyNext = false;
            Destroy(victim);
        }
    }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    // Logs only after a wait has resumed, so the run up to the first NextFrame leaves no entry.
    // From the following frame on it adds one entry after Update and one after Render.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            g_log.push_back("Routine.NextFrame");
            co_await EndOfFrame{};
            g_log.push_back("Routine.EndOfFrame");
        }
    }
    bool destroyNext = false;
    GameObject* victim = nullptr;
};

class Victim : public Component {
public:
    void OnDestroy() override { g_log.push_back("Destroy"); }
};

class PhaseSystem : public IEngineSystem {
public:
    void Input() override { g_log.push_back("Input"); }
    void FixedStep(float) override { g_log.push_back("Physics"); }
    void Animate(float, float) override { g_log.push_back("Animate"); }
    void Render() override { g_log.push_back("Render"); }
};

class FrameOrderTest : public testing_support::EngineFixture {};

TEST_F(FrameOrderTest, OneFrameRunsThePhasesInTheDocumentedOrder) {
    PhaseSystem system;
    Eng().AddSystem(&system);
    Eng().Scenes().RegisterScene("A", [](Scene&) { GameObject::Create("phases")->AddComponent<Phases>(); });
    Eng().Scenes().RegisterScene("B", [](Scene&) { g_log.push_back("SceneLoad"); });
    Eng().Scenes().LoadScene("A");
    Eng().Scenes().ProcessLoads();
    g_log.clear();

    Frames(1);  // first frame: Start, and the routine waits for the next frame
    // No FixedUpdate or Physics yet, because the first frame has no elapsed time to fill with
    // fixed steps.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Input", "Start", "Update", "LateUpdate", "Animate", "Render"}));

    auto* phases = FindObjectOfType<Phases>();
    phases->victim = GameObject::Create("victim");
    phases->victim->AddComponent<Victim>();
    phases->destroyNext = true;
    Eng().Scenes().LoadScene("B");
    g_log.clear();
    Frames(1);
    // The destroy is requested in Update and the load before the frame, yet both take effect after
    // the end-of-frame routines, the destroy first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Input", "FixedUpdate", "Physics", "Update", "Routine.NextFrame",
                                               "LateUpdate", "Animate", "Render", "Routine.EndOfFrame", "Destroy",
                                               "SceneLoad"}));
    // The engine was given a pointer to a local, so it must let go of it before the test body
    // returns.
    Eng().RemoveSystem(&system);
}

TEST_F(FrameOrderTest, FixedStepsFollowGameTime) {
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    LoadEmptyScene();
    Time::SetFixedDeltaTime(1.0f / 120.0f);
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Frames(1);  // the first frame has no elapsed time
    // A frame lasts 1/60 s, so steps of 1/120 s run twice a frame: 60 frames make 120.
    Frames(60);
    EXPECT_EQ(c->n, 120);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(c->n, 120);
    // Real time ignores the scale and counts all 1 + 60 + 30 = 91 frames.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 91.0 / 60.0, 1e-9);
    Time::SetTimeScale(0.5f);
    Frames(60);
    // At half speed 60 frames are 0.5 s of game time, or 60 more steps: 120 + 60.
    EXPECT_EQ(c->n, 180);
}

}  // namespace
