/*
 * Loads the car, shop and colour configs and checks them against each other, then checks how the
 * loaders cope with bad input. The first test uses the data root the fixture leaves in place and
 * follows the links from each car to its shop record and from there to the colours. The second
 * points the data root at a temporary folder with its own JSON, where a bad entry may cost only
 * itself and must leave a message in the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/car/CarCatalogue.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class CarCatalogueTest : public testing_support::GameFixture {};

TEST_F(CarCatalogueTest, TheShippedCatalogueIsCompleteAndClean) {
    const auto cars = CarsConfig::Load();
    const auto shop = CarShopConfig::Load();
    const auto colors = ColorConfig::Load();
    EXPECT_EQ(LogContaining("Config record"), 0);
    ASSERT_EQ(cars->InformationCars().size(), 9u);
    ASSERT_EQ(colors->ColorCarData().size(), 11u);
    float slowest = 1e9f, fastest = 0.0f;
    // Relies on the car enum running from 0 to kCarCount - 1 without gaps.
    for (int c = 0; c < kCarCount; ++c) {
        const auto car = static_cast<TypeCarEnum>(c);
        const auto p = cars->Find(car);
        ASSERT_NE(p, nullptr) << c;
        ASSERT_NE(shop->Find(car), nullptr) << c;
        slowest = std::min(slowest, p->handling.topSpeedKmh);
        fastest = std::max(fastest, p->handling.topSpeedKmh);
        for (TypeColorEnum col : shop->Find(car)->SupportColor()) EXPECT_NE(colors->Find(col), nullptr);
        EXPECT_NE(colors->Find(shop->Find(car)->TypeColor()), nullptr);
    }
    EXPECT_LE(slowest, 145.0f);
    EXPECT_GE(fastest, 255.0f);
    EXPECT_EQ(colors->Find(TypeColorEnum::Color10)->ColorUnlockType(), UnlockType::DailyReward);
    EXPECT_EQ(colors->Find(TypeColorEnum::Color11)->ColorUnlockType(), UnlockType::DailyReward);
}

TEST_F(CarCatalogueTest, BadEntriesAreReportedAndSkipped) {
    // Has to come before the loads below, which look for config/ under this root.
    engine::Resources::SetDataRoot(Dir().Path());
    std::filesystem::create_directories(Dir() / "config");
    // Entry 0 is good, 1 has a type outside the enum, 2 repeats type 0 and 3 lacks its parameters,
    // so one car remains. The multiplier of 1.5 belongs to the first Car1 record, the one that
    // must win over the repeat.
    std::ofstream(Dir() / "config" / "CarsConfig.json") << R"({"_informationCars": [
        {"_carMainParameters": {"_typeCar": 0, "_typeColor": 0, "moneyMultiplier": 1.5}},
        {"_carMainParameters": {"_typeCar": 42, "_typeColor": 0}},
        {"_carMainParameters": {"_typeCar": 0, "_typeColor": 1}},
        {"nothing": true}]})";
    std::ofstream(Dir() / "config" / "ColorConfig.json") << R"({"_colorCarDatas": [
        {"_colorType": 3, "_color": [1, 0, 0]}, {"_colorType": 4, "_color": "red"}]})";
    const auto cars = CarsConfig::Load();
    ASSERT_EQ(cars->InformationCars().size(), 1u);
    EXPECT_FLOAT_EQ(cars->Find(TypeCarEnum::Car1)->MoneyMultiplier(), 1.5f);
    EXPECT_EQ(LogContaining("entry 1 has no valid \"_typeCar\""), 1);
    EXPECT_EQ(LogContaining("Car1 is listed twice"), 1);
    EXPECT_EQ(LogContaining("entry 3 has no \"_carMainParameters\""), 1);
    const auto colors = ColorConfig::Load();
    ASSERT_EQ(colors->ColorCarData().size(), 1u);
    // Type 3 is Color4, as the enum counts from 0, and a colour given with three components gets
    // an alpha of 1.
    EXPECT_EQ(colors->Find(TypeColorEnum::Color4)->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(CarShopConfig::Load()->CarShopInformations().size(), 0u);  // missing file
    EXPECT_EQ(LogContaining("CarShopConfig.json is missing"), 1);
}

}  // namespace
