#pragma once
// The look of the game's interface in one place: a warm accent on deep blue panels, bold white
// type. Screens take their colours and sizes from here so they stay consistent.

#include "platform/ui/UiTypes.h"

namespace ui {

struct Theme {
    static constexpr Color Accent = Rgb(0xFF8A1F);      // primary buttons, highlights
    static constexpr Color AccentDeep = Rgb(0xE8590C);  // bottom of the accent gradient
    static constexpr Color Secondary = Rgb(0x3D6FB6);   // secondary buttons
    static constexpr Color SecondaryDeep = Rgb(0x2B4F8A);
    static constexpr Color Success = Rgb(0x39C46A);
    static constexpr Color Danger = Rgb(0xE5484D);
    static constexpr Color Gold = Rgb(0xFFC83D);        // money, rewards

    static constexpr Color Panel = Rgb(0x22324F);       // panel top
    static constexpr Color PanelDeep = Rgb(0x18233A);   // panel bottom
    static constexpr Color PanelInset = Rgb(0x142035);  // wells, slider tracks
    static constexpr Color Shadow = Rgba(0x0000005A);
    static constexpr Color Scrim = Rgba(0x0A0F1A99);    // behind popups
    static constexpr Color ToastBackground = Rgba(0x101828E8);

    static constexpr Color TextLight = Rgb(0xFFFFFF);
    static constexpr Color TextMuted = Rgb(0xA9B7D0);
    static constexpr Color TextDark = Rgb(0x1B2233);

    static constexpr float CornerRadius = 28.0f;  // panels
    static constexpr float ButtonRadius = 24.0f;
    static constexpr float TitleSize = 64.0f;
    static constexpr float BodySize = 36.0f;
    static constexpr float ButtonTextSize = 40.0f;
};

}  // namespace ui
