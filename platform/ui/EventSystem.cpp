/*
 * Turns pointer, keyboard and gamepad state into calls on UI handlers, and keeps track of which
 * element has the focus. Process runs one round: it lays the canvases out if input may act on
 * them, then handles the pointer, then the keys. Pointer handling hit-tests the canvases' raycast
 * targets and carries a press from down through drag to release; key handling moves, submits or
 * drops the focus. The focus and the keyboard-navigation flag are shared by both halves, and hit
 * tests and focus moves rely on the element positions of the latest layout.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ui {

namespace {

constexpr float kDragThreshold = 10.0f;  // pixels

// Live event systems in order of construction. The last one is current, so destroying it hands the
// role back to the one before.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The nearest component at or above `go` that handles H.
template <class H>
engine::Component* FindHandler(engine::GameObject* go) {
    for (; go; go = go->Parent()) {
        // An inactive object is passed over, but the search goes on through its parents.
        if (!go->ActiveInHierarchy()) continue;
        for (const auto& c : go->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

// Looks the handler up afresh at each use, so a component disabled since the press began gets no
// further calls.
template <class H>
H* As(const engine::Ref<engine::Component>& ref) {
    engine::Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

template <class H, class F>
void ForEachHandlerOn(engine::GameObject& go, F&& f) {
    for (const auto& c : go.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) f(*h);
    }
}

bool IsSelfOrAncestor(const engine::GameObject* ancestor, const engine::GameObject* go) {
    for (; go; go = go->Parent()) {
        if (go == ancestor) return true;
    }
    return false;
}

// Whether the pointer may reach `go`: no canvas group above lets it through.
bool PointerReaches(engine::GameObject& go) {
    for (engine::GameObject* p = &go; p; p = p->Parent()) {
        // A disabled group has no say. A group that ignores its parents ends the walk, but its own
        // blocking flag is tested first.
        if (const auto* g = p->GetComponent<CanvasGroup>(); g && g->IsEnabled()) {
            if (!g->BlocksRaycasts()) return false;
            if (g->IgnoreParentGroups()) return true;
        }
    }
    return true;
}

struct Arrow {
    engine::Key key;
    engine::GamepadButton pad;
    MoveDirection direction;
};
constexpr Arrow kArrows[] = {{engine::Key::Left, engine::GamepadButton::DPadLeft, MoveDirection::Left},
                             {engine::Key::Right, engine::GamepadButton::DPadRight, MoveDirection::Right},
                             {engine::Key::Up, engine::GamepadButton::DPadUp, MoveDirection::Up},
                             {engine::Key::Down, engine::GamepadButton::DPadDown, MoveDirection::Down}};

// Screen y grows downwards, so Up is negative.
glm::vec2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left: return {-1.0f, 0.0f};
        case MoveDirection::Right: return {1.0f, 0.0f};
        case MoveDirection::Up: return {0.0f, -1.0f};
        case MoveDirection::Down: return {0.0f, 1.0f};
    }
    return {0.0f, 0.0f};
}

}  // namespace

EventSystem::EventSystem(engine::InputState* input) : _input(input) { Systems().push_back(this); }

EventSystem::~EventSystem() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

engine::InputState& EventSystem::In() const { return _input ? *_input : engine::Input::State(); }

// Until a drawable size is set, as in a run without a renderer, the window size stands in for it.
glm::vec2 EventSystem::PixelSize() const {
    if (_pixelSize.x > 0 && _pixelSize.y > 0) return glm::vec2(_pixelSize);
    return glm::max(glm::vec2(In().ScreenSize()), glm::vec2(1.0f));
}

glm::vec2 EventSystem::ToPixels(glm::vec2 windowPoint) const {
    // At least 1 on each axis, as the next line divides by it. With an 800 by 600 window and a
    // 1600 by 1200 drawable, the point (400, 300) becomes (800, 600).
    const glm::vec2 window = glm::max(glm::vec2(In().ScreenSize()), glm::vec2(1.0f));
    return windowPoint * PixelSize() / window;
}

// Walks the canvases and their targets backwards, so where targets overlap the one listed last
// wins. The pixel is taken into the target's own space, which makes the test exact for rotated
// elements too. The result points into the canvas's list, so use it at once and do not store it.
const RaycastTarget* EventSystem::TopTarget(glm::vec2 pixel) const {
    const auto canvases = Canvas::ActiveCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto& targets = (*c)->RaycastTargets();
        for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
            if (t->rect->LocalRect().Contains(t->screenToLocal.Apply(pixel))) return &*t;
        }
    }
    return nullptr;
}

Graphic* EventSystem::Raycast(glm::vec2 pixel) const {
    const RaycastTarget* t = TopTarget(pixel);
    return t ? t->graphic : nullptr;
}

engine::GameObject* EventSystem::RaycastObject(glm::vec2 pixel) const {
    Graphic* g = Raycast(pixel);
    return g ? &g->GetGameObject() : nullptr;
}

void EventSystem::Process() {
    engine::InputState& in = In();
    // Cleared each round so that Navigate can tell whether this round has already laid out.
    _laidOut = false;
    if (NeedsFreshLayout(in)) LayOut();
    ProcessPointer(in);
    ProcessKeys(in);
}

void EventSystem::LayOut() {
    Canvas::LayoutAll(PixelSize());
    // Noted after the layout, so a later, different count shows that another pass has run since.
    _passAfterLayout = Canvas::LayoutPasses();
    _layoutSize = PixelSize();
    _laidOut = true;
}

// The layout is done again for input only when something may act on what lies under the
// pointer or move the focus; an idle frame hit-tests against the last frame's drawing pass.
// Without drawing passes (no renderer) every frame lays out here. A held direction that
// repeats, or the stick, lays out when it acts (Navigate), not on every frame it is held.
bool EventSystem::NeedsFreshLayout(const engine::InputState& in) const {
    using engine::GamepadButton;
    using engine::Key;
    if (in.GetPointer(0) || in.GetPointerDown(0) || in.GetPointerUp(0)) return true;
    if (ToPixels(in.PointerPosition()) != _lastPointer) return true;
    for (const Key k : {Key::Escape, Key::Tab, Key::Enter, Key::Left, Key::Right, Key::Up, Key::Down})
        if (in.GetKeyDown(k)) return true;
    for (const GamepadButton b : {GamepadButton::A, GamepadButton::B, GamepadButton::Back, GamepadButton::DPadLeft,
                                  GamepadButton::DPadRight, GamepadButton::DPadUp, GamepadButton::DPadDown})
        if (in.GetGamepadButtonDown(b)) return true;
    // The count is still the one our own layout left, so no drawing pass has refreshed the
    // positions. If ours left 7 and drawing made it 8, an idle round can skip the layout.
    if (Canvas::LayoutPasses() == _passAfterLayout) return true;
    return PixelSize() != _layoutSize;
}

void EventSystem::ProcessPointer(engine::InputState& in) {
    const glm::vec2 pointer = ToPixels(in.PointerPosition());
    engine::GameObject* target = RaycastObject(pointer);
    _overUi = target != nullptr;
    _data.position = pointer;
    _data.delta = pointer - _lastPointer;
    _data.button = 0;
    _data.hovered = target;
    _lastPointer = pointer;
    // Compares raw window positions, because a resize shifts the mapped pixel position without the
    // user touching the mouse. The other two buttons also end keyboard navigation, though presses
    // are handled for button 0 alone.
    if (in.PointerPosition() != _lastWindowPointer || in.GetPointerDown(0) || in.GetPointerDown(1) ||
        in.GetPointerDown(2)) {
        _keyboardNavigating = false;
    }
    _lastWindowPointer = in.PointerPosition();

    // Comes before the press, so an element hears that the pointer entered before it hears of the
    // button.
    UpdateHover(target, _data);

    if (in.GetPointerDown(0)) {
        // A press anywhere drops the focus. This precedes OnPointerDown, so a handler that sets
        // the focus there keeps it.
        _focused.Reset();
        _pressActive = true;
        _pressBeganOnUi = target != nullptr;
        _data.pressPosition = pointer;
        _data.dragging = false;
        // The three handlers are looked up separately and may be different components: a button
        // can take the click while a panel above it takes the drag. They stay fixed for the whole
        // press, wherever the pointer goes.
        _downHandler = FindHandler<IPointerDownHandler>(target);
        _clickHandler = FindHandler<IPointerClickHandler>(target);
        _dragHandler = FindHandler<IDragHandler>(target);
        if (auto* h = As<IPointerDownHandler>(_downHandler)) h->OnPointerDown(_data);
    }

    // The release round counts as well, so the last movement reaches the drag handler before the
    // press ends.
    if (_pressActive && (in.GetPointer(0) || in.GetPointerUp(0))) {
        if (auto* drag = As<IDragHandler>(_dragHandler)) {
            if (!_data.dragging) {
                const float moved = glm::length(pointer - _data.pressPosition);
                // The distance is measured from the press point, not from the last round. A press
                // at (100, 100) moved to (106, 108) has gone exactly 10 pixels and starts a drag.
                const bool start = drag->UsesDragThreshold() ? moved >= kDragThreshold : moved > 0.0f;
                if (start) {
                    _data.dragging = true;
                    drag->OnBeginDrag(_data);
                }
            }
            // Can follow OnBeginDrag in the same round. The delta covers this round's movement
            // alone; the way travelled before the threshold is found from pressPosition.
            if (_data.dragging && _data.delta != glm::vec2(0.0f)) drag->OnDrag(_data);
        }
    }

    if (_pressActive && in.GetPointerUp(0)) {
        // Goes to the component that took the press, even if the pointer has left it, provided it
        // also handles the release.
        if (auto* up = As<IPointerUpHandler>(_downHandler)) up->OnPointerUp(_data);
        engine::Component* releasedOver = FindHandler<IPointerClickHandler>(target);
        // A click needs press and release to find the same component. Pressing a button's label
        // and releasing on its icon counts, as both lead up to the button; releasing over another
        // button does not. The dragging flag is still set here, so a handler can tell a click that
        // ended a drag.
        if (auto* click = As<IPointerClickHandler>(_clickHandler); click && releasedOver == _clickHandler.Get()) {
            click->OnPointerClick(_data);
        }
        if (_data.dragging) {
            if (auto* drag = As<IDragHandler>(_dragHandler)) drag->OnEndDrag(_data);
        }
        _data.dragging = false;
        _pressActive = false;
        _pressBeganOnUi = false;
        _downHandler.Reset();
        _clickHandler.Reset();
        _dragHandler.Reset();
    } else if (_pressActive && !in.GetPointer(0)) {
        // The release was lost (focus changed): end the press without a click.
        if (auto* up = As<IPointerUpHandler>(_downHandler)) up->OnPointerUp(_data);
        _pressActive = false;
        _pressBeganOnUi = false;
    }
}

// Hover covers the target and all its ancestors, and only the difference from the previous round
// is reported. Moving from child B to child C of the same parent sends an exit to B and an enter
// to C, and nothing to the parent. Exits run from the innermost object outwards, enters from the
// outermost inwards. The chains hold Refs, and each is checked for null before use because
// handlers run in between.
void EventSystem::UpdateHover(engine::GameObject* target, const PointerEventData& data) {
    std::vector<engine::Ref<engine::GameObject>> chain;
    for (engine::GameObject* go = target; go; go = go->Parent()) chain.emplace_back(go);
    auto contains = [](const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
        return std::any_of(list.begin(), list.end(), [go](const auto& r) { return r.Get() == go; });
    };
    for (const auto& old : _hoverChain) {
        engine::GameObject* go = old.Get();
        if (go && !contains(chain, go)) {
            ForEachHandlerOn<IPointerExitHandler>(*go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        engine::GameObject* go = it->Get();
        if (go && !contains(_hoverChain, go)) {
            ForEachHandlerOn<IPointerEnterHandler>(*go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
    _hoverChain = std::move(chain);
}

void EventSystem::ProcessKeys(engine::InputState& in) {
    using engine::GamepadButton;
    using engine::Key;
    // Drops a focus that has been hidden, disabled or covered before a key can act on it. It also
    // clears the early focus set by FocusWhenReady, which the block below can then give back.
    if (Selectable* f = _focused.Get(); f && !IsFocusable(*f)) _focused.Reset();
    if (Selectable* want = _pendingFocus.Get()) {
        // Unscaled time, so the wait also runs down while the game is paused. A wait of 0.5
        // seconds with rounds of 0.2 leaves 0.3, then 0.1, and is given up in the third round.
        _pendingFocusLeft -= engine::Time::UnscaledDeltaTime();
        const Selectable* now = _focused.Get();
        // The wait also ends when the user turns to the pointer or another element has taken the
        // focus, so a late arrival never steals it.
        if (_pendingFocusLeft < 0.0f || !_keyboardNavigating || (now && now != want)) {
            _pendingFocus.Reset();
        } else if (IsFocusable(*want)) {
            _focused = want;
            _pendingFocus.Reset();
        }
    }

    const bool back = in.GetKeyDown(Key::Escape) || in.GetGamepadButtonDown(GamepadButton::B) ||
                      in.GetGamepadButtonDown(GamepadButton::Back);
    const bool tab = in.GetKeyDown(Key::Tab);
    const bool submit = in.GetKeyDown(Key::Enter) || in.GetGamepadButtonDown(GamepadButton::A);
    if (back || tab || submit) _keyboardNavigating = true;
    // These can all act in one round, in this order: Tab together with Enter submits the element
    // just focused.
    if (back) RaiseBack();
    if (tab) FocusNext(in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift) ? -1 : 1);
    if (submit) Submit();
    ProcessDirections(in);
}

void EventSystem::ProcessDirections(engine::InputState& in) {
    using engine::GamepadAxis;
    // The stick points the way of its larger deflection.
    int stick = -1;
    if (in.GamepadConnected()) {
        const glm::vec2 v(in.GetGamepadAxis(GamepadAxis::LeftX), in.GetGamepadAxis(GamepadAxis::LeftY));
        if (std::max(std::fabs(v.x), std::fabs(v.y)) >= kStickThreshold) {
            // Equal deflections count as horizontal, so (-0.8, 0.8) points left once past the
            // threshold.
            const MoveDirection d = std::fabs(v.x) >= std::fabs(v.y)
                                        ? (v.x < 0.0f ? MoveDirection::Left : MoveDirection::Right)
                                        : (v.y < 0.0f ? MoveDirection::Up : MoveDirection::Down);
            stick = static_cast<int>(d);
        }
    }
    // Only a change of direction counts, so a stick held still does not undo a mouse movement that
    // ended keyboard navigation.
    if (stick >= 0 && stick != _stickDirection) _keyboardNavigating = true;
    _stickDirection = stick;
    // A stick steering the car must not start navigating the moment a menu opens under it.
    if (stick < 0) {
        _stickBlocked = false;
    } else if (!_arrowsStartFocus && !_focused) {
        // Once set, the block outlasts the arrival of a focus and is lifted when the stick falls
        // back under the threshold.
        _stickBlocked = true;
    }
    if (_stickBlocked) stick = -1;

    const float dt = engine::Time::UnscaledDeltaTime();
    for (const Arrow& a : kArrows) {
        HeldDirection& h = _held[static_cast<size_t>(a.direction)];
        // Leaves out the stick on purpose: the directional pad may start a focus at any time, the
        // stick and arrow keys only when the arrows are allowed to.
        const bool pad = in.GetGamepadButton(a.pad) || in.GetGamepadButtonDown(a.pad);
        const bool pressed = in.GetKeyDown(a.key) || in.GetGamepadButtonDown(a.pad);
        const bool held = in.GetKey(a.key) || in.GetGamepadButton(a.pad) || stick == static_cast<int>(a.direction);
        if (pressed) _keyboardNavigating = true;
        bool act = false;
        // The first test catches a tap that began and ended between two rounds, when nothing is
        // held any more. The second catches the stick, which has no down event.
        if (pressed || (held && !h.held)) {
            act = true;
            h.heldFor = 0.0f;
            h.nextRepeat = kRepeatDelay;
        } else if (held) {
            h.heldFor += dt;
            if (h.heldFor >= h.nextRepeat) {
                act = true;
                // Counts from the due time and not from now, which keeps the rhythm even. With a
                // delay of 0.4 and an interval of 0.1, a repeat noticed at 0.42 puts the next at
                // 0.5; after a long frame ending at 1.42, the line below moves it to 1.52.
                h.nextRepeat += kRepeatInterval;
                // After a long frame, one repeat, not a burst.
                if (h.nextRepeat <= h.heldFor) h.nextRepeat = h.heldFor + kRepeatInterval;
            }
        }
        // Stored after the tests above, which need the previous round's value.
        h.held = held;
        if (act) Navigate(a.direction, _arrowsStartFocus || pad);
    }
}

void EventSystem::Navigate(MoveDirection direction, bool mayStartFocus) {
    if (!_focused && !mayStartFocus) return;  // the arrows steer the car
    // Held repeats and the stick do not trigger the layout at the start of the round, so it is
    // made up for here before positions are compared.
    if (!_laidOut) LayOut();
    Selectable* f = _focused.Get();
    if (f && !IsFocusable(*f)) {
        _focused.Reset();
        f = nullptr;
    }
    if (!f) {
        // The first press only shows the focus; it takes another to move it.
        if (mayStartFocus) FocusNext(1);
        return;
    }
    auto* mover = dynamic_cast<IMoveHandler*>(f);
    // The focused element is asked first, so a slider can use left and right for its value and let
    // the other directions move the focus.
    if (mover && mover->OnMove(direction)) return;
    MoveFocus(direction);
}

EventSystem::BackToken EventSystem::SubscribeBack(std::function<bool()> listener) {
    const BackToken token = _nextToken++;
    _back.push_back({token, std::move(listener)});
    return token;
}

void EventSystem::UnsubscribeBack(BackToken token) {
    _back.erase(std::remove_if(_back.begin(), _back.end(), [token](const BackListener& b) { return b.token == token; }),
                _back.end());
}

// Asks the newest listener first and stops at the first that returns true. The copy lets listeners
// subscribe or unsubscribe while being called: one added meanwhile waits for the next back press,
// and one removed is skipped. If listener 3 removes 2 and returns false, 1 is asked next.
bool EventSystem::RaiseBack() {
    const std::vector<BackListener> snapshot = _back;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const BackToken token = it->token;
        const bool present =
            std::any_of(_back.begin(), _back.end(), [token](const BackListener& b) { return b.token == token; });
        if (present && it->listener && it->listener()) return true;
    }
    return false;
}

// Takes the element unchecked; one that cannot hold the focus loses it in the next key round. Null
// clears the focus.
void EventSystem::SetFocus(Selectable* selectable) { _focused = selectable; }

// Judges by the latest layout, so callers lay out first when positions may have changed. The hit
// test comes last, after the checks that need no walk through the targets.
bool EventSystem::IsFocusable(const Selectable& s) const {
    if (!s.IsActiveAndEnabled() || !s.IsInteractable()) return false;
    engine::GameObject& go = const_cast<Selectable&>(s).GetGameObject();
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt || !rt->IsLaidOut()) return false;
    const Rect& r = rt->ScreenRect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return false;  // scaled to nothing
    const glm::vec2 centre = r.Center();
    const glm::vec2 screen = rt->GetCanvas() ? rt->GetCanvas()->ScreenSize() : PixelSize();
    // The centre decides, so an element scrolled partly off the screen keeps its focus while its
    // middle is visible.
    if (!Rect{glm::vec2(0.0f), screen}.Contains(centre)) return false;
    if (!PointerReaches(go)) return false;
    // Not covered: the pointer at its centre would reach the element, one of its parts, or
    // something drawn before it. Its own parts need not cover the centre (a slider's knob and
    // track may leave it bare), and what lies there may be the panel under it.
    const RaycastTarget* top = TopTarget(centre);
    if (!top) return true;
    if (IsSelfOrAncestor(&go, &top->graphic->GetGameObject())) return true;
    // A lower draw order lies underneath. For a slider of order 7, a panel of order 3 at its
    // centre is no obstacle, while a dialog of order 12 covers it.
    return top->rect->DrawOrder() < rt->DrawOrder();
}

std::vector<Selectable*> EventSystem::Focusables() const {
    std::vector<Selectable*> out;
    for (Selectable* s : Selectable::All()) {
        if (IsFocusable(*s)) out.push_back(s);
    }
    // Draw order is also the Tab order. The RectTransform needs no null check here, because
    // IsFocusable rejects elements without one.
    std::stable_sort(out.begin(), out.end(), [](const Selectable* a, const Selectable* b) {
        return a->GetGameObject().GetComponent<RectTransform>()->DrawOrder() <
               b->GetGameObject().GetComponent<RectTransform>()->DrawOrder();
    });
    return out;
}

void EventSystem::FocusNext(int step) {
    const auto list = Focusables();
    if (list.empty()) {
        _focused.Reset();
        return;
    }
    const auto it = std::find(list.begin(), list.end(), _focused.Get());
    const int n = static_cast<int>(list.size());
    int index = 0;
    if (it == list.end()) {
        // With no focus in the list, a forward step starts at the first element and a backward
        // step at the last.
        index = step >= 0 ? 0 : n - 1;
    } else {
        // The remainder of a negative number is negative in C++, hence the added n. With 4
        // elements, stepping back from 0 gives -1, then 3.
        index = ((static_cast<int>(it - list.begin()) + step) % n + n) % n;
    }
    _focused = list[static_cast<size_t>(index)];
}

// Gives the focus now if possible, otherwise keeps trying for the given seconds, for an element
// that is still appearing. A new call replaces an earlier wait, and null just clears both. The
// wait lasts only while keyboard navigation is on.
void EventSystem::FocusWhenReady(Selectable* selectable, float seconds) {
    _pendingFocus.Reset();
    _focused = selectable;  // dropped again at the next round while it cannot hold it
    if (!selectable) return;
    LayOut();
    if (IsFocusable(*selectable)) return;
    _pendingFocus = selectable;
    _pendingFocusLeft = seconds;
}

// Picks the first focusable element in draw order at or below the root. If there is none, it
// returns null and leaves the focus where it was.
Selectable* EventSystem::FocusFirstUnder(engine::GameObject& root) {
    LayOut();
    for (Selectable* s : Focusables()) {
        if (IsSelfOrAncestor(&root, &s->GetGameObject())) {
            _focused = s;
            return s;
        }
    }
    return nullptr;
}

void EventSystem::MoveFocus(MoveDirection direction) {
    Selectable* from = _focused.Get();
    if (!from) return;
    // Relies on the focused element having a RectTransform, which Navigate ensures through
    // IsFocusable.
    const Rect origin = from->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 dir = DirectionVector(direction);
    const int across = dir.x != 0.0f ? 1 : 0;  // the axis across the move
    Selectable* best = nullptr;
    float bestCost = 0.0f;
    for (Selectable* s : Focusables()) {
        if (s == from) continue;
        const Rect r = s->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 v = r.Center() - origin.Center();
        const float along = glm::dot(v, dir);
        // Leaves out elements behind or level with this one; half a pixel absorbs rounding.
        if (along <= 0.5f) continue;
        // Prefers the nearest element ahead whose extent across the move overlaps this one's,
        // as a wide slider row below a small button does even when its centre lies well to
        // the side; a gap across costs twice its length; centres decide between overlaps.
        const float gap = std::max({0.0f, r.position[across] - origin.Max()[across],
                                    origin.position[across] - r.Max()[across]});
        // Moving down from a button spanning x 60 to 140, a slider spanning 100 to 500 with its
        // centre 60 below and 200 aside costs 60 + 0 + 20 = 80. A button spanning 200 to 240, 50
        // below and 120 aside, costs 50 + 120 + 12 = 182, so the slider wins.
        const float cost = along + 2.0f * gap + 0.1f * std::fabs(v[across]);
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    // With nothing ahead the focus stays put; unlike FocusNext, this does not wrap around.
    if (best) _focused = best;
}

void EventSystem::Submit() {
    Selectable* f = _focused.Get();
    if (!f) return;
    // A focused element that does not handle submitting ignores the key.
    if (auto* submit = dynamic_cast<ISubmitHandler*>(f)) submit->OnSubmit();
}

}  // namespace ui
