// A new player's first session, played through input events only: key presses and clicks go
// into the event system, nothing of the game is called directly.
#include <gtest/gtest.h>

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/car/FuelNosSystems.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenTop.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "game/missions/screens/ScreenMission.h"
#include "game/missions/screens/ScreenPause.h"
#include "game/missions/screens/ScreenWin.h"
#include "game/progress/ExperienceController.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class MenuFlowTest : public testing_support::GameFixture {
protected:
    // The game as `make run` starts it, with the autopilot at the wheel in every city.
    void Boot() {
        GameSceneOptions options;
        options.demo = true;
        engine::Random::InitState(20261226);
        RegisterGameScenes(Eng().Scenes(), options);
        Eng().Scenes().LoadScene(0);
        Eng().Scenes().ProcessLoads();
        ASSERT_TRUE(WaitForMenu());
    }
    // Until the menu's bottom bar is up and has slid in.
    bool WaitForMenu() {
        const bool up = RunUntil([] {
            auto* m = engine::FindObjectOfType<MainMenuGame>();
            if (!m || m->StartCount() != 1 || !GUIController::IsAwake()) return false;
            auto* bottom = GUIController::Instance()->FoundScreen<ScreenBottom>();
            return bottom && bottom->IsShowed();
        }, 900);
        Frames(30);
        return up;
    }
    template <class T>
    T* Screen() {
        return GUIController::IsAwake() ? GUIController::Instance()->FoundScreen<T>() : nullptr;
    }
    ZarvicGame* City() { return engine::FindObjectOfType<ZarvicGame>(); }
    Mission* Current() {
        ZarvicGame* root = City();
        return root && root->GetMissionController() ? root->GetMissionController()->CurrentMission() : nullptr;
    }
    LocationButton* Card(ScreenLobby& lobby, TypeLocationEnum location) {
        for (LocationButton* b : lobby.OfferedButtons()) {
            if (b->TypeLocation() == location) return b;
        }
        return nullptr;
    }
};

TEST_F(MenuFlowTest, ACareerWinAndAFreeRideFromAFreshProfileWithTheMouse) {
    Boot();
    DataManager* dm = DataManager::Instance();
    const int money = dm->Money();
    const int xp = dm->PlayerData().Experience;
    ScreenBottom* bottom = Screen<ScreenBottom>();
    ASSERT_TRUE(ClickOn(bottom->_careerButton->GetGameObject()));
    auto* career = Screen<ScreenLobbyCareer>();
    ASSERT_TRUE(career->IsShowed());
    Frames(60);  // the cards come in one after another
    LocationButton* city1 = Card(*career, TypeLocationEnum::Location1);
    ASSERT_NE(city1, nullptr);
    EXPECT_EQ(city1->progressText->Text(), "0/" + std::to_string(MainMenuGame::Instance()->GetMissionController()->GetCountMissionLocation(TypeLocationEnum::Location1)));
    ASSERT_TRUE(ClickOn(city1->selectButton->GetGameObject()));
    auto* mission = Screen<ScreenMission>();
    ASSERT_TRUE(mission->IsShowed());
    ASSERT_TRUE(mission->CurrentMission().has_value());
    const int reward = mission->CurrentMission()->_rewardMission;
    Frames(30);
    ASSERT_TRUE(ClickOn(mission->playButton->GetGameObject()));

    // The city: loading cover, countdown, the autopilot drives, the win screen pays.
    ASSERT_TRUE(RunUntil([&] { return Current() && Current()->RaceStarted(); }, 900));
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Game);
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceFinished(); }, 60 * 240));
    auto* win = Screen<ScreenWin>();
    ASSERT_TRUE(win->IsShowed());
    Frames(90);  // the reward is added a second after the screen shows
    EXPECT_EQ(dm->Money(), money + reward);
    ASSERT_TRUE(ClickOn(win->nextButton->GetGameObject()));

    // Back in the menu, everything shows the win.
    ASSERT_TRUE(WaitForMenu());
    bottom = Screen<ScreenBottom>();
    ScreenTop* top = Screen<ScreenTop>();
    Frames(120);  // the money counter rolls
    EXPECT_EQ(top->_moneyViewer._moneyText->Text(), std::to_string(dm->Money()));
    EXPECT_GT(dm->PlayerData().Experience, xp);
    EXPECT_GT(top->_experienceViewer._expSlider->Value(), 0.0f);
    const int all = MainMenuGame::Instance()->GetMissionController()->GetCountMission();
    ASSERT_TRUE(ClickOn(bottom->_careerButton->GetGameObject()));
    Frames(60);
    career = Screen<ScreenLobbyCareer>();
    EXPECT_EQ(Card(*career, TypeLocationEnum::Location1)->progressText->Text(),
              "1/" + std::to_string(MainMenuGame::Instance()->GetMissionController()->GetCountMissionLocation(TypeLocationEnum::Location1)));
    EXPECT_EQ(bottom->_progressText->Text(), "1/" + std::to_string(all));
    EXPECT_FLOAT_EQ(bottom->_progressSlider->Value(), 1.0f / static_cast<float>(all));
    ASSERT_TRUE(ClickOn(top->_backButton->GetGameObject()));
    Frames(30);

    // Free ride in the first city with a full tank, then pause and back to the menu.
    dm->SetFuel(0.3f, false);
    ASSERT_TRUE(ClickOn(bottom->_freeRideButton->GetGameObject()));
    auto* freeRide = Screen<ScreenLobbyFreeRide>();
    ASSERT_TRUE(freeRide->IsShowed());
    Frames(60);
    EXPECT_FALSE(freeRide->playButton->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(ClickOn(Card(*freeRide, TypeLocationEnum::Location1)->selectButton->GetGameObject()));
    Frames(30);
    ASSERT_TRUE(ClickOn(freeRide->playButton->GetGameObject()));
    ASSERT_TRUE(RunUntil([&] { return Current() && Current()->RaceStarted(); }, 900));
    EXPECT_EQ(GameManager::Instance()->TypeMode(), TypeModeEnum::FreeRide);
    EXPECT_EQ(GameManager::Instance()->CurrentTypeLocation(), TypeLocationEnum::Location1);
    CarView* car = City()->GetCarController()->CurrentCarView();
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->GetFuelCarSystem()->FuelValue(), 0.95f);
    Frames(60);
    PressKey(engine::Key::Escape);
    auto* pause = Screen<ScreenPause>();
    ASSERT_TRUE(pause->IsShowed());
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Pause);
    Frames(20);
    ASSERT_TRUE(ClickOn(pause->menuButton->GetGameObject()));
    ASSERT_TRUE(WaitForMenu());
    EXPECT_EQ(GameManager::Instance()->CurrentStateGame(), StateGameEnum::Menu);
}

