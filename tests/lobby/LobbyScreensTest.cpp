// The career and free-ride lobbies, the unlock popup and the mission screen over the menu.
#include <gtest/gtest.h>

#include <ostream>

#include "game/gui/VUIAnimator.h"
#include "game/localization/DTextSource.h"
#include "game/quests/DailyQuestManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "game/missions/screens/LocationThumbnails.h"
#include "tests/lobby/LobbyFixture.h"

using namespace game;

namespace {

using lobby_test::LobbyFixture;

// Expected wording goes through the same localization lookup as the screens, so a reworded string
// does not break a test; a changed key does.
std::string Text(const std::string& key) { return DLocalizationManager::Instance()->GetLocalText(key); }

// Gives -1 for an unset animator. The tests compare with 0 (away) and 1 (in), so a missing
// animator fails the expectation instead of crashing the test.
int StateOf(const Ref<VUIAnimator>& animator) { return animator ? animator->CurrentState() : -1; }

// Adds nothing but the suite's name. The tests call BuildMenu themselves because some of them pass
// an edited catalogue to it.
class LobbyScreensTest : public LobbyFixture {};

// Relies on the default profile having Location1 open and Location2 locked. The locked card is
// pressed twice, first as the lobby set it up, then after a second Init that turns it into a card
// with a plain lock message.
TEST_F(LobbyScreensTest, ALockedCityOffersTheUnlockPopupAndABlockedCardDoesNothing) {
    BuildMenu();
    Open(*career);
    LocationButton* open = Card(*career, TypeLocationEnum::Location1);
    LocationButton* locked = Card(*career, TypeLocationEnum::Location2);
    ASSERT_TRUE(open && locked);
    EXPECT_TRUE(open->IsUnlock());
    EXPECT_FALSE(Active(open->lockPanel));
    EXPECT_TRUE(Active(open->unlockPanel));
    EXPECT_FALSE(locked->IsUnlock());
    EXPECT_TRUE(Active(locked->lockPanel));
    EXPECT_TRUE(Active(locked->unlockHintPanel));
    EXPECT_FALSE(Active(locked->lockMessagePanel));
    EXPECT_FALSE(Active(locked->progressPanel));

    locked->selectButton->Press();
    EXPECT_TRUE(popup->IsShowed());
    EXPECT_EQ(popup->TypeLocation(), TypeLocationEnum::Location2);
    EXPECT_TRUE(career->IsShowed()) << "the popup goes over the lobby";
    // The press on a locked card stops at the popup. A city set here would let Play start a level
    // that the player has not opened.
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::None);
    // The message has to name the city that was pressed. The whole text is printed on failure,
    // since a bare "not found" would not show what was there instead.
    EXPECT_NE(popup->messageText->Text().find("Maple Grove"), std::string::npos) << popup->messageText->Text();

    // Escape on the popup closes it and leaves the lobby where it was.
    const int stacked = gui->CountScreenInStack();
    // The count was taken with the popup up and has to be the same once it is closed: the popup
    // lies over the lobby without being part of the stack, so closing it must not pop the lobby.
    popup->BackButton();
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_EQ(gui->CountScreenInStack(), stacked);
    EXPECT_TRUE(career->IsShowed());

    // A card that only says the city is locked: the press offers nothing and chooses nothing.
    int chosen = 0;
    // Init runs again on the live card and swaps the lobby's callback for a counter. The press is
    // then judged by three signs: the popup stays closed, the counter stays at 0 and the game
    // manager still has no city.
    locked->Init(*locations->GetLocationInformation(TypeLocationEnum::Location2), true, true,
                 [&](TypeLocationEnum) { ++chosen; });
    EXPECT_TRUE(Active(locked->lockMessagePanel));
    EXPECT_FALSE(Active(locked->unlockHintPanel));
    locked->selectButton->Press();
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::None);
}

