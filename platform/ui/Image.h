#pragma once
// A coloured rectangle with a procedural sprite (see Sprites.h for the names).
//
//   Simple   the sprite stretched over the rectangle (icons stay square, centred)
//   Sliced   nine-sliced: corners keep their size, edges and centre stretch (rounded panels,
//            shadows); sprites without a border draw as Simple
//   Filled   a part of the sprite: horizontal or vertical from the fill origin, or radial
//            (360 degrees from the origin side, clockwise unless told otherwise)
//
// An empty or unknown sprite name is logged once per image and drawn as plain colour.
// An optional vertical gradient blends the colour (top) into a second colour (bottom).

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprites.h"

namespace ui {

class UiAssets;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills from Left or Right, vertical from Top or Bottom; radial fills start at
// the middle of that side.
enum class FillOrigin { Left, Right, Top, Bottom };

class Image final : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name);
    // Drawn instead of Sprite() while set (sprite-swap states of selectables); "" clears it.
    const std::string& OverrideSprite() const { return _override; }
    void SetOverrideSprite(std::string name);

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _clockwise; }
    void SetFillClockwise(bool clockwise) { _clockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Keeps the sprite's proportions (square), centred in the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    // Vertical gradient from the colour at the top to this colour at the bottom.
    void SetGradient(const Color& bottom) { _gradient = true, _bottom = bottom; }
    void ClearGradient() { _gradient = false; }
    bool HasGradient() const { return _gradient; }

    void Populate(DrawBuilder& builder, const RectTransform& rect) override;

private:
    const SpriteSpec& Resolve();

    std::string _sprite = "white";
    std::string _override;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Left;
    bool _clockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    bool _gradient = false;
    Color _bottom{1.0f};

    SpriteSpec _spec;
    bool _resolved = false;
    bool _complained = false;

    // The atlas frame of the last draw, reused while size, scale and atlas stay the same.
    SpriteFrame _frame;
    bool _frameValid = false;
    glm::vec2 _framePixels{0.0f};
    float _frameScale = 0.0f;
    uint32_t _frameGeneration = 0;
    const UiAssets* _frameAssets = nullptr;
};

}  // namespace ui
