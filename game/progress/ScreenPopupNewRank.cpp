/*
 * Builds the new-rank popup in code and fills it on request. Build creates the widgets, leaves the
 * popup inactive and keeps references to the parts that are needed later. Start connects the close
 * button, and UpdateView writes the text and icon before or while the popup is shown. The close
 * button and BackButton both hide it through the GUI controller, if that is awake.
 */
#include "game/progress/ScreenPopupNewRank.h"

#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/localization/DTextSource.h"
#include "game/progress/ExperienceViewer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

ScreenPopupNewRank* ScreenPopupNewRank::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPopupNewRank", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {900, 720});
    // CreatePanel returns the panel's body image; the other widgets hang on its parent, or on the
    // body itself if it has none.
    Transform& panel = body->GetTransform().Parent() ? *body->GetTransform().Parent() : body->GetTransform();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 0}, {900, 720});
    ui::Image* icon = ui::CreateImage(panel, "RankIcon", "star", ui::Theme::Gold);
    ui::RectTransform::Of(icon->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 60}, {220, 220});
    ui::Label* label = ui::CreateLabel(panel, "Label", "", 48.0f, ui::Theme::TextLight);
    ui::RectTransform::Of(label->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 310}, {800, 160});
    ui::Button* close = ui::CreateButton(panel, "Close", DLocalizationManager::Instance()->GetLocalText("ok"), "check",
                                         ui::ButtonStyle::Success());
    ui::RectTransform::Of(close->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {0, -70}, {360, 100});
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPopupNewRank>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->_closeButton = close;
    screen->_rankIcon = icon;
    screen->_label = label;
    return screen;
}

void ScreenPopupNewRank::Start() {
    Ref<ScreenPopupNewRank> self(this);
    // The handler holds a Ref and tests it, so a click that arrives after the screen is destroyed
    // does nothing.
    if (ui::Button* b = _closeButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        if (!self->_buttonClickAudioClip.empty()) SoundBridge::PlayUISound(self->_buttonClickAudioClip);
        if (GUIController::IsAwake()) GUIController::Instance()->HideScreen<ScreenPopupNewRank>();
    });
}

void ScreenPopupNewRank::UpdateView(int rank, const std::optional<std::string>& icon) {
    if (ui::Label* l = _label.Get()) {
        std::string text = DLocalizationManager::Instance()->GetLocalText("congratulations_text");
        const auto pos = text.find("{0}");
        // Replaces the three characters of "{0}", first occurrence only: rank 4 is shown as 5. A
        // translation without the placeholder stays as it is.
        if (pos != std::string::npos) text.replace(pos, 3, std::to_string(rank + 1));
        l->SetText(text);
    }
    if (ui::Image* i = _rankIcon.Get()) ExperienceViewer::ShowRankIcon(*i, icon);
}

void ScreenPopupNewRank::BackButton() {
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
}

}  // namespace game
