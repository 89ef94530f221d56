/*
 * Builds small object trees for common interface elements. Everything starts from CreateUiObject;
 * images and labels add one component to such an object, and panels, buttons and sliders assemble
 * several of them as named children. Composite builders create their backing parts first and add
 * the controlling component last, once the parts it refers to exist. Decorative parts have their
 * raycast target switched off so that they do not take the pointer from the parts that matter.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"

namespace ui {

namespace {

// The radius is cut to a whole number: 24.9 gives "rounded:24".
std::string Rounded(float radius) { return "rounded:" + std::to_string(static_cast<int>(radius)); }

// Shared body of CreateLabel and CreateRichLabel; L needs only the four setters used here. The
// label starts out filling its parent, and callers can change its rect afterwards.
template <class L>
L* MakeLabel(engine::Transform& parent, std::string name, std::string text, float size, const Color& color,
             TextAlignment alignment) {
    engine::GameObject* go = CreateUiObject(std::move(name), &parent);
    RectTransform::Of(*go)->StretchFill();
    L* label = go->AddComponent<L>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    return label;
}

}  // namespace

engine::GameObject* CreateUiObject(std::string name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    // Called for its effect on the object, which needs a rect transform; the result is not used
    // here.
    RectTransform::Of(*go);
    return go;
}

Canvas* CreateCanvas(std::string name, int sortOrder) {
    engine::GameObject* go = CreateUiObject(std::move(name));
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
}

Image* CreateImage(engine::Transform& parent, std::string name, std::string sprite, const Color& color) {
    engine::GameObject* go = CreateUiObject(std::move(name), &parent);
    Image* image = go->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    // The name is read back from the image because `sprite` has been moved from. rfind at position
    // 0 is a prefix test, so "rounded:14" and "shadow:28:24" both match. These sprites have fixed
    // corners, and slicing keeps them from being stretched with the rectangle.
    if (image->Sprite().rfind("rounded", 0) == 0 || image->Sprite().rfind("shadow", 0) == 0) {
        image->SetType(ImageType::Sliced);
    }
    return image;
}

Label* CreateLabel(engine::Transform& parent, std::string name, std::string text, float size, const Color& color,
                   TextAlignment alignment) {
    return MakeLabel<Label>(parent, std::move(name), std::move(text), size, color, alignment);
}

RichLabel* CreateRichLabel(engine::Transform& parent, std::string name, std::string text, float size,
                           const Color& color, TextAlignment alignment) {
    return MakeLabel<RichLabel>(parent, std::move(name), std::move(text), size, color, alignment);
}

Image* CreatePanel(engine::Transform& parent, std::string name, glm::vec2 size, const Color& top, const Color& bottom,
                   float radius) {
    engine::GameObject* panel = CreateUiObject(std::move(name), &parent);
    RectTransform::Of(*panel)->PlaceAt(Anchor::Center, {0.0f, 0.0f}, size);
    constexpr float kBlur = 28.0f;
    Image* shadow = CreateImage(panel->GetTransform(), "Shadow",
                                "shadow:" + std::to_string(static_cast<int>(kBlur)) + ":" +
                                    std::to_string(static_cast<int>(radius)),
                                Theme::Shadow);
    shadow->SetRaycastTarget(false);
    // The arguments are left, top, right and bottom insets, and negative ones grow the rect. Here
    // it grows by 28 at the sides, 14 above and 42 below: the blur margin all round, moved down by
    // 14. Changing only the blur in the sprite name would leave the shadow's edge out of line with
    // the body.
    shadow->GetRectTransform().StretchFill(-kBlur, -kBlur + 14.0f, -kBlur, -kBlur - 14.0f);
    Image* body = CreateImage(panel->GetTransform(), "Body", Rounded(radius), top);
    body->SetGradient(bottom);
    body->GetRectTransform().StretchFill();
    return body;
}

Button* CreateButton(engine::Transform& parent, std::string name, std::string text, std::string icon,
                     const ButtonStyle& style) {
    engine::GameObject* go = CreateUiObject(std::move(name), &parent);
    // A starting size; the shadow, face and label stretch with the object if the caller resizes
    // it, while an icon beside text keeps a size taken from the text.
    RectTransform::Of(*go)->PlaceAt(Anchor::Center, {0.0f, 0.0f}, {420.0f, 120.0f});
    if (style.shadow) {
        constexpr float kBlur = 12.0f;
        Image* shadow = CreateImage(go->GetTransform(), "Shadow",
                                    "shadow:" + std::to_string(static_cast<int>(kBlur)) + ":" +
                                        std::to_string(static_cast<int>(std::min(style.radius, 200.0f))),
                                    Theme::Shadow);
        shadow->SetRaycastTarget(false);
        // Same scheme as the panel's shadow: 12 units of blur margin, moved down by 7.
        shadow->GetRectTransform().StretchFill(-kBlur, -kBlur + 7.0f, -kBlur, -kBlur - 7.0f);
    }
    Image* face = CreateImage(go->GetTransform(), "Face", Rounded(std::min(style.radius, 400.0f)), style.top);
    face->SetGradient(style.bottom);
    face->GetRectTransform().StretchFill();
    // A light sheen over the upper half gives the face some depth.
    Image* sheen = CreateImage(face->GetTransform(), "Sheen", Rounded(std::min(style.radius, 400.0f)),
                               Color(1.0f, 1.0f, 1.0f, 0.16f));
    sheen->SetGradient(Color(1.0f, 1.0f, 1.0f, 0.0f));
    sheen->SetRaycastTarget(false);
    // The sheen is a child of the face and covers its top 55 percent. On a face 120 high that ends
    // at 66, and the 4-unit top inset leaves a strip 62 high.
    sheen->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.55f});
    sheen->GetRectTransform().SetOffsets({4.0f, 4.0f}, {-4.0f, 0.0f});

    // Taken before `text` is moved into the label, and needed by the icon layout that comes first.
    const bool hasText = !text.empty();
    if (!icon.empty()) {
        Image* image = CreateImage(go->GetTransform(), "Icon", std::move(icon), style.text);
        image->SetRaycastTarget(false);
        if (hasText) {
            image->GetRectTransform().SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            // With the pivot at the left edge, 34 is the gap between the button's edge and the
            // icon, whatever the icon's size.
            image->GetRectTransform().SetPivot({0.0f, 0.5f});
            image->GetRectTransform().SetAnchoredPosition({34.0f, 0.0f});
            image->GetRectTransform().SetSizeDelta({style.textSize * 1.35f, style.textSize * 1.35f});
        } else {
            image->GetRectTransform().StretchFill(22.0f, 22.0f, 22.0f, 22.0f);
        }
    }
    if (hasText) {
        Label* label = CreateLabel(go->GetTransform(), "Label", std::move(text), style.textSize, style.text);
        label->SetBold(true);
        label->SetShadow(Color(0.0f, 0.0f, 0.0f, 0.22f), {0.0f, 3.0f});
        label->SetBestFit(true, style.textSize * 0.6f, style.textSize);
        // `icon` may have been moved from by now, so the tree is asked instead. With an icon and
        // text size 40 the label starts at 34 + 54 + 14 = 102; without one it starts at 24.
        const float left = go->GetTransform().Find("Icon") ? 34.0f + style.textSize * 1.35f + 14.0f : 24.0f;
        label->GetRectTransform().StretchFill(left, 8.0f, 24.0f, 12.0f);
    }
    Button* button = go->AddComponent<Button>();
    button->SetTargetGraphic(face);
    button->SetPressScale(0.95f);
    return button;
}

Slider* CreateSlider(engine::Transform& parent, std::string name, const Color& fill) {
    engine::GameObject* go = CreateUiObject(std::move(name), &parent);
    RectTransform::Of(*go)->PlaceAt(Anchor::Center, {0.0f, 0.0f}, {600.0f, 56.0f});
    Image* track = CreateImage(go->GetTransform(), "Track", "rounded:14", Theme::PanelInset);
    // Insets of 14 leave a bar 28 high in the 56-high slider, so the sprite's radius of 14 makes
    // fully round ends. The fill area below uses the same insets to lie exactly over the track.
    track->GetRectTransform().StretchFill(0.0f, 14.0f, 0.0f, 14.0f);

    engine::GameObject* fillArea = CreateUiObject("Fill Area", &go->GetTransform());
    RectTransform::Of(*fillArea)->StretchFill(0.0f, 14.0f, 0.0f, 14.0f);
    Image* fillImage = CreateImage(fillArea->GetTransform(), "Fill", "rounded:14", fill);
    // The product is per component: the gradient ends in a darker shade of the fill colour with
    // its alpha unchanged.
    fillImage->SetGradient(fill * Color(0.85f, 0.8f, 0.8f, 1.0f));
    fillImage->SetRaycastTarget(false);
    fillImage->GetRectTransform().SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});

    engine::GameObject* handleArea = CreateUiObject("Handle Area", &go->GetTransform());
    // The side insets are half the handle's width of 56. A handle centred on either end of this
    // area therefore still lies within the slider; change one number and the other must follow.
    RectTransform::Of(*handleArea)->StretchFill(28.0f, 0.0f, 28.0f, 0.0f);
    engine::GameObject* handle = CreateUiObject("Handle", &handleArea->GetTransform());
    RectTransform* handleRect = RectTransform::Of(*handle);
    handleRect->SetSizeDelta({56.0f, 0.0f});
    Image* handleShadow = CreateImage(handle->GetTransform(), "Shadow", "shadow:10:28", Theme::Shadow);
    handleShadow->SetRaycastTarget(false);
    handleShadow->GetRectTransform().StretchFill(-10.0f, -6.0f, -10.0f, -14.0f);
    Image* knob = CreateImage(handle->GetTransform(), "Knob", "circle", Theme::TextLight);
    knob->GetRectTransform().StretchFill();
    Image* dot = CreateImage(handle->GetTransform(), "Dot", "circle", fill);
    dot->SetRaycastTarget(false);
    // Leaves a dot 22 across in the middle of a 56 by 56 knob.
    dot->GetRectTransform().StretchFill(17.0f, 17.0f, 17.0f, 17.0f);

    Slider* slider = go->AddComponent<Slider>();
    slider->SetFillRect(&fillImage->GetRectTransform());
    slider->SetHandleRect(handleRect);
    // The knob alone is the target graphic, so the dot and the handle shadow are not part of it.
    slider->SetTargetGraphic(knob);
    slider->SetColors({Color(1.0f), Color(0.95f, 0.95f, 0.95f, 1.0f), Color(0.85f, 0.85f, 0.85f, 1.0f),
                       Color(0.7f, 0.7f, 0.7f, 0.6f), 0.1f});
    return slider;
}

}  // namespace ui
