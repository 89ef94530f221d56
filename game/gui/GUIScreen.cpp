/*
 * Shows and hides one screen, either at once or with a 0.2 second scale or fade. Show and Hide set
 * the flag, hand over to Effect and see that the hooks run. Effect writes the end values directly
 * or starts a tween whose completion finishes the job. Each tween is tagged with the transform or
 * group it changes, and a new one first kills the old one on that target, so the two do not write
 * against each other.
 */
#include "game/gui/GUIScreen.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The tweens hold plain pointers to the transform and the group, so they are stopped together with
// the screen.
GUIScreen::~GUIScreen() { KillEffects(); }

Transform& GUIScreen::EffectTransform() {
    if (ui::RectTransform* panel = panelScreenTransform.Get()) return panel->GetTransform();
    return GetTransform();
}

void GUIScreen::KillEffects() {
    tween::TweenManager& tweens = tween::TweenManager::Instance();
    tweens.KillTarget(&EffectTransform());
    if (ui::CanvasGroup* group = canvasGroup.Get()) tweens.KillTarget(group);
}

void GUIScreen::Show() {
    showed = true;
    // One counter serves all screens and is raised before use: the first show gets 1, and 0 means
    // never shown.
    _shownOrder = ++_showCounter;
    Effect(true);
    StartRoutine(CallOnShowNextFrame());
    Log::Info(GetGameObject().Name());
}

Routine GUIScreen::CallOnShowNextFrame() {
    co_await NextFrame{};
    OnShow();
}

void GUIScreen::Hide() {
    // Lowered before the effect starts: while the screen still shrinks or fades, IsShowed is
    // already false and a back request passes it by.
    showed = false;
    Effect(false);
    OnHide();
}

// Goes through the virtual Hide, so a derived screen's override also runs when the manager hides
// it.
void GUIScreen::HideByManager() { Hide(); }

void GUIScreen::Effect(bool isAppear) {
    tween::TweenManager& tweens = tween::TweenManager::Instance();
    Transform& t = EffectTransform();
    Ref<GUIScreen> self(this);
    ui::RectTransform* panel = panelScreenTransform.Get();
    ui::CanvasGroup* group = canvasGroup.Get();
    auto guard = [self] { return self.IsAlive(); };
    auto scaleTo = [&](float from, float to, std::function<void()> done) {
        tweens.KillTarget(&t);
        // Starts from the given scale and not the current one: a screen shown again 0.1 seconds
        // into its shrinking jumps to 0 and grows from there.
        t.SetLocalScale(glm::vec3(from));
        Transform* tp = &t;
        tweens.To<glm::vec3>([tp] { return tp->LocalScale(); }, [tp](const glm::vec3& s) { tp->SetLocalScale(s); },
                             glm::vec3(to), kEffectSeconds)
            .SetEase(tween::Ease::InOutExpo)
            .SetTarget(&t)
            .SetGuard(guard)
            .OnComplete(std::move(done));
    };
    // Needs a canvas group; the checks below turn Alpha into None when there is none, so this is
    // not reached without one.
    auto fadeTo = [&](float from, float to, std::function<void()> done) {
        tweens.KillTarget(group);
        group->SetAlpha(from);
        // The tween outlives this call, so its lambdas copy the pointer; a reference to a local
        // would dangle.
        ui::CanvasGroup* g = group;
        tweens.To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, kEffectSeconds)
            .SetTarget(group)
            .SetGuard(guard)
            .OnComplete(std::move(done));
    };

    if (isAppear) {
        GetGameObject().SetActive(true);
        EffectType effect = appearEffect;
        if (effect == EffectType::Alpha && !group) {
            Log::Error("Need canvasGroup");
            // Kept in the field, so later shows take None without logging the error again.
            appearEffect = EffectType::None;
            effect = EffectType::None;
        }
        switch (effect) {
            // None sets the end values at once and does not call EndEffect; only the two animated
            // cases reach that hook.
            case EffectType::None:
                tweens.KillTarget(&t);
                t.SetLocalScale(glm::vec3(1.0f));
                if (panel) panel->GetGameObject().SetActive(true);
                if (group) {
                    tweens.KillTarget(group);
                    group->SetAlpha(1.0f);
                }
                break;
            case EffectType::Scale:
                scaleTo(0.0f, 1.0f, [self, tp = &t] {
                    if (GUIScreen* s = self.Get()) {
                        // The end value is written once more before the hook, so EndEffect finds
                        // the screen at exactly full size.
                        tp->SetLocalScale(glm::vec3(1.0f));
                        s->EndEffect();
                    }
                });
                break;
            case EffectType::Alpha:
                if (panel) {
                    tweens.KillTarget(&panel->GetTransform());
                    panel->GetGameObject().SetActive(true);
                }
                fadeTo(0.0f, 1.0f, [self, group] {
                    if (GUIScreen* s = self.Get()) {
                        group->SetAlpha(1.0f);
                        s->EndEffect();
                    }
                });
                break;
        }
        return;
    }

    EffectType effect = fadeEffect;
    if (effect == EffectType::Alpha && !group) {
        Log::Error("Need canvasGroup");
        appearEffect = EffectType::None;
        effect = EffectType::None;
    }
    switch (effect) {
        case EffectType::None:
            tweens.KillTarget(&t);
            t.SetLocalScale(glm::vec3(0.0f));
            if (panel) panel->GetGameObject().SetActive(false);
            if (group) {
                tweens.KillTarget(group);
                group->SetAlpha(0.0f);
            }
            GetGameObject().SetActive(false);
            break;
        case EffectType::Scale:
            // The object stays active until the scale has reached 0, as switching it off sooner
            // would cut the animation short.
            scaleTo(1.0f, 0.0f, [self] {
                if (GUIScreen* s = self.Get()) s->GetGameObject().SetActive(false);
            });
            break;
        case EffectType::Alpha:
            if (panel) {
                tweens.KillTarget(&panel->GetTransform());
                panel->GetGameObject().SetActive(false);
            }
            // The panel is already off by now; the screen's own object follows once the alpha has
            // run from 1 to 0.
            fadeTo(1.0f, 0.0f, [self, group] {
                if (GUIScreen* s = self.Get()) {
                    group->SetAlpha(0.0f);
                    s->GetGameObject().SetActive(false);
                }
            });
            break;
    }
}

}  // namespace game