// Follows the path where the unlock button finds no video: the city stays locked, the toast
// explains why, and the popup closes without staying in its waiting state, so a second press on
// the card can open it again.
TEST_F(LobbyScreensTest, AVideoNotShownSaysSoAndOpensNothing) {
    BuildMenu();
    Open(*freeRide);
    Card(*freeRide, TypeLocationEnum::Location3)->selectButton->Press();
    ASSERT_TRUE(popup->IsShowed());
    popup->unlockButton->Press();  // the facade has no video to show yet
    EXPECT_FALSE(dm->IsUnlockLocation(TypeLocationEnum::Location3));
    EXPECT_EQ(toast->text->Text(), Text("no_video"));
    // Guards the comparison above. If the key gave an empty string, an empty toast would match it
    // and the test would pass without a message on screen.
    EXPECT_FALSE(Text("no_video").empty());
    EXPECT_FALSE(popup->IsShowed());  // nothing left dimmed over the lobby
    EXPECT_FALSE(popup->IsWaitingForVideo());
    EXPECT_FALSE(Card(*freeRide, TypeLocationEnum::Location3)->IsUnlock());
    Card(*freeRide, TypeLocationEnum::Location3)->selectButton->Press();
    EXPECT_TRUE(popup->IsShowed()) << "the card offers the video again";
}

// Checks what one unlock has to reach: the profile, the popup, the card already on screen, and the
// daily quest. The lobby is not reopened in between, so the card has to refresh while it is
// showing.
TEST_F(LobbyScreensTest, AWatchedVideoOpensTheCityAndItsCardShowsItAtOnce) {
    BuildMenu();
    auto* quests = engine::GameObject::Create("DailyQuestManager")->AddComponent<DailyQuestManager>();
    quests->Init(nullptr);
    // The quest manager is filled and hung on the menu root before the unlock. The quest starts at
    // 0, and the single unlock below has to bring its progress to 1.
    quests->FillQuests({DailyQuestInfo{DailyQuestType::UnlockLocation, 0, 2, false, false}});
    menu->_dailyQuestManager = quests;
    Open(*career);
    LocationButton* card = Card(*career, TypeLocationEnum::Location2);
    card->selectButton->Press();
    ASSERT_TRUE(popup->IsShowed());
    // Calls the reward handler directly, because pressing the unlock button ends in the "no video"
    // toast in these tests.
    popup->OnVideoRewarded();
    EXPECT_TRUE(dm->IsUnlockLocation(TypeLocationEnum::Location2));
    EXPECT_TRUE(dm->IsDirty()) << "the unlock is saved";
    EXPECT_FALSE(popup->IsShowed());
    EXPECT_TRUE(card->IsUnlock());
    EXPECT_FALSE(Active(card->lockPanel));
    EXPECT_TRUE(Active(card->unlockPanel));
    EXPECT_TRUE(Active(card->progressPanel));
    // Done of all: a city just opened has 0 missions done out of the 6 that the game's own
    // catalogue gives Location2. Changing that catalogue's count changes this text.
    EXPECT_EQ(card->progressText->Text(), "0/6");
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::None) << "opening a city does not choose it";
    EXPECT_EQ(quests->DailyQuests().front().CurrProgress(), 1);

    // Now open, the card chooses its city.
    card->selectButton->Press();
    // The same button that led to the popup now takes the other branch: it sets the city and goes
    // on to the mission screen.
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::Location2);
    EXPECT_TRUE(mission->IsShowed());
}

// Play is called directly, since its button is still away (state 0) while no city is chosen. The
// method itself has to refuse in both lobbies.
TEST_F(LobbyScreensTest, PlayBeforeAnyCityIsChosenDoesNothing) {
    BuildMenu();
    Open(*career);
    EXPECT_EQ(StateOf(career->playButtonAnimator), 0);
    career->Play();
    EXPECT_FALSE(mission->IsShowed());
    EXPECT_TRUE(career->IsShowed());
    gui->PopScreen();

    Open(*freeRide);
    EXPECT_EQ(StateOf(freeRide->playButtonAnimator), 0);
    freeRide->Play();
    // A level load shows up in the counter a frame after it is asked for, so checking for 0
    // without this frame would prove nothing.
    Frames(1);
    EXPECT_EQ(levelLoads, 0);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Menu);
}

