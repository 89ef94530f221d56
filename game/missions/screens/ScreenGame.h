#pragma once
// The race screen (HUD): speed, the countdown bar and progress of a time attack, fuel and
// nitro gauges, the money counter, the map in free ride, and the pause, add-money and camera
// buttons. Its panels follow the game state: shown in Game, hidden otherwise.

#include <functional>
#include <optional>
#include <string>

#include "game/car/FuelNosViewers.h"
#include "game/car/screens/MoneyViewer.h"
#include "game/core/Interfaces.h"
#include "game/gui/GUIScreen.h"
#include "game/missions/screens/ProgressViewer.h"
#include "game/missions/screens/TimerViewer.h"

namespace ui {
class Button;
class Label;
class RectTransform;
}  // namespace ui

namespace game {

class CarView;
class Minimap;
class VUIAnimator;

class ScreenGame : public GUIScreen, public IChangeStateGame {
public:
    static ScreenGame* Build(Transform& parent);

    // First activation: wires the buttons, hides every panel and follows the game state.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Back (Escape) while driving pauses.
    void BackButton() override;

    // A time attack's checkpoint began: the countdown bar restarts from its limit.
    // `unregister` takes the bar off the mission's timer listeners.
    void InitTimer(float timeTask, std::function<void()> unregister = {});
    void InitProgress(std::function<void()> unregister = {});
    // Timer and progress panels on or off.
    void InitTimer(bool isOn);
    void InitFuel();
    void InitNos();
    // The speed figure (and the gauges and map) read from this car from now on.
    void InitSpeed(CarView& car);
    void ShowAnim();
    void HideAnim();
    void SetNos(bool isOn);
    void OnChangeStateGame(StateGameEnum newState) override;

    void Pause();
    void AddMoney();
    void ChangeCamera();

    CarView* Car() const;
    Minimap* GetMinimap() const { return _minimap.Get(); }
    void SetMinimap(Minimap* minimap);
    ui::RectTransform* MapFrame() const { return _mapFrame.Get(); }

    // The race type of the current task; unbound: free ride has none, career is a time attack.
    std::function<TypeRaceEnum()> currentTypeRace;
    // Switches the chase camera's view; unbound: the scene's chase camera is asked directly.
    std::function<void()> changeCamera;
    // Metres to the current checkpoint along the route, shown beside the timer; none: nothing.
    std::function<std::optional<float>()> targetDistance;

    Ref<ui::Button> pauseButton;
    Ref<ui::Button> addMoneyButton;
    Ref<ui::Button> changeCameraButton;
    Ref<ui::Label> speedText;
    NosViewer nosViewer;
    FuelViewer fuelViewer;
    MoneyViewer moneyViewer;
    TimerViewer timerViewer;
    ProgressViewer progressViewer;
    Ref<GameObject> moneyTransform;
    Ref<VUIAnimator> pauseAnimator;
    Ref<VUIAnimator> progressAnimator;
    Ref<VUIAnimator> fuelAnimator;
    Ref<VUIAnimator> speedAnimator;
    Ref<VUIAnimator> timerAnimator;
    Ref<VUIAnimator> nosAnimator;
    Ref<VUIAnimator> mapAnimator;
    std::string buttonClickAudioClip = "click";

private:
    TypeRaceEnum CurrentTypeRace() const;
    // Keeps the map's "N" on the frame's edge where north is, as the map turns with the car.
    void PlaceNorthBadge();

    Ref<CarView> _carView;
    Ref<Minimap> _minimap;
    Ref<ui::RectTransform> _mapFrame;
    Ref<ui::RectTransform> _northBadge;
    float _northYaw = 0.0f;  // the map's turn the badge was placed for
    bool _wired = false;
    bool _listening = false;
    bool _moneyStarted = false;
};

}  // namespace game
