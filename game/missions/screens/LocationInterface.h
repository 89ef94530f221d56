#pragma once
// Builds a location scene's interface: the canvas, its screen manager, the HUD (with its map
// camera), the start countdown, pause, win and fail screens, the fuel and money popups, the
// settings screen and the toast. Every screen but the HUD starts hidden; the HUD shows at once
// and keeps its panels hidden until the game state is Game.

#include <functional>

namespace game {

class CarController;
class CityController;
class GUIController;
class Minimap;
class ScreenFail;
class ScreenGame;
class ScreenPause;
class ScreenPopupAddMoney;
class ScreenPopupFuel;
class ScreenStartRace;
class ScreenWin;

struct LocationInterface {
    GUIController* gui = nullptr;
    ScreenGame* hud = nullptr;
    ScreenStartRace* startRace = nullptr;
    ScreenPause* pause = nullptr;
    ScreenWin* win = nullptr;
    ScreenFail* fail = nullptr;
    ScreenPopupFuel* fuelPopup = nullptr;
    ScreenPopupAddMoney* addMoneyPopup = nullptr;
    Minimap* minimap = nullptr;
};

LocationInterface BuildLocationInterface();

// Ties the scene's controllers to the screens: a spawned car feeds the HUD (speed, gauges,
// map) and offers the fuel popup when its tank runs dry; a fuel station stop opens the paid
// popup. Earlier spawn hooks of the car controller keep running first.
void ConnectLocationInterface(const LocationInterface& screens, CarController& cars, CityController* city);

// Initialises the fuel popup and shows it over the others.
void ShowFuelPopup(bool isFuelStation, std::function<void()> repairAction);
// Hands the start action to the countdown and shows it (the HUD stays as it is).
void ShowStartRace(std::function<void()> startAction);
// The win screen's Init, then shows it; the fail screen likewise (neither hides others).
void ShowWin();
void ShowFail();

}  // namespace game
