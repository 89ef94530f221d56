#pragma once
// Small pieces the race and money screens share: texts, formats, click sounds and the
// show/hide animator of a HUD panel.

#include <string>

#include <glm/vec2.hpp>

#include "game/core/Engine.h"
#include "platform/ui/UiTypes.h"

namespace ui {
class Image;
class Label;
}  // namespace ui

namespace game {

class VUIAnimator;

namespace screens {

// The text of a key in the current language (empty, with the table's error, when unknown).
std::string Text(const std::string& key);
// The format with every "{0}" replaced by the value.
std::string FormatWith(std::string format, const std::string& value);
// Plays an interface clip unless the name is empty.
void Click(const std::string& clip);
// Sets a label's text when the label is there.
void SetText(const Ref<ui::Label>& label, const std::string& text);
void SetActive(const Ref<GameObject>& go, bool active);
void SetAnimator(const Ref<VUIAnimator>& animator, int state);

// State 0 slides the element by `hiddenOffset` and shrinks it away (and deactivates it), state
// 1 brings it back where it was built. Add it while the element is active and placed.
VUIAnimator* AddShowHideAnimator(GameObject& go, glm::vec2 hiddenOffset);

// A rounded pill behind HUD figures: "Shadow" and "Body"; returns the pill object.
GameObject* CreatePill(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       const ui::Color& color);
// A bold label with a soft drop shadow, for figures over the 3D view.
ui::Label* CreateFigure(Transform& parent, const std::string& name, const std::string& text, float size,
                        const ui::Color& color, ui::TextAlignment alignment);

// Tells the player, with the scene's toast, that no video could be shown (a rewarded offer
// whose video failed or was skipped).
void ToastNoVideo();

// One line, shrunk to fit its rectangle between the sizes (long translations stay inside).
void FitOneLine(ui::Label& label, float minSize, float maxSize);

}  // namespace screens
}  // namespace game
