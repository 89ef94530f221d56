/*
 * Keeps two lists of screens: the known ones, sorted for drawing, and the stack for back
 * navigation. Start fills the first from templates and placed screens; showing, hiding, pushing
 * and popping then end with a sort that rewrites the sibling order. The screens run their own
 * effects, while this code decides which of them appear. Both lists hold references that can go
 * empty, so these are skipped or removed before use.
 */
#include "game/gui/GUIController.h"

#include <algorithm>

namespace game {

void GUIController::Awake() {
    SetInstance(this);
    _screens.clear();
}

void GUIController::Start() {
    Transform& parent = screensRoot ? screensRoot->GetTransform() : GetTransform();
    std::vector<GUIScreen*> made;
    for (const auto& t : screenTemplates) {
        if (!t) continue;
        GameObject* go = engine::Instantiate(*t, &parent);
        if (GUIScreen* s = go->GetComponent<GUIScreen>()) {
            _screens.emplace_back(s);
            made.push_back(s);
        } else {
            Log::Warning("Screen template " + t->Name() + " has no screen component; it is left out");
        }
    }
    // Switched off directly and not through Hide, so no effect or OnHide runs for a screen that
    // was never shown.
    for (GUIScreen* s : made) s->GetGameObject().SetActive(false);
    for (const auto& s : currentScreens) {
        if (s) AddScreen(*s);
    }
}

void GUIController::AddScreen(GUIScreen& screen) {
    for (const auto& s : _screens) {
        if (s.Get() == &screen) return;
    }
    _screens.emplace_back(&screen);
}

GUIScreen* GUIController::FoundScreen(const std::type_info& type) const {
    for (const auto& ref : _screens) {
        GUIScreen* s = ref.Get();
        // Only the exact class matches, so asking for a base class does not find a derived screen.
        // The static_cast in the FoundScreen template relies on this.
        if (s && typeid(*s) == type) return s;
    }
    return nullptr;
}

std::vector<GUIScreen*> GUIController::Screens() const {
    std::vector<GUIScreen*> out;
    for (const auto& s : _screens) {
        if (s) out.push_back(s.Get());
    }
    return out;
}

void GUIController::ShowScreen(GUIScreen& screen, bool hideAll) {
    if (hideAll) {
        for (const auto& ref : _screens) {
            GUIScreen* s = ref.Get();
            if (s && s->IsShowed() && typeid(*s) != typeid(screen)) s->HideByManager();
        }
        _screenStack.clear();
    }
    screen.Show();
    SortByLayer();
}

void GUIController::HideScreen(GUIScreen& screen) {
    screen.HideByManager();
    SortByLayer();
}

void GUIController::HideAll() {
    for (const auto& ref : _screens) {
        if (GUIScreen* s = ref.Get()) s->HideByManager();
    }
    _screenStack.clear();
    SortByLayer();
}

void GUIController::PushScreen(GUIScreen& screen, bool isPopup) {
    // The screens hidden here keep their place in the stack, so PopScreen can bring them back; a
    // popup leaves them on show.
    if (!isPopup) {
        for (const auto& ref : _screenStack) {
            if (GUIScreen* s = ref.Get()) s->HideByManager();
        }
    }
    screen.Show();
    _screenStack.insert(_screenStack.begin(), Ref<GUIScreen>(&screen));
    RenumberStack();
    SortByLayer();
}

void GUIController::PopScreen() {
    // Dead entries go first, so that the front is a living screen and can be dereferenced.
    std::erase_if(_screenStack, [](const Ref<GUIScreen>& r) { return !r; });
    if (_screenStack.empty()) return;
    GUIScreen* top = _screenStack.front().Get();
    _screenStack.erase(_screenStack.begin());
    top->HideByManager();
    if (!_screenStack.empty()) {
        GUIScreen* next = _screenStack.front().Get();
        // A screen left showing under a popup does not replay its appear effect. If A and then C
        // are pushed as full screens, the stack is C, A with A hidden; popping C shows A, which is
        // then numbered 0.
        if (next && !next->IsShowed()) next->Show();
    }
    RenumberStack();
    SortByLayer();
}

GUIScreen* GUIController::GetTopPopupScreen() const {
    for (const auto& r : _screenStack) {
        if (r) return r.Get();
    }
    return nullptr;
}

void GUIController::RenumberStack() {
    int z = 0;
    for (const auto& r : _screenStack) {
        if (GUIScreen* s = r.Get()) s->OffsetZ = z++;
    }
}

void GUIController::SortByLayer() {
    // The comparison below dereferences both sides, so empty references must be gone before it
    // runs.
    std::erase_if(_screens, [](const Ref<GUIScreen>& r) { return !r; });
    // Within a layer the screen shown last comes last, so a screen pushed over another (the
    // settings over the pause panel) is drawn over it and not hidden behind it.
    std::stable_sort(_screens.begin(), _screens.end(), [](const Ref<GUIScreen>& a, const Ref<GUIScreen>& b) {
        if (a->GetScreenLayer() != b->GetScreenLayer()) return a->GetScreenLayer() < b->GetScreenLayer();
        // Screens never shown all have order 0, and the stable sort keeps them in the order they
        // had.
        return a->ShownOrder() < b->ShownOrder();
    });
    for (std::size_t i = 0; i < _screens.size(); ++i) _screens[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
}

}  // namespace game
