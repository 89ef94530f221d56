#pragma once
// Ready-made elements in the game's look (see Theme.h), for screens built in code. Each
// returns its main component; the object tree below it is documented per function, so screens
// can reach the parts by name (Transform::Find).

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/Theme.h"
#include "platform/ui/UiTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class Button;
class Canvas;
class Image;
class Label;
class RichLabel;
class Slider;

// An object with a rect transform, under `parent` (a root in the active scene when none).
engine::GameObject* CreateUiObject(std::string name, engine::Transform* parent = nullptr);
// A root object with a canvas at the reference resolution.
Canvas* CreateCanvas(std::string name, int sortOrder = 0);

Image* CreateImage(engine::Transform& parent, std::string name, std::string sprite = "white",
                   const Color& color = Color(1.0f));
Label* CreateLabel(engine::Transform& parent, std::string name, std::string text, float size = Theme::BodySize,
                   const Color& color = Theme::TextLight, TextAlignment alignment = TextAlignment::MiddleCenter);
RichLabel* CreateRichLabel(engine::Transform& parent, std::string name, std::string text,
                           float size = Theme::BodySize, const Color& color = Theme::TextLight,
                           TextAlignment alignment = TextAlignment::MiddleCenter);

// A panel with a soft shadow: "Shadow" and "Body" (rounded, top-to-bottom gradient). Returns
// the body; put content on the panel object (the body's parent).
Image* CreatePanel(engine::Transform& parent, std::string name, glm::vec2 size, const Color& top = Theme::Panel,
                   const Color& bottom = Theme::PanelDeep, float radius = Theme::CornerRadius);

struct ButtonStyle {
    Color top = Theme::Accent;
    Color bottom = Theme::AccentDeep;
    Color text = Theme::TextLight;
    float radius = Theme::ButtonRadius;
    float textSize = Theme::ButtonTextSize;
    bool shadow = true;

    static ButtonStyle Primary() { return {}; }
    static ButtonStyle Secondary() { return {Theme::Secondary, Theme::SecondaryDeep}; }
    static ButtonStyle Success() { return {Theme::Success, Rgb(0x24A152)}; }
    // A round icon button of this diameter (give it that square size).
    static ButtonStyle Round(const Color& top, const Color& bottom, float diameter = 96.0f) {
        return {top, bottom, Theme::TextLight, diameter * 0.5f};
    }
};

// A button: "Shadow", "Face" (its target graphic), then "Icon" when an icon is given and
// "Label" when text is given (icon at the left of the text, or centred alone).
Button* CreateButton(engine::Transform& parent, std::string name, std::string text, std::string icon = "",
                     const ButtonStyle& style = ButtonStyle::Primary());

// A horizontal slider: "Track", "Fill Area/Fill", "Handle Area/Handle".
Slider* CreateSlider(engine::Transform& parent, std::string name, const Color& fill = Theme::Accent);

}  // namespace ui
