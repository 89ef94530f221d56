// A window with a sample interface screen for looking at the interface: a panel with a title,
// buttons with icons, a slider, rich labels in English and Russian, a top bar and a toast.
//
//   ui_preview [--screenshot FILE] [--frames N] [--gallery] [--tab N] [--size WxH]
//
// With --screenshot the PNG is written after frame N (default 30) and the program exits.
// --gallery shows every procedural icon and sprite instead. --tab N moves the keyboard focus
// N times after the first frame, as Tab would, to look at the focus mark; --size opens the
// window at another size (1280 x 720 by default).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Widgets.h"

namespace {

// Holds the command line result. The -1 in frames means that no count was given; it goes to the
// frame loop as it is unless a screenshot is asked for.
struct Options {
    std::string screenshot;
    int frames = -1;
    bool gallery = false;
    int tabs = 0;
    int width = 1280;
    int height = 720;
};

// Returns false after printing the usage text, and main then exits with 2. An option that lacks
// its value fails the i + 1 < argc test and ends in the same branch as an unknown one.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--gallery") {
            options.gallery = true;
        } else if (arg == "--tab" && i + 1 < argc) {
            options.tabs = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0) {
            // The condition only looked ahead at argv[i + 1], so the value is skipped here.
            // "1600x900" fills both fields, while "1600" converts one and is rejected.
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE] [--frames N] [--gallery] [--tab N] [--size WxH]\n",
                         argv[0]);
            return false;
        }
    }
    // This waits until the arguments are read, so the order of --screenshot and --frames does not
    // matter. A count that atoi reads as 0 also becomes 30 here.
    if (!options.screenshot.empty() && options.frames <= 0) options.frames = 30;
    return true;
}

using engine::GameObject;
namespace Anchor = ui::Anchor;
using ui::Theme;

// A pill on the top bar: an icon in a circle and a value.
void TopPill(engine::Transform& parent, const std::string& name, glm::vec2 position, const std::string& icon,
             const ui::Color& iconColor, const std::string& value) {
    GameObject* pill = ui::CreateUiObject(name, &parent);
    ui::RectTransform::Of(*pill)->PlaceAt(Anchor::TopLeft, position, {330.0f, 84.0f});
    ui::Image* body = ui::CreateImage(pill->GetTransform(), "Body", "rounded:42", ui::Rgba(0x0E1626C8));
    body->GetRectTransform().StretchFill();
    ui::Image* disc = ui::CreateImage(pill->GetTransform(), "Disc", "circle", ui::Rgba(0xFFFFFF1F));
    // The disc is 72 in a pill 84 high, which leaves 6 around it. The icon, 52 wide, shares its
    // centre: 6 + 36 = 16 + 26 = 42.
    disc->GetRectTransform().PlaceAt(Anchor::Left, {6.0f, 0.0f}, {72.0f, 72.0f});
    ui::Image* glyph = ui::CreateImage(pill->GetTransform(), "Icon", icon, iconColor);
    glyph->GetRectTransform().PlaceAt(Anchor::Left, {16.0f, 0.0f}, {52.0f, 52.0f});
    ui::Label* label = ui::CreateLabel(pill->GetTransform(), "Value", value, 40.0f, Theme::TextLight,
                                       ui::TextAlignment::MiddleLeft);
    label->SetBold(true);
    label->GetRectTransform().StretchFill(96.0f, 0.0f, 20.0f, 4.0f);
    // The casts give the braced list one element type, which the loop needs. These images are
    // decoration, so they must not take pointer hits.
    for (auto* g : {static_cast<ui::Graphic*>(body), static_cast<ui::Graphic*>(disc), static_cast<ui::Graphic*>(glyph)}) {
        g->SetRaycastTarget(false);
    }
}

