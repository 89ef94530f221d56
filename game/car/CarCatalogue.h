#pragma once
// The car and colour catalogue (data/config/CarsConfig.json, CarShopConfig.json,
// ColorConfig.json): driving parameters, shop entries and paint colours. Read-only at run time.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/ProfileData.h"
#include "platform/engine/Template.h"

namespace game {

// How a car drives; the vehicle package turns this into its own tuning.
struct CarHandling {
    float massKg = 1200.0f;
    float topSpeedKmh = 160.0f;
    float powerKw = 100.0f;
    float grip = 1.0f;
    float maxSteerDeg = 32.0f;
    float brake = 1.0f;
};

// The body's proportions, for the procedural car model.
struct CarBodyShape {
    float length = 4.2f, width = 1.8f, height = 1.42f, groundClearance = 0.2f, beltHeight = 0.9f;
    float noseHeight = 0.72f, tailHeight = 0.86f, roofLength = 1.25f, cabinOffset = -0.2f;
    float windshieldRun = 0.8f, rearWindowRun = 0.55f, wheelRadius = 0.34f, wheelWidth = 0.24f, wheelbase = 2.6f;
};

struct CarMainParameters : CarInformation {
    float _consumptionFuel = 5.0f;  // per frame at full throttle, in 1/100000 of a tank
    float moneyMultiplier = 1.0f;
    std::string _carTemplateName;
    engine::TemplatePtr _carTemplate;  // made by the car factory from the entries below
    std::string name;
    CarHandling handling;
    CarBodyShape shape;

    float ConsumptionFuel() const { return _consumptionFuel; }
    float MoneyMultiplier() const { return moneyMultiplier; }
    // Looked up by name when it was not set directly.
    engine::TemplatePtr CarTemplate() const;
    void SetColor(TypeColorEnum color) { _typeColor = color; }
};

struct CarInfoConfig {
    std::shared_ptr<game::CarMainParameters> _carMainParameters;
    const std::shared_ptr<game::CarMainParameters>& CarMainParameters() const { return _carMainParameters; }
};

struct CarsConfig {
    std::vector<CarInfoConfig> _informationCars;
    const std::vector<CarInfoConfig>& InformationCars() const { return _informationCars; }
    // The first entry for the car, or none.
    std::shared_ptr<game::CarMainParameters> Find(TypeCarEnum car) const;
    static std::shared_ptr<CarsConfig> Load();
};

struct CarShopInformation : CarInformation {
    std::vector<TypeColorEnum> _supportColor;
    UnlockType _unlockType = UnlockType::Money;
    int _cost = 0;
    const std::vector<TypeColorEnum>& SupportColor() const { return _supportColor; }
    UnlockType CarUnlockType() const { return _unlockType; }
    int Cost() const { return _cost; }
};

struct CarShopConfig {
    std::vector<CarShopInformation> _carShopInformations;
    const std::vector<CarShopInformation>& CarShopInformations() const { return _carShopInformations; }
    const CarShopInformation* Find(TypeCarEnum car) const;
    static std::shared_ptr<CarShopConfig> Load();
};

struct ColorCarData {
    TypeColorEnum _colorType = TypeColorEnum::Color1;
    UnlockType _unlockType = UnlockType::Money;
    glm::vec4 _color{1.0f};
    int _cost = 0;  // price, or the reward day for daily-reward colours
    TypeColorEnum ColorType() const { return _colorType; }
    UnlockType ColorUnlockType() const { return _unlockType; }
    const glm::vec4& Color() const { return _color; }
    int Cost() const { return _cost; }
};

struct ColorConfig {
    std::vector<game::ColorCarData> _colorCarDatas;
    const std::vector<game::ColorCarData>& ColorCarData() const { return _colorCarDatas; }
    const game::ColorCarData* Find(TypeColorEnum color) const;
    static std::shared_ptr<ColorConfig> Load();
};

}  // namespace game