// The choice belongs to one showing of a lobby. Three things have to be reset together on the next
// show: the game manager's city, the card's selection mark and the Play button. If one stayed
// behind, Play could be offered without a city, or a card could look chosen when it is not.
TEST_F(LobbyScreensTest, EveryShowStartsWithNoCityChosen) {
    BuildMenu();
    dm->UnlockLocation(TypeLocationEnum::Location2, false);
    Open(*freeRide);
    LocationButton* card = Card(*freeRide, TypeLocationEnum::Location2);
    card->selectButton->Press();
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::Location2);
    EXPECT_TRUE(Active(card->selectPanel));
    EXPECT_EQ(StateOf(freeRide->playButtonAnimator), 1);

    gui->PopScreen();
    Open(*freeRide);
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::None);
    EXPECT_FALSE(Active(card->selectPanel));
    EXPECT_EQ(StateOf(freeRide->playButtonAnimator), 0);

    // The career lobby too, also when it comes back from the mission screen.
    gui->PopScreen();
    Open(*career);
    Card(*career, TypeLocationEnum::Location1)->selectButton->Press();
    ASSERT_TRUE(mission->IsShowed());
    // Going back from the mission screen shows the career lobby again, and that counts as a new
    // show: Location1, chosen a moment ago, has to be cleared.
    mission->BackButton();
    Frames(2);
    EXPECT_FALSE(mission->IsShowed());
    EXPECT_TRUE(career->IsShowed());
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::None);
}

TEST_F(LobbyScreensTest, TheCardsComeInOneAfterAnother) {
    BuildMenu();
    Open(*career);
    // Stops the test here if the count is wrong, because the lines below index the list up to 3.
    ASSERT_EQ(career->animationButton.size(), 4u);
    EXPECT_EQ(StateOf(career->animationButton[0]), 1);
    EXPECT_EQ(StateOf(career->animationButton[1]), 0);
    // Two frames after opening, card 0 is in and card 1 is not. Waiting for the last card and then
    // finding cards 1 and 2 in as well shows that none was skipped.
    EXPECT_TRUE(RunUntil([&] { return StateOf(career->animationButton[3]) == 1; }, 120));
    EXPECT_EQ(StateOf(career->animationButton[1]), 1);
    EXPECT_EQ(StateOf(career->animationButton[2]), 1);

    // A lobby left before its cards are in does not bring them in behind the player's back.
    gui->PopScreen();
    Open(*career);
    gui->PopScreen();
    // Long enough for a sequence that outlived its lobby to show itself by switching a card to
    // state 1.
    Frames(60);
    for (const auto& a : career->animationButton) EXPECT_EQ(StateOf(a), 0);
}

TEST_F(LobbyScreensTest, TheCareerShowsMissionsDoneOfAllAndFreeRideNothing) {
    // Edits a copy, so the catalogue that Load handed out stays as it was.
    auto catalogue = std::make_shared<MissionsConfig>(*MissionsConfig::Load());
    for (MissionData& d : catalogue->_missionData) {
        // Sets the total to 5, so that the second number in "2/5" can be traced to the catalogue
        // passed in.
        if (d._typeLocation == TypeLocationEnum::Location1) d._missionsInformation.resize(5);
    }
    BuildMenu(catalogue);
    // The index counts from zero and covers the missions before it: completing index 1 means
    // missions 0 and 1 are done, hence the 2 in "2/5".
    dm->CompletedMission(TypeLocationEnum::Location1, 1, false);  // two done
    Open(*career);
    LocationButton* card = Card(*career, TypeLocationEnum::Location1);
    EXPECT_TRUE(Active(card->progressPanel));
    EXPECT_EQ(card->progressText->Text(), "2/5");
    gui->PopScreen();
    Open(*freeRide);
    LocationButton* ride = Card(*freeRide, TypeLocationEnum::Location1);
    EXPECT_FALSE(ride->progressPanel) << "the free-ride card has no progress row";
    EXPECT_FALSE(ride->progressText);
}