// Puts the backdrop straight on the canvas and the rest under the safe area object, so the safe
// area component acts on the controls and not on the backdrop. Offsets grow right and down from
// the anchor, which is why items tied to a right or bottom edge use negative values.
void BuildSample(ui::Canvas& canvas) {
    engine::Transform& root = canvas.GetTransform();
    ui::Image* sky = ui::CreateImage(root, "Background", "white", ui::Rgb(0x2A5C9A));
    sky->SetGradient(ui::Rgb(0x101C36));
    sky->GetRectTransform().StretchFill();
    sky->SetRaycastTarget(false);
    // Soft glows so the backdrop is not flat, as a blurred city would be.
    struct Glow {
        glm::vec2 at;
        float size;
        ui::Color color;
    };
    for (const Glow& g : {Glow{{1650, 200}, 1000, ui::Rgba(0x7FC3FF22)}, Glow{{200, 900}, 800, ui::Rgba(0x4C8DFF1A)}}) {
        ui::Image* glow = ui::CreateImage(root, "Glow", "shadow:120:200", g.color);
        // The at field is the centre, so half the size is taken off to get the corner: 1650 - 500
        // = 1150 and 200 - 500 = -300 for the first glow.
        glow->GetRectTransform().PlaceAt(Anchor::TopLeft, g.at - glm::vec2(g.size * 0.5f), glm::vec2(g.size));
        glow->SetRaycastTarget(false);
    }

    GameObject* safe = ui::CreateUiObject("Safe Area", &root);
    ui::RectTransform::Of(*safe)->StretchFill();
    safe->AddComponent<ui::SafeArea>();
    engine::Transform& area = safe->GetTransform();

    // Top bar.
    TopPill(area, "Money", {40.0f, 32.0f}, "coin", Theme::Gold, "12 500");
    TopPill(area, "Fuel", {400.0f, 32.0f}, "fuel", ui::Rgb(0x58D38C), "86%");
    ui::Button* settings = ui::CreateButton(area, "Settings", "", "gear",
                                            ui::ButtonStyle::Round(Theme::Secondary, Theme::SecondaryDeep, 92.0f));
    settings->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::TopRight, {-40.0f, 28.0f}, {92.0f, 92.0f});
    ui::Button* pause = ui::CreateButton(area, "Pause", "", "pause",
                                         ui::ButtonStyle::Round(Theme::Secondary, Theme::SecondaryDeep, 92.0f));
    pause->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::TopRight, {-152.0f, 28.0f}, {92.0f, 92.0f});

    // The panel.
    ui::Image* body = ui::CreatePanel(area, "Panel", {980.0f, 700.0f});
    // CreatePanel returns the body image, but the panel is its parent. Content is added to the
    // parent, beside the body, and moving the parent moves both.
    engine::Transform& panel = body->GetTransform().Parent()->GetGameObject().GetTransform();
    panel.GetGameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({0.0f, -20.0f});

    ui::Image* header = ui::CreateImage(panel, "Header", "rounded:28", ui::Rgba(0xFFFFFF12));
    header->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // The anchors span the top edge, so these offsets act as insets: 14 from each side, and from
    // 14 to 124 down, a strip 110 high.
    header->GetRectTransform().SetOffsets({14.0f, 14.0f}, {-14.0f, 124.0f});
    ui::Label* title = ui::CreateLabel(panel, "Title", "Career", Theme::TitleSize, Theme::TextLight);
    title->SetBold(true);
    title->SetShadow(ui::Rgba(0x00000040), {0.0f, 4.0f});
    title->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // The vertical band matches the header. The 110 on each side clears the trophy, which ends at
    // 44 + 66 = 110, and the close button, which takes 30 + 76 = 106.
    title->GetRectTransform().SetOffsets({110.0f, 14.0f}, {-110.0f, 124.0f});
    ui::Image* trophy = ui::CreateImage(panel, "Trophy", "trophy", Theme::Gold);
    trophy->GetRectTransform().PlaceAt(Anchor::TopLeft, {44.0f, 36.0f}, {66.0f, 66.0f});

    ui::Button* close = ui::CreateButton(panel, "Close", "", "close", ui::ButtonStyle::Round(Theme::Danger, ui::Rgb(0xC22F3A), 76.0f));
    close->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::TopRight, {-30.0f, 30.0f}, {76.0f, 76.0f});

    ui::RichLabel* english = ui::CreateRichLabel(
        panel, "Mission",
        "Reach <color=#FFC83D><b>10 checkpoints</b></color> in <b>02m 30s</b> and earn <color=#58D38C>+500</color> coins.",
        40.0f, Theme::TextLight, ui::TextAlignment::UpperLeft);
    english->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    english->GetRectTransform().SetOffsets({60.0f, 160.0f}, {-60.0f, 270.0f});
    ui::RichLabel* russian = ui::CreateRichLabel(
        panel, "Mission RU",
        "Проедь <color=#FFC83D><b>10 контрольных точек</b></color> за <b>02м 30с</b> и получи "
        "<color=#58D38C>+500</color> монет.",
        36.0f, Theme::TextMuted, ui::TextAlignment::UpperLeft);
    russian->GetRectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    russian->GetRectTransform().SetOffsets({60.0f, 282.0f}, {-60.0f, 380.0f});

    ui::Image* note = ui::CreateImage(panel, "Music Icon", "wheel", Theme::TextMuted);
    note->GetRectTransform().PlaceAt(Anchor::TopLeft, {60.0f, 418.0f}, {56.0f, 56.0f});
    ui::Label* musicText = ui::CreateLabel(panel, "Music Label", "Sensitivity", 34.0f, Theme::TextLight,
                                           ui::TextAlignment::MiddleLeft);
    musicText->GetRectTransform().PlaceAt(Anchor::TopLeft, {132.0f, 418.0f}, {260.0f, 56.0f});
    ui::Slider* slider = ui::CreateSlider(panel, "Music");
    // The slider ends at 390 + 430 = 820, just where the value box starts: 980 - 60 - 100 = 820.
    slider->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::TopLeft, {390.0f, 418.0f}, {430.0f, 56.0f});
    ui::Label* value = ui::CreateLabel(panel, "Music Value", "75", 36.0f, Theme::TextLight, ui::TextAlignment::MiddleRight);
    value->SetBold(true);
    value->GetRectTransform().PlaceAt(Anchor::TopRight, {-60.0f, 418.0f}, {100.0f, 56.0f});
    // The lambda keeps a raw pointer to the label, so the label must live as long as the slider
    // can report changes; both belong to the panel. Adding 0.5 rounds to the nearest percent:
    // 0.666 gives 67.1 and shows 67.
    slider->OnValueChanged().AddListener(
        [value](float v) { value->SetText(std::to_string(static_cast<int>(v * 100.0f + 0.5f))); });
    // The label was created with 75, so the two agree whether or not this call notifies the
    // listener.
    slider->SetValue(0.75f);

    ui::Button* garage = ui::CreateButton(panel, "Garage", "Garage", "car", ui::ButtonStyle::Secondary());
    garage->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::BottomLeft, {60.0f, -44.0f}, {400.0f, 120.0f});
    ui::Button* play = ui::CreateButton(panel, "Play", "Play", "play");
    // Two buttons of 400 with outer margins of 60 leave 980 - 920 = 60 between them.
    play->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::BottomRight, {-60.0f, -44.0f}, {400.0f, 120.0f});

    // Bottom bar: locked location, daily reward and the home button.
    const char* icons[] = {"home", "star", "trophy", "lock"};
    for (int i = 0; i < 4; ++i) {
        ui::Button* b = ui::CreateButton(area, std::string("Bottom ") + icons[i], "", icons[i],
                                         i == 0 ? ui::ButtonStyle::Round(Theme::Accent, Theme::AccentDeep, 100.0f)
                                                : ui::ButtonStyle::Round(Theme::Secondary, Theme::SecondaryDeep, 100.0f));
        // A step of 120 for buttons 100 wide leaves gaps of 20; the last one starts at 40 + 360 =
        // 400.
        b->GetComponent<ui::RectTransform>()->PlaceAt(Anchor::BottomLeft, {40.0f + static_cast<float>(i) * 120.0f, -36.0f},
                                                      {100.0f, 100.0f});
        if (i == 3) b->SetInteractable(false);
    }

    GameObject* toastObject = ui::CreateUiObject("Toast", &area);
    ui::Toast* toast = toastObject->AddComponent<ui::Toast>();
    toast->SetShowTime(10.0f);
    toast->Show("Daily reward received: +500 coins");
}

