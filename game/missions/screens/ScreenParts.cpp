/*
 * Common building blocks for the screens: localised text, guarded setters for labels, objects and
 * animators, and small widget builders. The setters and Click do nothing on an empty reference or
 * clip name, so callers need no checks of their own. The builders return raw pointers to what they
 * add, and nothing here keeps state between calls.
 */
#include "game/missions/screens/ScreenParts.h"

#include "game/gui/CustomToast.h"

#include "game/core/SoundBridge.h"
#include "game/gui/VUIAnimator.h"
#include "game/localization/DTextSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game::screens {

std::string Text(const std::string& key) { return DLocalizationManager::Instance()->GetLocalText(key); }

std::string FormatWith(std::string format, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself holds "{0}" is not
    // expanded again and the loop ends. "+{0} XP" with "50" becomes "+50 XP", and the search goes
    // on from index 3.
    for (auto pos = format.find("{0}"); pos != std::string::npos; pos = format.find("{0}", pos + value.size())) {
        format.replace(pos, 3, value);
    }
    return format;
}

void Click(const std::string& clip) {
    if (!clip.empty()) SoundBridge::PlayUISound(clip);
}

void SetText(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.Get()) l->SetText(text);
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}

void SetAnimator(const Ref<VUIAnimator>& animator, int state) {
    if (VUIAnimator* a = animator.Get()) a->SetState(state);
}

VUIAnimator* AddShowHideAnimator(GameObject& go, glm::vec2 hiddenOffset) {
    auto* a = go.AddComponent<VUIAnimator>();
    // Both states are built from the position held now, so moving the element later does not move
    // them. A home of {0, 70} with an offset of {0, -300} hides at {0, -230}.
    const glm::vec2 home = ui::RectTransform::Of(go)->AnchoredPosition();
    VUIAnimator::State hidden;
    hidden.scale = glm::vec3(0.0f);
    hidden.pos = home + hiddenOffset;
    hidden.time = 0.18f;
    hidden.ease = tween::Ease::InQuad;
    hidden.active = false;
    VUIAnimator::State shown;
    shown.scale = glm::vec3(1.0f);
    shown.pos = home;
    shown.time = 0.28f;
    shown.ease = tween::Ease::OutBack;
    // The order is the contract with SetAnimator, whose state number is the index in this list: 0
    // hidden, 1 shown.
    a->stateList = {hidden, shown};
    return a;
}

GameObject* CreatePill(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       const ui::Color& color) {
    GameObject* go = ui::CreateUiObject(name, &parent);
    ui::RectTransform::Of(*go)->PlaceAt(anchor, position, size);
    // Half the height makes the ends fully round: a height of 92 asks for "shadow:18:46" and
    // "rounded:46".
    const float radius = size.y * 0.5f;
    ui::Image* shadow = ui::CreateImage(go->GetTransform(), "Shadow", "shadow:18:" + std::to_string(static_cast<int>(radius)),
                                        ui::Theme::Shadow);
    shadow->SetType(ui::ImageType::Sliced);
    ui::RectTransform::Of(shadow->GetGameObject())->StretchFill(-18, -12, -18, -24);
    ui::Image* body = ui::CreateImage(go->GetTransform(), "Body", "rounded:" + std::to_string(static_cast<int>(radius)), color);
    body->SetType(ui::ImageType::Sliced);
    ui::RectTransform::Of(body->GetGameObject())->StretchFill();
    return go;
}

ui::Label* CreateFigure(Transform& parent, const std::string& name, const std::string& text, float size,
                        const ui::Color& color, ui::TextAlignment alignment) {
    ui::Label* label = ui::CreateLabel(parent, name, text, size, color, alignment);
    label->SetBold(true);
    label->SetShadow(ui::Rgba(0x00000080), {0.0f, 4.0f});
    return label;
}

void ToastNoVideo() {
    const std::string message = Text("no_video");
    if (CustomToast* toast = engine::FindObjectOfType<CustomToast>()) {
        toast->Show(message);
    } else {
        Log::Warning("No toast in the scene to say: " + message);
    }
}

// With wrapping off, a long text can only fit by shrinking, down to minSize.
void FitOneLine(ui::Label& label, float minSize, float maxSize) {
    label.SetWrap(ui::TextWrap::Overflow);
    label.SetBestFit(true, minSize, maxSize);
}

}  // namespace game::screens
