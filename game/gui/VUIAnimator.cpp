/*
 * Moves an interface element between listed states by tweening its position, scale and colour.
 * SetState records the target index and Animation starts the tweens; when the position tween
 * completes, the recorded state decides whether the element is deactivated. Each instance also
 * sits in a shared list, through which SetDefault finds a group by name.
 */
#include "game/gui/VUIAnimator.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {
// The list holds bare pointers, which stay valid because the constructor adds each animator and
// the destructor removes it.
std::vector<VUIAnimator*>& AllAnimators() {
    static std::vector<VUIAnimator*> all;
    return all;
}
}  // namespace

VUIAnimator::VUIAnimator() { AllAnimators().push_back(this); }

VUIAnimator::~VUIAnimator() {
    std::erase(AllAnimators(), this);
    posTween.Kill();
    scaleTween.Kill();
    colorTween.Kill();
}

void VUIAnimator::OnEnable() {
    // Taken once only: SetState stores the new state before Animation activates the element, and a
    // second pass here would put it back to 0.
    if (_taken) return;
    _taken = true;
    image = GetComponent<ui::Image>();
    rectTrans = GetComponent<ui::RectTransform>();
    state = 0;
    isScene = GetGameObject().GetScene() && !GetGameObject().GetScene()->Name().empty();
}

void VUIAnimator::SetState(int stateAnimator) {
    state = stateAnimator;
    Animation(stateAnimator);
}

void VUIAnimator::Animation(int x) {
    const bool validState = state >= 0 && state < static_cast<int>(stateList.size());
    // Activation comes before the tweens, so the element can be seen while it moves in.
    if (validState && stateList[static_cast<std::size_t>(state)].active) GetGameObject().SetActive(true);
    // Pausing the old tweens keeps a move that was cut short from competing with the new one.
    posTween.Pause();
    scaleTween.Pause();
    colorTween.Pause();
    const bool valid = x >= 0 && x < static_cast<int>(stateList.size());
    if (!valid) return;
    const State& s = stateList[static_cast<std::size_t>(x)];
    const float duration = s.time;
    tween::TweenManager& tweens = tween::TweenManager::Instance();
    Ref<VUIAnimator> self(this);
    auto alive = [self] { return self.IsAlive(); };
    // The squared distance to (-1, -1) is compared with a tiny limit: (-1, -1) gives 0 and is
    // skipped, while (0, 0) gives 2 and is tweened.
    if (ui::RectTransform* rt = rectTrans.Get(); rt && glm::dot(s.pos - glm::vec2(-1.0f), s.pos - glm::vec2(-1.0f)) >= 1e-10f) {
        posTween = tweens
                       .To<glm::vec2>([rt] { return rt->AnchoredPosition(); },
                                      [rt](const glm::vec2& p) { rt->SetAnchoredPosition(p); }, s.pos, duration)
                       .SetEase(s.ease)
                       .SetGuard(alive);
    }
    if (s.scale != glm::vec3(-1.0f)) {
        Transform* t = &GetTransform();
        scaleTween = tweens
                         .To<glm::vec3>([t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); },
                                        s.scale, duration)
                         .SetEase(s.ease)
                         .SetGuard(alive);
    }
    if (ui::Image* img = image.Get(); img && s.color != glm::vec4(0.0f)) {
        colorTween = tweens
                         .To<glm::vec4>([img] { return img->GetColor(); }, [img](const glm::vec4& c) { img->SetColor(c); },
                                        s.color, duration)
                         .SetEase(s.ease)
                         .SetGuard(alive);
    }
    // Leaving for an inactive state: hide the element once it has moved there.
    posTween.OnComplete([self] {
        VUIAnimator* a = self.Get();
        if (!a || engine::Engine::Get().QuitRequested()) return;
        // The state is read now, not when the tween began, so a later SetState decides.
        const int st = a->state;
        if (st >= 0 && st < static_cast<int>(a->stateList.size()) && !a->stateList[static_cast<std::size_t>(st)].active) {
            a->GetGameObject().SetActive(false);
        }
    });
}

void VUIAnimator::SetDefault(const std::string& nameAnim) {
    for (VUIAnimator* a : AllAnimators()) {
        // The list must not be empty, because front() needs an element.
        if (a->nameAnimator != nameAnim || a->stateList.empty()) continue;
        const State& s = a->stateList.front();
        if (ui::RectTransform* rt = a->rectTrans.Get()) rt->SetAnchoredPosition(s.pos);
        a->GetTransform().SetLocalScale(s.scale);
        if (ui::Image* img = a->image.Get()) img->SetColor(s.color);
        a->state = 0;
    }
}

}  // namespace game
