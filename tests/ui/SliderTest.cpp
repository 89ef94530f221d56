/*
 * Drives a slider with simulated pointer and keyboard input and checks its value, its
 * notifications and the parts that follow it. The fixture builds the hierarchy by hand, connects
 * the fill and handle rectangles and records reported values in a list shared with the tests.
 * Pointer positions are fractions of the handle's slide area, not of the whole slider, and a frame
 * must run after a layout change before such a position is used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Key;

class SliderTest : public ui_test::UiFixture {
protected:
    // A 1000 x 100 slider at the centre of a 1920 x 1080 screen: a slide area inset by 50 on
    // each side holds the handle, a fill area covers the whole slider.
    SliderTest() {
        SetScreen({1920, 1080});
        ui::Canvas& canvas = MakeCanvas();
        GameObject& root = MakeRect(canvas.GetGameObject(), "Slider", ui::Anchor::Center, {0, 0}, {1000, 100});
        root.AddComponent<ui::Image>();
        GameObject* fillArea = engine::GameObject::Create("Fill Area", &root.GetTransform());
        ui::RectTransform::Of(*fillArea)->StretchFill();
        GameObject* fill = engine::GameObject::Create("Fill", &fillArea->GetTransform());
        ui::RectTransform::Of(*fill)->StretchFill();
        GameObject* area = engine::GameObject::Create("Handle Area", &root.GetTransform());
        ui::RectTransform::Of(*area)->StretchFill(50, 0, 50, 0);
        GameObject* handle = engine::GameObject::Create("Handle", &area->GetTransform());
        ui::RectTransform::Of(*handle)->SetSizeDelta({100, 0});
        handle->AddComponent<ui::Image>();
        slider = root.AddComponent<ui::Slider>();
        slider->SetFillRect(fill->GetComponent<ui::RectTransform>());
        slider->SetHandleRect(handle->GetComponent<ui::RectTransform>());
        // The listener holds a pointer to the fixture, and the list it fills also collects changes
        // made by setters, not just those from the pointer.
        slider->OnValueChanged().AddListener([this](float v) { values.push_back(v); });
        // Lays out the new hierarchy, so that the first press in a test meets final rectangles.
        Frames();
    }
    // Screen point at a fraction of the slide area (510 .. 1410 on x).
    static glm::vec2 At(float fraction) { return {510.0f + 900.0f * fraction, 540.0f}; }

    ui::Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, DraggingSetsTheValueAndReportsEachChange) {
    Press(At(0.25f));
    MoveTo(At(0.5f));
    Frames();
    MoveTo(At(2.0f));  // beyond the end: clamped
    Frames();
    Release(At(2.0f));
    // Press and the two moves give three reports. The release happens where the value is already
    // 1, so it adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values[1], 0.5f, 1e-4f);
    EXPECT_NEAR(values[2], 1.0f, 1e-4f);
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 1.0f, 1e-4f) << "the fill follows the value";
    EXPECT_NEAR(slider->HandleRect()->AnchorMin().x, 1.0f, 1e-4f) << "and so does the handle";
}

TEST_F(SliderTest, RangeAndWholeNumbersShapeTheDraggedValue) {
    slider->SetRange(0.0f, 10.0f);
    slider->SetWholeNumbers(true);
    // Drops whatever the two setters may have reported, so that the count below covers the press
    // alone.
    values.clear();
    // A third of the way along gives 0.33 * 10 = 3.3, which rounds to 3. The normalised value then
    // comes from the rounded number, 0.3, not from the pointer.
    Press(At(0.33f));
    Release(At(0.33f));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 3.0f);
    EXPECT_NEAR(slider->NormalizedValue(), 0.3f, 1e-5f);
}

TEST_F(SliderTest, DirectionsMeasureThePointerFromTheirStartSide) {
    struct Case {
        ui::SliderDirection direction;
        glm::vec2 point;  // in the slider's 1000 x 100 rectangle, as fractions
        float expected;
    };
    // Vertical sliders measure along the height; with the slide area inset only on x, the
    // height fractions map straight to the value.
    const Case cases[] = {
        {ui::SliderDirection::LeftToRight, {0.05f + 0.9f * 0.2f, 0.5f}, 0.2f},
        {ui::SliderDirection::RightToLeft, {0.05f + 0.9f * 0.2f, 0.5f}, 0.8f},
        {ui::SliderDirection::TopToBottom, {0.5f, 0.3f}, 0.3f},
        {ui::SliderDirection::BottomToTop, {0.5f, 0.3f}, 0.7f},
    };
    for (const Case& c : cases) {
        slider->SetDirection(c.direction);
        // A new direction can move the handle and fill, so a frame runs before the press.
        Frames();
        const glm::vec2 pixel{460.0f + 1000.0f * c.point.x, 490.0f + 100.0f * c.point.y};
        Press(pixel);
        Release(pixel);
        EXPECT_NEAR(slider->Value(), c.expected, 1e-3f) << static_cast<int>(c.direction);
    }
}

TEST_F(SliderTest, ArrowKeysStepItWhileItHasTheFocus) {
    slider->SetValueWithoutNotify(0.5f);
    Tap(Key::Right);
    EXPECT_EQ(slider->Value(), 0.5f) << "no focus: arrows are not for the slider";
    Events().SetFocus(slider);
    Tap(Key::Right);
    Tap(Key::Right);
    Tap(Key::Left);
    // The value goes 0.55, 0.6 and back to 0.55. Ten more steps of 0.05 would reach 1.05, and the
    // limit holds it at exactly 1.
    EXPECT_NEAR(slider->Value(), 0.55f, 1e-5f) << "a twentieth of the range a press";
    for (int i = 0; i < 10; ++i) Tap(Key::Right);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(Events().Focused(), slider) << "left and right stay with the slider";

    // A twentieth of this range is 0.2, which rounding would cancel, so whole-number mode needs a
    // step of its own.
    slider->SetRange(0.0f, 4.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(4.0f);
    Tap(Key::Left);
    EXPECT_EQ(slider->Value(), 3.0f) << "whole numbers step by one";
}

TEST_F(SliderTest, OnlyRealChangesNotifyAndANotInteractableSliderIgnoresThePointer) {
    slider->SetValue(0.4f);
    slider->SetValue(0.4f);
    slider->SetValueWithoutNotify(0.9f);
    // The repeated value and the silent setter add nothing to the list, yet the silent setter
    // still moves the fill.
    EXPECT_EQ(values, std::vector<float>{0.4f});
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 0.9f, 1e-5f);

    slider->SetInteractable(false);
    Press(At(0.1f));
    Release(At(0.1f));
    // An accepted press would have set about 0.1, so the unchanged 0.9 shows that it was ignored.
    EXPECT_EQ(slider->Value(), 0.9f);
}

}  // namespace