// Follows one choice from card to level load. With missions 0 and 1 done the next index is 2,
// while the text keys count from one, so the titles looked up are those of mission_loc1_3.
TEST_F(LobbyScreensTest, ChoosingACareerCityShowsItsNextMissionAndPlayLoadsIt) {
    BuildMenu();
    dm->CompletedMission(TypeLocationEnum::Location1, 1, false);  // missions 0 and 1 done
    Open(*career);
    // Puts the progress panel in state 1 beforehand. Going on to the mission must leave it there,
    // whereas leaving the lobby with Back puts it away.
    bottom->ShowProgress(true);
    Card(*career, TypeLocationEnum::Location1)->selectButton->Press();
    ASSERT_TRUE(mission->IsShowed());
    EXPECT_FALSE(career->IsShowed()) << "the mission screen is a full push";
    EXPECT_EQ(gm->TypeMode(), TypeModeEnum::Career);
    EXPECT_FALSE(career->changeBottom) << "going on to the mission leaves the bottom bar as it is";
    EXPECT_EQ(StateOf(bottom->_progressPanelAnimator), 1);
    // Has to be an ASSERT: the next line reads through the optional.
    ASSERT_TRUE(mission->CurrentMission().has_value());
    EXPECT_EQ(mission->CurrentMission()->IdMission(), 2);
    EXPECT_EQ(mission->locationText->Text(), "Midtown");
    EXPECT_EQ(mission->raceText->Text(), Text("mission_loc1_3_title"));
    EXPECT_EQ(mission->descriptionText->Text(), Text("mission_loc1_3_desc"));
    EXPECT_EQ(mission->countRewardText->Text(), "260");
    EXPECT_EQ(mission->mapImage->Sprite(), "icon_location_1");

    mission->playButton->Press();
    // The index shown on the mission screen has to reach the game manager on Play, since that is
    // where the chosen mission is kept for the level.
    EXPECT_EQ(gm->IndexMission(), 2);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_EQ(LogContaining("SENT EVENT: career_location1"), 1);
    Frames(1);
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(LobbyScreensTest, LeavingALobbyForTheMenuGivesTheBottomBarItsButtonsBack) {
    BuildMenu();
    gui->ShowScreen(*bottom, false);
    Frames(2);
    for (GUIScreen* lobby : std::initializer_list<GUIScreen*>{career, freeRide}) {
        // Both calls are repeated for each lobby, because the Back before them has just reversed
        // these states. Without them the second round would pass even if its lobby did nothing to
        // the bar.
        bottom->ShowButtons(false);
        bottom->ShowProgress(true);
        Open(*lobby);
        lobby->BackButton();
        Frames(2);
        EXPECT_FALSE(lobby->IsShowed());
        EXPECT_EQ(StateOf(bottom->_buttonsPanelAnimator), 1);
        EXPECT_EQ(StateOf(bottom->_progressPanelAnimator), 0);
        // The bar went up through ShowScreen and not through a push, so with the lobby gone the
        // stack has to be empty.
        EXPECT_EQ(gui->CountScreenInStack(), 0);
    }
}

TEST_F(LobbyScreensTest, FreeRidePlayFillsTheTankAndLoadsTheCity) {
    BuildMenu();
    dm->GetCarData(TypeCarEnum::Car1)->Fuel = 0.2f;
    // Stands for an index left over from career play. Free ride has to set it back to 0, or the
    // level would start with mission 3 selected.
    gm->SetIndexMission(3);
    Open(*freeRide);
    Card(*freeRide, TypeLocationEnum::Location1)->selectButton->Press();
    ASSERT_EQ(StateOf(freeRide->playButtonAnimator), 1);
    freeRide->playButton->Press();
    // The fuel was lowered on Car1 and is read here from the current car, so the test needs Car1
    // to be the profile's current car.
    EXPECT_FLOAT_EQ(dm->CarData()->Fuel, 1.0f);
    EXPECT_TRUE(dm->IsDirty());
    EXPECT_EQ(gm->TypeMode(), TypeModeEnum::FreeRide);
    EXPECT_EQ(gm->IndexMission(), 0);
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::Location1);
    EXPECT_EQ(gm->CurrentStateGame(), StateGameEnum::Game);
    EXPECT_EQ(LogContaining("SENT EVENT: freeride_location1"), 1);
    Frames(1);
    EXPECT_EQ(levelLoads, 1);
}