// The same first session with the keyboard alone: arrows move the focus, Enter presses and
// Escape pauses; the focused button is read only to decide which key a player would press next.
TEST_F(MenuFlowTest, ACareerWinAndAFreeRideWithTheKeyboardAlone) {
    Boot();
    ui::EventSystem* events = ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    ScreenBottom* bottom = Screen<ScreenBottom>();
    // Tab walks to the career button.
    for (int i = 0; i < 12 && events->Focused() != bottom->_careerButton.Get(); ++i) PressKey(engine::Key::Right);
    ASSERT_EQ(events->Focused(), bottom->_careerButton.Get());
    PressKey(engine::Key::Enter);
    auto* career = Screen<ScreenLobbyCareer>();
    ASSERT_TRUE(career->IsShowed());
    Frames(60);
    // The first city's card has the focus; Enter chooses it and the mission screen's Play
    // takes the focus in turn.
    ASSERT_EQ(events->Focused(), Card(*career, TypeLocationEnum::Location1)->selectButton.Get());
    PressKey(engine::Key::Enter);
    auto* mission = Screen<ScreenMission>();
    ASSERT_TRUE(mission->IsShowed());
    Frames(30);
    ASSERT_EQ(events->Focused(), mission->playButton.Get());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(RunUntil([&] { return Current() && Current()->RaceStarted(); }, 900));
    ASSERT_TRUE(RunUntil([&] { return Current()->RaceFinished(); }, 60 * 240));
    auto* win = Screen<ScreenWin>();
    ASSERT_TRUE(win->IsShowed());
    Frames(90);
    PressKey(engine::Key::Down);  // nobody drives now: the arrows take the focus
    ASSERT_EQ(events->Focused(), win->nextButton.Get());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(WaitForMenu());
    EXPECT_EQ(DataManager::Instance()->GetCountFinish(TypeLocationEnum::Location1), 1);

    // Back in the menu the career button has the focus; free ride is one step right.
    bottom = Screen<ScreenBottom>();
    ASSERT_EQ(events->Focused(), bottom->_careerButton.Get());
    PressKey(engine::Key::Right);
    ASSERT_EQ(events->Focused(), bottom->_freeRideButton.Get());
    PressKey(engine::Key::Enter);
    auto* freeRide = Screen<ScreenLobbyFreeRide>();
    ASSERT_TRUE(freeRide->IsShowed());
    Frames(60);
    PressKey(engine::Key::Enter);  // the first city
    Frames(30);
    ASSERT_EQ(events->Focused(), freeRide->playButton.Get());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(RunUntil([&] { return Current() && Current()->RaceStarted(); }, 900));
    EXPECT_EQ(GameManager::Instance()->TypeMode(), TypeModeEnum::FreeRide);
    EXPECT_EQ(events->Focused(), nullptr);  // driving: the arrows steer
    Frames(30);
    PressKey(engine::Key::Escape);
    auto* pause = Screen<ScreenPause>();
    ASSERT_TRUE(pause->IsShowed());
    Frames(20);
    for (int i = 0; i < 8 && events->Focused() != pause->menuButton.Get(); ++i) PressKey(engine::Key::Tab);
    ASSERT_EQ(events->Focused(), pause->menuButton.Get());
    PressKey(engine::Key::Enter);
    ASSERT_TRUE(WaitForMenu());
}

}  // namespace