void BuildGallery(ui::Canvas& canvas) {
    engine::Transform& root = canvas.GetTransform();
    ui::Image* back = ui::CreateImage(root, "Background", "white", Theme::Panel);
    back->SetGradient(Theme::PanelDeep);
    back->GetRectTransform().StretchFill();
    const auto& names = ui::IconNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Seven columns, filled row by row: index 8 falls in column 1 of row 1, at x = 320, y =
        // 290. Index 20 would fall at 1620, 540, where the radial sample sits, so the layout has
        // room for 20 icons.
        const float x = 60.0f + static_cast<float>(i % 7) * 260.0f;
        const float y = 40.0f + static_cast<float>(i / 7) * 250.0f;
        ui::Image* tile = ui::CreateImage(root, "Tile", "rounded:24", ui::Rgba(0xFFFFFF14));
        tile->GetRectTransform().PlaceAt(Anchor::TopLeft, {x, y}, {220.0f, 220.0f});
        ui::Image* icon = ui::CreateImage(tile->GetTransform(), names[i], names[i], Theme::TextLight);
        // Insets of 40 + 40 across and 24 + 56 down leave a 140 square, with the larger bottom
        // inset free for the name.
        icon->GetRectTransform().StretchFill(40.0f, 24.0f, 40.0f, 56.0f);
        ui::Label* label = ui::CreateLabel(tile->GetTransform(), "Name", names[i], 26.0f, Theme::TextMuted,
                                           ui::TextAlignment::LowerCenter);
        label->GetRectTransform().StretchFill(0.0f, 0.0f, 0.0f, 12.0f);
    }
    const char* sprites[] = {"circle", "ring:10", "rounded:40", "shadow:24:24", "gradient", "gradient:horizontal"};
    // The count has to match the array above: extra entries would not be shown, and with fewer the
    // loop would read past the end.
    for (int i = 0; i < 6; ++i) {
        ui::Image* s = ui::CreateImage(root, sprites[i], sprites[i], Theme::Accent);
        s->GetRectTransform().PlaceAt(Anchor::TopLeft, {60.0f + static_cast<float>(i) * 300.0f, 800.0f},
                                      {220.0f, 160.0f});
        ui::Label* label = ui::CreateLabel(root, "Name", sprites[i], 26.0f, Theme::TextMuted, ui::TextAlignment::MiddleCenter);
        label->GetRectTransform().PlaceAt(Anchor::TopLeft, {60.0f + static_cast<float>(i) * 300.0f, 980.0f},
                                          {220.0f, 40.0f});
    }
    ui::Image* radial = ui::CreateImage(root, "Radial", "ring:18", Theme::Gold);
    radial->SetType(ui::ImageType::Filled);
    radial->SetFillMethod(ui::FillMethod::Radial360);
    radial->SetFillOrigin(ui::FillOrigin::Top);
    // 0.7 of a full turn is 252 degrees, measured from the top.
    radial->SetFillAmount(0.7f);
    radial->GetRectTransform().PlaceAt(Anchor::TopLeft, {1700.0f, 560.0f}, {180.0f, 180.0f});
}

