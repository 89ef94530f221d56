/*
 * Starts tweens that each animate one property of an interface object. Every function hands the
 * manager a getter, a setter, an end value and a duration, then attaches a target token and a
 * guard. The getter and setter hold a raw pointer, so the guard is what ties their use to the
 * object's lifetime. The tween is returned for further chaining.
 */
#include "platform/ui/UiTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ui {

namespace {
// The guard holds a Ref by value, so it can still be asked after the component is gone and then
// answers false. A captured raw pointer could not tell.
template <class C>
auto Alive(C& component) {
    return [ref = engine::Ref<C>(&component)] { return ref.IsAlive(); };
}
}  // namespace

tween::Tween FadeTo(CanvasGroup& group, float alpha, float seconds, tween::TweenManager& tweens) {
    CanvasGroup* g = &group;
    return tweens.To<float>([g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, seconds)
        .SetTarget(g)
        .SetGuard(Alive(group));
}

tween::Tween FadeTo(Graphic& graphic, float alpha, float seconds, tween::TweenManager& tweens) {
    Graphic* g = &graphic;
    return tweens.To<float>([g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, seconds)
        .SetTarget(g)
        .SetGuard(Alive(graphic));
}

// Interpolates all four channels, so the alpha of the given colour is animated along with its RGB.
tween::Tween ColorTo(Graphic& graphic, const Color& color, float seconds, tween::TweenManager& tweens) {
    Graphic* g = &graphic;
    return tweens
        .To<glm::vec4>([g] { return g->GetColor(); }, [g](const glm::vec4& c) { g->SetColor(c); }, color, seconds)
        .SetTarget(g)
        .SetGuard(Alive(graphic));
}

// The token is the rect itself, as in SizeTo, so killing that target stops a move and a resize
// together.
tween::Tween MoveTo(RectTransform& rect, glm::vec2 anchoredPosition, float seconds, tween::TweenManager& tweens) {
    RectTransform* r = &rect;
    return tweens
        .To<glm::vec2>([r] { return r->AnchoredPosition(); }, [r](const glm::vec2& p) { r->SetAnchoredPosition(p); },
                       anchoredPosition, seconds)
        .SetTarget(r)
        .SetGuard(Alive(rect));
}

tween::Tween SizeTo(RectTransform& rect, glm::vec2 sizeDelta, float seconds, tween::TweenManager& tweens) {
    RectTransform* r = &rect;
    return tweens
        .To<glm::vec2>([r] { return r->SizeDelta(); }, [r](const glm::vec2& s) { r->SetSizeDelta(s); }, sizeDelta,
                       seconds)
        .SetTarget(r)
        .SetGuard(Alive(rect));
}

// Unlike the others, the guard watches the owning GameObject while the target token stays the
// transform.
tween::Tween ScaleTo(engine::Transform& transform, const glm::vec3& scale, float seconds, tween::TweenManager& tweens) {
    engine::Transform* t = &transform;
    engine::Ref<engine::GameObject> owner(&transform.GetGameObject());
    return tweens
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); }, scale,
                       seconds)
        .SetTarget(t)
        .SetGuard([owner] { return owner.IsAlive(); });
}

tween::Tween FillTo(Image& image, float amount, float seconds, tween::TweenManager& tweens) {
    Image* i = &image;
    return tweens.To<float>([i] { return i->FillAmount(); }, [i](const float& a) { i->SetFillAmount(a); }, amount,
                            seconds)
        .SetTarget(i)
        .SetGuard(Alive(image));
}

// Each step goes through SetValue, so whatever that setter triggers happens throughout the tween,
// not once at the end.
tween::Tween ValueTo(Slider& slider, float value, float seconds, tween::TweenManager& tweens) {
    Slider* s = &slider;
    return tweens.To<float>([s] { return s->Value(); }, [s](const float& v) { s->SetValue(v); }, value, seconds)
        .SetTarget(s)
        .SetGuard(Alive(slider));
}

}  // namespace ui
