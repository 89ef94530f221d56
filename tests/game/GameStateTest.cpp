/*
 * Checks the singleton base class, the game manager built on it and the choice of in-game music.
 * Instance looks for a live component first, then for an object with the clone name or a
 * registered template, and otherwise makes a new object. The sample classes give the singleton
 * tests types of their own, whose instances nothing else creates. The manager tests cover state
 * listeners, the start state by build type and the runtime config file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/core/ZarvicGame.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace sample {
class Radio : public game::Singleton<Radio> {};
// Unlike Radio it names a template, from which Instance can build it. The flag is set only by that
// template's builder, so it tells which way the object was made.
class Jukebox : public game::Singleton<Jukebox> {
public:
    static constexpr const char* kTemplateName = "JukeboxTemplate";
    bool fromTemplate = false;
};
}  // namespace sample

namespace {

// Records states in order of arrival, repeats included, so both missing and doubled calls show up.
struct StateSpy : IChangeStateGame {
    std::vector<StateGameEnum> seen;
    void OnChangeStateGame(StateGameEnum s) override { seen.push_back(s); }
};

class GameStateTest : public testing_support::GameFixture {
protected:
    GameStateTest() { LoadEmptyScene(); }
};

TEST_F(GameStateTest, InstanceMakesOneObjectNamedAfterTheFullClassName) {
    EXPECT_FALSE(sample::Radio::IsAwake());
    sample::Radio* r = sample::Radio::Instance();
    EXPECT_TRUE(sample::Radio::IsAwake());
    EXPECT_EQ(r->GetGameObject().Name(), "sample::Radio");
    EXPECT_EQ(sample::Radio::Instance(), r);
    EXPECT_EQ(engine::FindObjectsOfType<sample::Radio>().size(), 1u);
    // The singleton counts as awake until its object is really gone, so a frame runs before the
    // check.
    Destroy(&r->GetGameObject());
    Frames(1);
    EXPECT_FALSE(sample::Radio::IsAwake());
}

TEST_F(GameStateTest, CloneNamedObjectAndTemplatesAreUsed) {
    GameObject* clone = GameObject::Create("sample::Radio(Clone)");
    auto* placed = clone->AddComponent<sample::Radio>();
    // With the first clone inactive, Instance must pass over it and use the second object, which
    // has the right name but no Radio yet. The result therefore differs from placed but still
    // carries the clone name.
    clone->SetActive(false);  // not found by type while inactive, found by name neither
    GameObject::Create("sample::Radio(Clone)");
    sample::Radio* r = sample::Radio::Instance();
    EXPECT_NE(r, placed);
    EXPECT_EQ(r->GetGameObject().Name(), "sample::Radio(Clone)");

    engine::TemplateRegistry::Register(std::make_shared<engine::Template>(
        "JukeboxTemplate", [](GameObject& root) { root.AddComponent<sample::Jukebox>()->fromTemplate = true; }));
    EXPECT_TRUE(sample::Jukebox::Instance()->fromTemplate);
}

// The warning comes with the first Instance call; later calls return the same object and add no
// second message.
TEST_F(GameStateTest, TwoLiveInstancesAreReportedOnceWithTheirCount) {
    GameObject::Create("a")->AddComponent<sample::Radio>();
    GameObject::Create("b")->AddComponent<sample::Radio>();
    sample::Radio* first = sample::Radio::Instance();
    EXPECT_EQ(LogContaining("There are 2 live instances of singleton Radio"), 1);
    EXPECT_EQ(sample::Radio::Instance(), first);
    EXPECT_EQ(LogContaining("live instances"), 1);
}

TEST_F(GameStateTest, ActivationEventsFollowEnableAndDisable) {
    std::vector<bool> seen;
    // Subscribed before the first Instance call, so creation itself gives the first true. The last
    // SetActive(false) comes after Unsubscribe and must not be recorded.
    const auto token = sample::Radio::OnActivated.Subscribe([&](bool on) { seen.push_back(on); });
    sample::Radio* r = sample::Radio::Instance();
    r->GetGameObject().SetActive(false);
    r->GetGameObject().SetActive(true);
    sample::Radio::OnActivated.Unsubscribe(token);
    r->GetGameObject().SetActive(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

// Adding a twice still gives one call per change, and removing b twice does no harm. Setting Menu
// again while already in Menu is reported as well, so a listener can't assume that the state
// differs from the last one.
TEST_F(GameStateTest, StateChangesReachEveryListenerOnceEvenWhenUnchanged) {
    GameManager* gm = GameManager::Instance();
    StateSpy a, b;
    gm->AddChangeStateListener(&a);
    gm->AddChangeStateListener(&a);
    gm->AddChangeStateListener(&b);
    gm->RemoveChangeStateListener(&b);
    gm->RemoveChangeStateListener(&b);
    gm->SetStateGame(StateGameEnum::Menu);
    gm->SetStateGame(StateGameEnum::Menu);
    EXPECT_EQ(a.seen, (std::vector<StateGameEnum>{StateGameEnum::Menu, StateGameEnum::Menu}));
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(gm->ListenerCount(), 1u);
}

// The same arguments, debug on and state Game, are used for both builds. A release build ignores
// them and ends in Menu without debug; a development build keeps them.
TEST_F(GameStateTest, ReleaseInitEndsInMenuDevelopmentInitKeepsTheDebugState) {
    for (const bool development : {false, true}) {
        engine::Application::SetDevelopmentBuild(development);
        GameManager* gm = GameObject::Create("gm")->AddComponent<GameManager>();
        gm->Init(true, StateGameEnum::Game, "", 0.0f, nullptr);
        EXPECT_EQ(gm->CurrentStateGame(), development ? StateGameEnum::Game : StateGameEnum::Menu);
        EXPECT_EQ(gm->IsDebug(), development);
        EXPECT_FALSE(gm->IsFakeShop());
        EXPECT_EQ(gm->IdMusic(), -1);
        // The manager must be gone before the next round creates another, or two live instances of
        // the singleton would exist.
        Destroy(&gm->GetGameObject());
        Frames(1);
    }
}

TEST_F(GameStateTest, RuntimeConfigIsReadFromDataAndRetriedWhileMissing) {
    engine::Resources::SetDataRoot(Dir().Path());
    GameManager* gm = GameManager::Instance();
    // The null result for a missing file must not be remembered, since the same manager has to
    // find the file once it is written below.
    EXPECT_EQ(gm->RuntimeConfig(), nullptr);
    std::filesystem::create_directories(Dir() / "config");
    std::ofstream(Dir() / "config" / "RuntimeConsoleConfig.json") << R"({"UnlockAll": true})";
    ASSERT_NE(gm->RuntimeConfig(), nullptr);
    EXPECT_TRUE(gm->RuntimeConfig()->UnlockAll);
    EXPECT_TRUE(gm->RuntimeConfig()->DisableLogs);  // absent field keeps its default
}

}  // namespace

namespace {

TEST_F(GameStateTest, InGameMusicPlaysEachRandomPickThreeTimes) {
    auto* root = GameObject::Create("root")->AddComponent<game::ZarvicGame>();
    root->_mainsAudioClip = {"music_drive_1", "music_drive_2"};
    for (int trial = 0; trial < 8; ++trial) {
        std::vector<int> picks;
        // Six calls are exactly two picks of three, so every trial starts with a new pick. The two
        // groups aren't compared with each other, because a random pick may repeat the last track.
        for (int i = 0; i < 6; ++i) {
            root->PlayMainMusic();
            picks.push_back(root->IndexSound());
        }
        EXPECT_EQ(picks[0], picks[1]);
        EXPECT_EQ(picks[1], picks[2]);
        EXPECT_EQ(picks[3], picks[4]);
        EXPECT_EQ(picks[4], picks[5]);
    }
    root->_mainsAudioClip.clear();
    root->PlayMainMusic();  // nothing to play: no change, no crash
}

}  // namespace