// Catalogues and profiles that do not agree: the city in question is reported once, by name,
// and left out; the rest of the lobby works.
struct BadInput {
    const char* name;
    TypeLocationEnum city;
    int missions;          // missions of `city` in the catalogue; -1: no entry at all
    bool inLocations;      // whether the location catalogue has the city
    bool unlockedInProfile;
    const char* report;    // the one line that names the problem
    // The full count is 4. Career needs the city in both catalogues and at least one mission, free
    // ride just the location entry: a city without missions gives 3 and 4, one missing from the
    // locations gives 3 and 3.
    int careerCards;
    int freeRideCards;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure;
// without it the struct would come out as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Adds WithParamInterface and not TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class LobbyBadInputTest : public LobbyFixture, public testing::WithParamInterface<BadInput> {};

TEST_P(LobbyBadInputTest, TheCityIsReportedOnceAndLeftOut) {
    const BadInput& k = GetParam();
    auto catalogue = std::make_shared<MissionsConfig>(*MissionsConfig::Load());
    std::erase_if(catalogue->_missionData, [&](const MissionData& d) { return d._typeLocation == k.city && k.missions < 0; });
    for (MissionData& d : catalogue->_missionData) {
        // The check for a negative count comes before the cast: -1 as size_t would ask for an
        // enormous vector. A count of 0 keeps the entry but empties it, which is a different case
        // from having no entry.
        if (d._typeLocation == k.city && k.missions >= 0) d._missionsInformation.resize(static_cast<std::size_t>(k.missions));
    }
    auto cities = std::make_shared<LocationConfig>(*LocationConfig::Load());
    if (!k.inLocations) {
        std::erase_if(cities->_locationInformations, [&](const LocationInformation& i) { return i._typeLocation == k.city; });
    }
    // Done before BuildMenu, so the profile already lists the city when the location catalogue is
    // handed over.
    if (k.unlockedInProfile) dm->UnlockLocation(k.city, false);
    BuildMenu(catalogue, cities);
    // Opening both lobbies twice gives a repeated report the chance to appear; the log must still
    // hold one line afterwards.
    for (int round = 0; round < 2; ++round) {
        Open(*career);
        EXPECT_EQ(static_cast<int>(career->OfferedButtons().size()), k.careerCards);
        gui->PopScreen();
        Open(*freeRide);
        EXPECT_EQ(static_cast<int>(freeRide->OfferedButtons().size()), k.freeRideCards);
        gui->PopScreen();
    }
    EXPECT_EQ(LogContaining(k.report), 1) << k.report;
    EXPECT_EQ(career->IsOffered(k.city), k.careerCards == 4);
    // A city that is left out still has its card object in the lobby, so the card is found here
    // but has to be inactive.
    EXPECT_FALSE(Card(*career, k.city)->GetGameObject().ActiveSelf() && k.careerCards < 4);

    // The remaining cards sit side by side in the middle, and the first city still plays.
    Open(*career);
    Frames(60);  // the cards are in
    const auto offered = career->OfferedButtons();
    float sum = 0.0f;
    // Cards centred on the middle have x positions that cancel out: three of them at -d, 0 and d
    // sum to 0. A gap left by the missing card would shift the sum.
    for (const LocationButton* b : offered) sum += ui::RectTransform::Of(b->GetGameObject())->AnchoredPosition().x;
    EXPECT_NEAR(sum, 0.0f, 1e-3f);
    Card(*career, TypeLocationEnum::Location1)->selectButton->Press();
    EXPECT_TRUE(mission->IsShowed());
    EXPECT_TRUE(mission->CurrentMission().has_value());
}

// The last argument names the cases after their name field. GoogleTest accepts letters, digits and
// underscores there and needs the names to be unique, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, LobbyBadInputTest,
    testing::Values(
        BadInput{"CityWithoutMissions", TypeLocationEnum::Location3, 0, true, false,
                 "Career: Location3 is left out of the lobby, it has no missions", 3, 4},
        BadInput{"NoMissionEntry", TypeLocationEnum::Location4, -1, true, false,
                 "Career: Location4 is left out of the lobby, the mission catalogue has no entry for it", 3, 4},
        BadInput{"UnknownCityUnlockedInProfile", TypeLocationEnum::Location4, 6, false, true,
                 "The profile lists Location4 as unlocked, but the location catalogue has no such city", 3, 3},
        BadInput{"CityMissingFromTheLocationCatalogue", TypeLocationEnum::Location2, 6, false, false,
                 "The location catalogue has no entry for Location2", 3, 3}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(LobbyScreensTest, CardsShowTheirCitysMapOrAPlainTileWithoutIt) {
    auto cities = std::make_shared<LocationConfig>(*LocationConfig::Load());
    for (LocationInformation& i : cities->_locationInformations) {
        if (i._typeLocation == TypeLocationEnum::Location4) i._iconLocationSprite = "icon_location_lobby_test_missing";
    }
    BuildMenu(MissionsConfig::Load(), cities);
    // BuildMenu has already registered these thumbnails once. The second call still counts 4
    // cities less the one without a file, which is 3, and must not log the missing file again.
    EXPECT_EQ(RegisterLocationThumbnails(*cities), 3);  // again: nothing read twice, nothing said twice
    EXPECT_EQ(LogContaining("icon_location_lobby_test_missing.pgm of Location4 is missing"), 1);
    Open(*freeRide);
    EXPECT_EQ(Card(*freeRide, TypeLocationEnum::Location1)->locationIconImage->Sprite(), "icon_location_1");
    EXPECT_EQ(Card(*freeRide, TypeLocationEnum::Location4)->locationIconImage->Sprite(), LocationButton::kPlainTileSprite);
}

// Needs no scene, since the parser works on a string. Width, height and pixels are compared just
// for the accepted files.
TEST(LocationThumbnailsTest, GreymapsAreReadAndBadOnesRefused) {
    struct Case {
        const char* name;
        std::string file;
        bool ok;
        int width, height;
        std::string pixels;
    };
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    const std::string bytes = std::string("\x00\x80\xff\x10", 4);
    // Levels are scaled to 255: with a maximum of 15, the value 5 becomes 5 * 255 / 15 = 85, or
    // 0x55. The 16-bit case carries its full 8 bytes for 2x2 pixels, so it is refused for its
    // depth and not for being short.
    const Case cases[] = {
        {"plain", "P5\n2 2\n255\n" + bytes, true, 2, 2, bytes},
        {"comment and blanks", "P5 # made by hand\n 2\t2 # size\n255\n" + bytes, true, 2, 2, bytes},
        {"15 levels stretched to 255", "P5\n2 1\n15\n" + std::string("\x0f\x05", 2), true, 2, 1, std::string("\xff\x55", 2)},
        {"ascii greymap", "P2\n2 2\n255\n0 1 2 3\n", false, 0, 0, ""},
        {"short pixels", "P5\n2 2\n255\n" + bytes.substr(0, 3), false, 0, 0, ""},
        {"16-bit", "P5\n2 2\n65535\n" + bytes + bytes, false, 0, 0, ""},
        {"zero size", "P5\n0 2\n255\n", false, 0, 0, ""},
        {"no header", "P5", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string px;
        EXPECT_EQ(ParseGreymap(c.file, w, h, px), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        EXPECT_EQ(px, c.pixels) << c.name;
    }
}

TEST_F(LobbyScreensTest, FromTheKeyboardTheFirstCardAndThenPlayTakeTheFocus) {
    BuildMenu();
    ui::EventSystem* events = ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    auto& in = Eng().GetInput();
    // Tab is pressed and released in separate frames so that the input sees both changes. This
    // happens before the lobby opens, because the lobby hands out focus to a player already
    // navigating by keyboard.
    in.SetKey(engine::Key::Tab, true);
    Frames(1);
    in.SetKey(engine::Key::Tab, false);
    Frames(1);
    ASSERT_TRUE(events->KeyboardNavigating());
    Open(*freeRide);
    LocationButton* first = Card(*freeRide, TypeLocationEnum::Location1);
    EXPECT_EQ(events->Focused(), first->selectButton.Get());

    // Enter chooses the city; Play comes and takes the focus.
    in.SetKey(engine::Key::Enter, true);
    Frames(1);
    in.SetKey(engine::Key::Enter, false);
    Frames(1);
    EXPECT_EQ(gm->CurrentTypeLocation(), TypeLocationEnum::Location1);
    EXPECT_EQ(events->Focused(), freeRide->playButton.Get());
}

}  // namespace
