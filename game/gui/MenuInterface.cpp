#include "game/gui/MenuInterface.h"

#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/ScreenTop.h"
#include "game/progress/ScreenPopupNewRank.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace game {

GUIController* BuildMenuInterface() {
    ui::Canvas* canvas = ui::CreateCanvas("MenuCanvas");
    Transform& root = canvas->GetTransform();
    GameObject* controllerObject = GameObject::Create("GUIController");
    controllerObject->SetActive(false);
    auto* gui = controllerObject->AddComponent<GUIController>();
    gui->screensRoot = &canvas->GetGameObject();
    gui->currentScreens.emplace_back(ScreenTop::Build(root));
    gui->currentScreens.emplace_back(ScreenSetting::Build(root));
    gui->currentScreens.emplace_back(ScreenFakeLoading::Build(root));
    gui->currentScreens.emplace_back(ScreenPopupNewRank::Build(root));
    CustomToast::Build(root);
    controllerObject->SetActive(true);
    return gui;
}

}  // namespace game
