#pragma once
// Base of everything an interface element draws (images, labels). A graphic has a colour,
// says whether it catches the pointer (raycast target) and turns itself into quads when its
// canvas is drawn. Selectables tint it through a separate tint, so the designer's colour
// stays as set.

#include "platform/engine/Component.h"
#include "platform/ui/DrawBuilder.h"
#include "platform/ui/UiTypes.h"

namespace ui {

class RectTransform;

class Graphic : public engine::Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // Multiplies the colour when drawn; set by selectables for their state colours.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    Color DrawColor() const { return _color * _tint; }

    // The element's rect transform (added when missing).
    RectTransform& GetRectTransform();

    // Appends this graphic's quads; the builder has been set to the element's transform.
    virtual void Populate(DrawBuilder& builder, const RectTransform& rect) = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    friend class RectTransform;
    Color _color{1.0f};
    Color _tint{1.0f};
    bool _raycastTarget;
    RectTransform* _rect = nullptr;
};

}  // namespace ui