// Draws the interface over an empty frame each render phase.
class PreviewRenderer final : public engine::IEngineSystem {
public:
    // The renderer and window are held by reference, and the bridge is tied to the same renderer,
    // so both must outlive this object.
    PreviewRenderer(render::IRenderer& renderer, engine::Window& window)
        : _renderer(renderer), _window(window), _bridge(renderer) {}
    void Render() override {
        // The size is read again for each frame, so a resized window is followed, and the frame
        // and the bridge get the same value.
        const glm::ivec2 size = _window.DrawableSize();
        _renderer.BeginFrame(size.x, size.y);
        _bridge.Draw(size);
        _renderer.EndFrame();
    }

private:
    render::IRenderer& _renderer;
    engine::Window& _window;
    ui::CanvasRenderer _bridge;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;

    engine::Engine eng;
    eng.Scenes().RegisterScene("Preview", nullptr);
    eng.Scenes().LoadScene("Preview");
    eng.Scenes().ProcessLoads();

    engine::LoopOptions loop;
    loop.width = options.width;
    loop.height = options.height;
    loop.title = "Zarvic interface preview";
    loop.frames = options.frames;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(loop, &error);
    if (!window) {
        std::fprintf(stderr, "ui_preview: %s\n", error.c_str());
        return 1;
    }
    // OpenGL calls need a current context, so the renderer is created after the window.
    std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
    if (!renderer) return 1;

    // Declared after the engine, this is destroyed before it, so it has to be unregistered by hand
    // first.
    ui::EventSystem events;
    eng.AddSystem(&events);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    if (options.gallery) {
        BuildGallery(*canvas);
    } else {
        BuildSample(*canvas);
    }

    int status = 0;
    {
        // The inner block destroys the preview, with its reference to the renderer, before
        // renderer.reset() below.
        PreviewRenderer preview(*renderer, *window);
        eng.AddSystem(&preview);
        // The callback captures locals by reference, which holds because RunWindowed returns
        // before they go out of scope. It must be set before the loop options are passed on.
        loop.afterFrame = [&](int frame) {
            if (frame == 1) {
                for (int i = 0; i < options.tabs; ++i) events.FocusNext(1);
            }
            // Frames count from 0 here, so the default of 30 saves at frame 29, the last one of
            // the run.
            if (!options.screenshot.empty() && frame + 1 == options.frames) {
                std::string why;
                if (!renderer->SaveScreenshot(options.screenshot, &why)) {
                    std::fprintf(stderr, "ui_preview: %s\n", why.c_str());
                    // A failed save does not stop the loop; it only turns the exit code into 1.
                    status = 1;
                }
            }
        };
        engine::RunWindowed(eng, *window, loop);
        eng.RemoveSystem(&preview);
    }
    eng.RemoveSystem(&events);
    // The scene objects go first and the renderer next, while the window lives on until main
    // returns.
    eng.Scenes().UnloadAll();
    renderer.reset();
    return status;
}
