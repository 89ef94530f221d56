/*
 * Assembles the interface of a race scene and ties it to the cars and the city. The canvas and its
 * screens are built first, in stacking order, and listed with the screen manager, which is
 * switched on only after that. Connecting comes second, because it needs the finished canvas to
 * find the recovery fade and it wraps the spawn hook the car controller already has. The Show
 * functions can be called from elsewhere at any time: they look the screen up through the manager,
 * hand it its data, then show it above the others.
 */
#include "game/missions/screens/LocationInterface.h"

#include "game/car/CarController.h"
#include "game/car/CarRecovery.h"
#include "game/car/CarView.h"
#include "game/car/screens/RecoveryFade.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/car/screens/ScreenPopupFuel.h"
#include "game/city/CityController.h"
#include "game/gui/BackRouter.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenSetting.h"
#include "game/missions/screens/Minimap.h"
#include "game/missions/screens/ScreenFail.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/missions/screens/ScreenPause.h"
#include "game/missions/screens/ScreenStartRace.h"
#include "game/missions/screens/ScreenWin.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

LocationInterface BuildLocationInterface() {
    LocationInterface out;
    ui::Canvas* canvas = ui::CreateCanvas("GameCanvas");
    Transform& root = canvas->GetTransform();
    GameObject* controllerObject = GameObject::Create("GUIController");
    // Kept inactive while it is filled, so its components come on together once the screen list is
    // complete.
    controllerObject->SetActive(false);
    auto* gui = controllerObject->AddComponent<GUIController>();
    gui->screensRoot = &canvas->GetGameObject();
    out.gui = gui;
    out.hud = ScreenGame::Build(root);
    RecoveryFade::Build(root);  // over the HUD, under every other screen
    out.startRace = ScreenStartRace::Build(root);
    out.pause = ScreenPause::Build(root);
    out.win = ScreenWin::Build(root);
    out.fail = ScreenFail::Build(root);
    out.fuelPopup = ScreenPopupFuel::Build(root);
    out.addMoneyPopup = ScreenPopupAddMoney::Build(root);
    ScreenSetting* settings = ScreenSetting::Build(root);
    // The cover of the first moments: the task's start runs it and then the countdown.
    ScreenFakeLoading* cover = ScreenFakeLoading::Build(root, true);
    // The recovery fade and the toast share the canvas but stay out of this list. The settings
    // screen and the cover are listed here without being handed back in the result.
    for (GUIScreen* s : std::initializer_list<GUIScreen*>{out.hud, out.startRace, out.pause, out.win, out.fail,
                                                          out.fuelPopup, out.addMoneyPopup, settings, cover}) {
        gui->currentScreens.emplace_back(s);
    }
    CustomToast::Build(root);
    // A HUD without a map frame gets no map, and the minimap in the result stays null.
    if (ui::RectTransform* frame = out.hud->MapFrame()) {
        out.minimap = Minimap::Create(*frame);
        out.hud->SetMinimap(out.minimap);
    }
    controllerObject->AddComponent<BackRouter>();
    controllerObject->AddComponent<NavigationMode>()->followGameState = true;
    controllerObject->SetActive(true);
    out.hud->Show();
    return out;
}

void ConnectLocationInterface(const LocationInterface& screens, CarController& cars, CityController* city) {
    // The fade is not part of the struct, so it is looked up by object name under the HUD's
    // parent. If the name does not match, the Ref stays empty and recoveries simply run without
    // darkening.
    Ref<ScreenGame> hud(screens.hud);
    Transform* canvas = screens.hud ? screens.hud->GetTransform().Parent() : nullptr;
    Transform* fadeObject = canvas ? canvas->Find("RecoveryFade") : nullptr;
    Ref<RecoveryFade> fade(fadeObject ? fadeObject->GetGameObject().GetComponent<RecoveryFade>() : nullptr);
    auto previous = cars.onCarSpawned;
    // The hook can outlive the screens, so it holds Refs and checks each one again when a car
    // spawns. The earlier hook was copied before this assignment and runs first.
    cars.onCarSpawned = [previous, hud, fade](CarView& car) {
        if (previous) previous(car);
        if (ScreenGame* h = hud.Get()) h->InitSpeed(car);
        if (auto* recovery = car.GetComponent<CarRecovery>()) {
            recovery->onFade = [fade](float darkness) {
                if (RecoveryFade* f = fade.Get()) f->SetDarkness(darkness);
            };
        }
        if (FuelCarSystem* fuel = car.GetFuelCarSystem()) {
            fuel->showRefillOffer = [](FuelCarSystem& system) {
                // The popup is answered later, when the car may be gone. The Ref then comes back
                // empty and nothing is refilled.
                Ref<FuelCarSystem> ref(&system);
                ShowFuelPopup(false, [ref] {
                    if (FuelCarSystem* f = ref.Get()) f->RepairFuel();
                });
            };
        }
    };
    if (city) {
        city->showStationFuelPopup = [](std::function<void()> repair) { ShowFuelPopup(true, std::move(repair)); };
    }
}

void ShowFuelPopup(bool isFuelStation, std::function<void()> repairAction) {
    // With no manager awake the request ends here and the repair action is dropped.
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    ScreenPopupFuel* popup = gui->FoundScreen<ScreenPopupFuel>();
    if (!popup) {
        gui->ShowScreen<ScreenPopupFuel>(false);  // logs the missing screen
        return;
    }
    // Filled before it is shown, so it never appears with the previous offer's kind or action.
    popup->Init(isFuelStation, std::move(repairAction));
    gui->ShowScreen(*popup, false);
}

void ShowStartRace(std::function<void()> startAction) {
    // The start action runs from here only when the screen is missing; with no manager awake it is
    // dropped, so the interface must be up before a race is started.
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    if (ScreenStartRace* start = gui->FoundScreen<ScreenStartRace>()) {
        start->SetActionStart(std::move(startAction));
        gui->ShowScreen(*start, false);
    } else {
        gui->ShowScreen<ScreenStartRace>(false);
        if (startAction) startAction();  // without a countdown the race still starts
    }
}

void ShowWin() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    if (ScreenWin* win = gui->FoundScreen<ScreenWin>()) {
        win->Init();
        gui->ShowScreen(*win, false);
    } else {
        gui->ShowScreen<ScreenWin>(false);
    }
}

void ShowFail() {
    if (GUIController::IsAwake()) GUIController::Instance()->ShowScreen<ScreenFail>(false);
}

}  // namespace game
