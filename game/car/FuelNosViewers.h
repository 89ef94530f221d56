#pragma once
// The race screen's fuel and nitro gauges: they glide towards the systems' values and blink a
// warning while the tank is empty.

#include "game/car/FuelNosSystems.h"
#include "game/core/SmoothChangers.h"

namespace ui {
class Image;
class Slider;
}  // namespace ui

namespace game {

class FuelViewer : public IFuelListener {
public:
    static constexpr const char* kBlinkId = "fuelEmpty";

    void Init(FuelCarSystem* fuelCarSystem);
    void UpdateFuel();  // once a frame, by the race screen
    void OnFuelChange(float newFuel) override;
    void OnDestroy();

    Ref<ui::Slider> _fuelSlider;
    Ref<ui::Image> _fuelEmptyImage;
    SmoothFloatChanger smoothIntChanger;

private:
    Ref<FuelCarSystem> _fuelCarSystem;
};

class NosViewer : public INosListener {
public:
    void Init(NosCarSystem* nosCarSystem);
    void UpdateNos();
    void OnNosChange(float newNos) override;
    void OnDestroy();

    Ref<ui::Image> _nosIconImage;
    SmoothFloatChanger smoothIntChanger;

private:
    Ref<NosCarSystem> _nosCarSystem;
};

}  // namespace game
