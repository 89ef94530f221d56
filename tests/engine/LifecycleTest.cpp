/*
 * Checks when components wake, start, update and die, and how templates, transforms and searches
 * behave around that. Recorder reports its hooks through Note, which appends to the vector g_calls
 * points at; the fixture aims that pointer at its own list, so each test begins with an empty one.
 * The fixture also loads an empty scene first, which gives the created objects a place to live.
 * Tests then change objects between calls to Frames and compare the list, which separates what
 * happens at once from what waits for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;
// Does nothing while no fixture is listening, so hooks that run outside a test's lifetime are
// dropped.
void Note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

class Recorder : public Component {
public:
    // The id prefixes each note, which lets a test tell recorders apart; AddComponent passes its
    // arguments on to this constructor.
    explicit Recorder(std::string id = "r") : id(std::move(id)) {}
    std::string id;
    int updates = 0;
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void Update() override {
        ++updates;
        Note(id + ".Update");
    }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

// Overrides no hook, so it stands for a component the engine has no reason to update.
class Quiet : public Component {};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    LifecycleTest() {
        g_calls = &calls;
        LoadEmptyScene();
    }
    // The calls member dies before the base fixture is torn down, so a hook fired during that
    // teardown would otherwise write into a destroyed vector.
    ~LifecycleTest() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Both hooks have run inside AddComponent, before any frame. Start waits for the first frame
    // and does not repeat in the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child itself is active; only its parent keeps it asleep, so this covers activity
    // inherited through the hierarchy.
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    auto* r = child->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // Waking happens inside SetActive on the parent, without a frame in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(r->updates, 1);
    parent->SetActive(false);
    Frames(3);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(calls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNone) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Frames(1);
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.OnDestroy"), 1);
    // OnDisable comes before OnDestroy.
    const auto dis = std::find(calls.begin(), calls.end(), "r.OnDisable");
    const auto des = std::find(calls.begin(), calls.end(), "r.OnDestroy");
    // This also fails if OnDisable is missing, since the search then gives end(), which is not
    // less than any position in the list.
    EXPECT_LT(dis, des);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    go->AddComponent<Quiet>();
    Destroy(r);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Quiet>(), nullptr);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject* go = GameObject::Create("a");
    // Must come before AddComponent: on an active object Awake would run at once, and OnDestroy
    // would then be due.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Destroy(go);
    Frames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheUpdateList) {
    for (int i = 0; i < 10; ++i) GameObject::Create("q")->AddComponent<Quiet>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Frames(2);
    // Ten Quiet components and one Recorder exist, but only the Recorder overrides Update, so one
    // entry remains.
    EXPECT_EQ(Eng().UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndResumesWhenEnabled) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(1);
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(r->updates, 1);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(r->updates, 2);
    // Enabling again resumes updates without a second Start.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, TemplateTreeIsCompleteBeforeAnyAwake) {
    struct Probe : Component {
        int childrenSeenAtAwake = -1;
        void Awake() override { childrenSeenAtAwake = GetTransform().ChildCount(); }
    };
    Template t("Car", [](GameObject& root) {
        // The probe is added before the wheels on purpose. If Awake ran inside AddComponent, as it
        // does on an ordinary active object, it would count 0 children instead of 2.
        root.AddComponent<Probe>();
        GameObject::Create("Wheel", &root.GetTransform());
        GameObject::Create("Wheel", &root.GetTransform());
    });
    GameObject* a = Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a->Name(), "Car(Clone)");
    EXPECT_EQ(a->GetComponent<Probe>()->childrenSeenAtAwake, 2);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, InactiveTemplateRootStaysAsleep) {
    Template t("Hidden", [](GameObject& root) {
        root.AddComponent<Recorder>();
        // Comes after the Recorder was added and still prevents its Awake, because hooks are held
        // back until the builder has finished and the root's final state is known.
        root.SetActive(false);
    });
    GameObject* go = Instantiate(t);
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, HierarchyWorldQueriesFollowTheParent) {
    GameObject* parent = GameObject::Create("p");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(EulerToQuat({0, 90, 0}));
    GameObject* child = GameObject::Create("c", &parent->GetTransform());
    // A yaw of 90 degrees turns the local +z offset into world +x, so the child ends up at 10 + 1
    // = 11 on x and 0 on z.
    child->GetTransform().SetLocalPosition({0, 0, 1});
    const glm::vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    // Re-parenting to the root keeps the world position.
    child->GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child->GetTransform().Position().x, 11.0f, 1e-5);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    // Moving the old parent no longer moves it.
    parent->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->GetTransform().Position().x, 11.0f, 1e-5);
}

TEST_F(LifecycleTest, EulerAnglesRoundTrip) {
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
        // Compares rotations, not angles, because different Euler triples can describe the same
        // one. The absolute value is needed since q and -q are also the same rotation, with a dot
        // product of -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(LifecycleTest, FindsByTypeAndNameAcrossScenesIncludingPersistent) {
    GameObject* keep = GameObject::Create("Keeper");
    keep->AddComponent<Recorder>("keep");
    DontDestroyOnLoad(*keep);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Quiet>();
    hidden->SetActive(false);
    EXPECT_EQ(FindGameObject("Keeper"), keep);
    EXPECT_EQ(FindGameObject("Hidden"), nullptr);
    EXPECT_EQ(FindObjectOfType<Quiet>(), nullptr);
    // The flag widens the search to inactive objects; without it the hidden one is skipped, as it
    // is by name.
    EXPECT_NE(FindObjectOfType<Quiet>(true), nullptr);
    // A new scene replaces the old one; the persistent object stays.
    LoadEmptyScene("Other");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Quiet>(true), nullptr);
}

}  // namespace
