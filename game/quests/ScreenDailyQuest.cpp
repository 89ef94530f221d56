/*
 * Builds the daily-quest screen and fills it from the profile. Build creates a fixed number of
 * rows once and keeps their labels; Show and UpdateView then reuse these rows, hiding the ones
 * without a quest. The data is read straight from the profile record, not from a quest manager, so
 * a change made while the screen is open appears at the next UpdateView.
 */
#include "game/quests/ScreenDailyQuest.h"

#include "game/core/DataManager.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

const char* QuestKey(DailyQuestType type) {
    switch (type) {
        case DailyQuestType::WinRace: return "daily_quest_WinRace";
        case DailyQuestType::ChangeColor: return "daily_quest_ChangeColor";
        case DailyQuestType::UnlockCar: return "daily_quest_UnlockCar";
        case DailyQuestType::LevelUp: return "daily_quest_LevelUp";
        case DailyQuestType::UnlockLocation: return "daily_quest_UnlockLocation";
    }
    return "";
}

}  // namespace

using screens::Text;

ScreenDailyQuest* ScreenDailyQuest::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenDailyQuest", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {1000, 560});
    // The title and rows hang on the panel, which is the parent of the body image that CreatePanel
    // returns.
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -10}, {1000, 560});
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});
    ui::Label* title = ui::CreateLabel(panel, "Title", Text("daily_quests"), 56.0f);
    title->SetBold(true);
    screens::FitOneLine(*title, 30, 56);
    title->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 60}, {900, 90});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenDailyQuest>();
    for (int i = 0; i < kRows; ++i) {
        // Rows are 115 apart: with the 40 added below they sit at 210, 325 and 440, and a height
        // of 96 leaves a gap of 19.
        const float y = 170.0f + 115.0f * static_cast<float>(i);
        ui::Image* well = ui::CreateImage(panel, "Row" + std::to_string(i), "rounded:22", ui::Theme::PanelInset);
        well->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, y + 40}, {880, 96});
        ui::Label* text = ui::CreateLabel(well->GetTransform(), "Text", "", 34.0f, ui::Theme::TextLight,
                                          ui::TextAlignment::MiddleLeft);
        text->SetBestFit(true, 20.0f, 34.0f);
        text->GetRectTransform().StretchFill(30, 6, 200, 6);
        ui::Label* count = ui::CreateLabel(well->GetTransform(), "Count", "", 36.0f, ui::Theme::Gold,
                                           ui::TextAlignment::MiddleRight);
        count->SetBold(true);
        // The left inset of 690 in a well 880 wide starts the count 10 past the end of the quest
        // text, whose right inset of 200 stops it at 680.
        count->GetRectTransform().StretchFill(690, 6, 30, 6);
        screen->_rows[i] = text;
        screen->_counts[i] = count;
    }
    ui::Label* empty = ui::CreateLabel(panel, "Empty", Text("daily_quests_none"), 34.0f, ui::Theme::TextMuted);
    empty->SetBestFit(true, 20.0f, 34.0f);
    empty->GetRectTransform().PlaceAt(ui::Anchor::Center, {0, 40}, {860, 120});
    screen->guiLayer = ScreenLayer::Main;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->_emptyText = empty;
    return screen;
}

void ScreenDailyQuest::Show() {
    // The base class shows the screen first; the rows are then refreshed, so each opening has the
    // current progress.
    GUIScreen::Show();
    UpdateView();
}

void ScreenDailyQuest::UpdateView() {
    // Stands in for the quest list when there is no data manager. It must be declared before the
    // reference that may bind to it.
    const std::vector<DailyQuestInfo> none;
    const auto& quests =
        DataManager::IsAwake() ? DataManager::Instance()->PlayerData().DailyQuestInfoObject.DailyQuestInfos() : none;
    for (int i = 0; i < kRows; ++i) {
        // Quests beyond kRows are not shown; with two quests, the third row is hidden.
        const bool has = i < static_cast<int>(quests.size());
        if (ui::Label* row = _rows[i].Get()) {
            // Switches the label's parent, so the background and the count disappear together with
            // the text.
            if (GameObject* well = row->GetGameObject().Parent()) well->SetActive(has);
        }
        if (!has) continue;
        const DailyQuestInfo& q = quests[static_cast<std::size_t>(i)];
        screens::SetText(_rows[i], screens::FormatWith(Text(QuestKey(q.questType)), std::to_string(q.needCount)));
        // A finished quest shows the word for done, an open one its progress, such as "2/5".
        screens::SetText(_counts[i], q.isCompleted ? Text("done")
                                                   : std::to_string(q.currCount) + "/" + std::to_string(q.needCount));
    }
    if (ui::Label* empty = _emptyText.Get()) empty->GetGameObject().SetActive(quests.empty());
}

void ScreenDailyQuest::BackButton() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    gui->HideScreen(*this);
    // Clears the bottom bar's button sprite as well, since this screen is left without a press on
    // the bar.
    if (ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>()) bottom->SetNewSpriteButton(nullptr);
}

}  // namespace game
