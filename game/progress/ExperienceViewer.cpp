/*
 * Shows level, experience and rank icons on the UI and keeps them current as a listener of the
 * experience controller. Texts and icons change at once on a notification, while the bar follows a
 * smoothed value that `UpdateExperiences` advances, so that method has to be called repeatedly for
 * the bar to move. Initialization fills the view once before registering, and destruction
 * unregisters.
 */
#include "game/progress/ExperienceViewer.h"

#include <array>

#include "game/localization/DTextSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {
namespace {

std::string Format(std::string format, const std::string& value) {
    // Only the first "{0}" is replaced; a text without one is returned unchanged.
    const auto pos = format.find("{0}");
    if (pos != std::string::npos) format.replace(pos, 3, value);
    return format;
}

}  // namespace

void ExperienceViewer::ShowRankIcon(ui::Image& image, const std::optional<std::string>& icon) {
    static constexpr std::array<glm::vec4, 6> colours{{{0.80f, 0.50f, 0.25f, 1.0f},
                                                       {0.78f, 0.80f, 0.84f, 1.0f},
                                                       {1.00f, 0.78f, 0.24f, 1.0f},
                                                       {0.35f, 0.85f, 0.95f, 1.0f},
                                                       {0.75f, 0.45f, 1.00f, 1.0f},
                                                       {1.00f, 0.35f, 0.35f, 1.0f}}};
    if (!icon) {
        image.GetGameObject().SetActive(false);
        return;
    }
    image.GetGameObject().SetActive(true);
    int rank = 1;
    // A name without the prefix, or with no number after it, counts as rank 1; `atoi` returns 0
    // for non-digits and `max` raises it.
    if (icon->rfind("rank_", 0) == 0) rank = std::max(1, std::atoi(icon->c_str() + 5));
    image.SetSprite(rank >= 5 ? "trophy" : "star");
    // Ranks start at 1, the array at 0, and the colours repeat after six: "rank_7" is a trophy in
    // the first colour.
    image.SetColor(colours[static_cast<std::size_t>((rank - 1) % static_cast<int>(colours.size()))]);
}

void ExperienceViewer::Init(ExperienceController* experience) {
    _experience = experience;
    if (!experience) return;
    const int total = experience->Experience();
    // The smoothed value must start at the total before `UpdateView` reads it, or the bar would
    // begin from a wrong place.
    _smoothIntChanger.Init(total);
    _icons = experience->RankIcons();
    UpdateView();
    OnExperienceChange(total);
    OnLevelUp(experience->LevelNumber());
    experience->AddExperienceListener(this);
}

void ExperienceViewer::UpdateView() {
    ExperienceController* xp = _experience.Get();
    if (!xp) return;
    float fraction = 1.0f;
    if (!xp->IsMaxLevel()) {
        const float low = static_cast<float>(xp->ExperienceForPrevLevel());
        const float high = static_cast<float>(xp->ExperienceForNewLevel());
        fraction = high > low ? (static_cast<float>(_smoothIntChanger.CurValue()) - low) / (high - low) : 1.0f;
        // After a level-up the controller already has the new level while the smoothed value is
        // still below its start. With thresholds 100 and 250 and a value of 95 the fraction is -5
        // / 150, about -0.03; adding 1 shows 0.97, so the bar fills to its end and then starts
        // again from the left.
        if (fraction < 0.0f) fraction += 1.0f;
    }
    if (ui::Slider* s = _expSlider.Get()) s->SetValueWithoutNotify(fraction);
}

void ExperienceViewer::OnExperienceChange(int newExp) {
    // Set before the early returns, so the bar gets its new goal even when there is no text label.
    _smoothIntChanger.SetNewValue(newExp);
    ExperienceController* xp = _experience.Get();
    if (!xp) return;
    ui::Label* text = _expText.Get();
    if (!text) return;
    if (xp->IsMaxLevel()) {
        text->SetText("");
        return;
    }
    const int low = xp->ExperienceForPrevLevel();
    const int high = xp->ExperienceForNewLevel();
    // Both numbers count from the start of the level: a total of 120 between 100 and 250 reads
    // "20/150".
    text->SetText(std::to_string(newExp - low) + "/" + std::to_string(high - low));
}

void ExperienceViewer::OnLevelUp(int newLevel) {
    DTextSource* texts = DLocalizationManager::Instance();
    // Levels are 0-based inside and 1-based on screen, so level 3 shows as 4 here and the next one
    // as 5.
    if (ui::Label* l = _currentLevel.Get()) l->SetText(Format(texts->GetLocalText(_keyLevel), std::to_string(newLevel + 1)));
    if (ui::Label* l = _nextLevel.Get()) {
        ExperienceController* xp = _experience.Get();
        l->SetText(xp && xp->IsMaxLevel() ? texts->GetLocalText(_keyLevelMax)
                                          : Format(texts->GetLocalText(_keyLevel), std::to_string(newLevel + 2)));
    }
    SetRankIcons();
}

void ExperienceViewer::SetRankIcons() {
    ui::Image* current = _currentRankIcon.Get();
    ui::Image* next = _nextRankIcon.Get();
    ExperienceController* xp = _experience.Get();
    if (!current || !next || !xp) return;
    ShowRankIcon(*current, GetIcon(xp->LevelNumber()));
    // This is the rank of the next level, not the next rank: with five levels to a rank, levels 0
    // to 3 show the same icon twice and level 4 shows two different ones. Past the icon list the
    // image is hidden.
    ShowRankIcon(*next, GetIcon(xp->LevelNumber() + 1));
}

void ExperienceViewer::UpdateExperiences() {
    // The bar is redrawn only when the smoothed value reports a change.
    if (_experience && _smoothIntChanger.UpdateValue(10.0f)) UpdateView();
}

std::optional<std::string> ExperienceViewer::GetIcon(int rank) const {
    ExperienceController* xp = _experience.Get();
    return xp ? xp->GetRankIcon(rank) : std::nullopt;
}

void ExperienceViewer::OnDestroy() {
    // The controller keeps a plain pointer to this viewer and would otherwise call it after its
    // destruction.
    if (ExperienceController* xp = _experience.Get()) xp->RemoveExperienceListener(this);
}

}  // namespace game
