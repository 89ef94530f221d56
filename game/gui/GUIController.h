#pragma once
// The scene's screen manager: owns the scene's screens, shows, hides, pushes and pops them by
// class, keeps the stack for back navigation and orders screens for drawing by layer and depth.

#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/Singleton.h"
#include "game/gui/GUIScreen.h"

namespace ui {
class RectTransform;
}

namespace game {

class GUIController : public Singleton<GUIController> {
public:
    // At creation the scene's controller replaces the previous scene's one.
    void Awake() override;
    void Start() override;

    template <class T>
    T* FoundScreen() const {
        return static_cast<T*>(FoundScreen(typeid(T)));
    }
    GUIScreen* FoundScreen(const std::type_info& type) const;

    template <class T>
    void ShowScreen(bool hideAll) {
        if (GUIScreen* s = Require<T>()) ShowScreen(*s, hideAll);
    }
    template <class T>
    void PushScreen(bool isPopup) {
        if (GUIScreen* s = Require<T>()) PushScreen(*s, isPopup);
    }
    template <class T>
    void HideScreen() {
        if (GUIScreen* s = Require<T>()) HideScreen(*s);
    }

    void ShowScreen(GUIScreen& screen, bool hideAll);
    void HideScreen(GUIScreen& screen);
    void HideAll();
    void PushScreen(GUIScreen& screen, bool isPopup);
    void PopScreen();
    GUIScreen* GetTopPopupScreen() const;
    int CountScreenInStack() const { return static_cast<int>(_screenStack.size()); }
    // In drawing order.
    std::vector<GUIScreen*> Screens() const;

    // Adds a screen made in code (what the designer list of placed screens does).
    void AddScreen(GUIScreen& screen);

    // Designer fields.
    Ref<ui::RectTransform> CanvasRectTransform;
    Ref<GameObject> screensRoot;
    std::vector<Ref<GUIScreen>> currentScreens;
    std::vector<engine::TemplatePtr> screenTemplates;

private:
    template <class T>
    GUIScreen* Require() {
        GUIScreen* s = FoundScreen(typeid(T));
        if (!s) Log::Warning("Screen " + FullTypeName<T>() + " not found!");
        return s;
    }
    void SortByLayer();
    void RenumberStack();

    std::vector<Ref<GUIScreen>> _screens;
    std::vector<Ref<GUIScreen>> _screenStack;  // top first
};

}  // namespace game
