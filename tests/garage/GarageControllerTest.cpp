// The garage's row, choice of car, figures and colours, with the showroom's real show models,
// headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/car/CarCatalogue.h"
#include "game/car/CarView.h"
#include "game/car/GarageController.h"
#include "game/car/ShopCarController.h"
#include "game/car/UpgradeController.h"
#include "game/car/screens/CarParametersPanel.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/gui/MenuBackdrop.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Wires a profile, shop, paint controller, garage and backdrop by hand in an empty scene. The
// constructor leaves the garage uninitialised, so a test can first change the profile or the
// configurations and then call Start.
class GarageControllerTest : public testing_support::GameFixture {
protected:
    GarageControllerTest() {
        LoadEmptyScene();
        profile = GameObject::Create("profile")->AddComponent<DataManager>();
        profile->Init("MainProfile", false, DefaultProfile::Load(), "EN");
        Frames(1);
        shop = GameObject::Create("Shop")->AddComponent<ShopCarController>();
        shop->carsConfig = CarShopConfig::Load();
        paint = GameObject::Create("Paint")->AddComponent<UpgradeController>();
        paint->colorConfig = ColorConfig::Load();
        // Paint and garage share one shop, so a test that swaps its configuration changes what
        // both of them see.
        paint->shopCarController = shop;
        garage = GameObject::Create("Garage")->AddComponent<GarageController>();
        garage->shopCarController = shop;
        garage->upgradeController = paint;
        // Records each report of a shown car with its lock flag, in order, including the one made
        // while Init runs.
        garage->OnChooseCarAction = [this](TypeCarEnum car, bool locked) { shown.emplace_back(car, locked); };
        backdrop = GameObject::Create("MenuBackdrop")->AddComponent<MenuBackdrop>();
    }
    // The showroom's row for `cars` (the catalogue by default), then Init.
    void Start(std::shared_ptr<CarsConfig> cars = CarsConfig::Load()) {
        catalogue = cars;
        // The row has to be there before Init, which compares it with the catalogue and reports
        // cars that have no show model. The catalogue is kept so that a test can run Init again
        // with the same one.
        backdrop->BuildRow(*garage, *catalogue);
        garage->Init(catalogue);
    }
    TypeCarEnum CurrentCar() const {
        const auto& p = GameManager::Instance()->CurrentCarParameters();
        // With no current car this gives -1, which matches no car, so a test fails on the
        // comparison instead of reading through null.
        return p ? p->TypeCar() : static_cast<TypeCarEnum>(-1);
    }
    const GarageController::ModelCarInfo& Entry(TypeCarEnum car) const {
        return garage->_modelCarInfos.at(static_cast<std::size_t>(garage->GetIndexByCar(car)));
    }
    // The front entry of the colour meshes is the body; the reflection comes after it.
    glm::vec4 Paint(const ModelCar& model) const { return model._colorMeshList.front()->material.Color(); }
    glm::vec4 ColorOf(TypeColorEnum color) const { return paint->colorConfig->Find(color)->Color(); }
    // Counts the row entries that hold a live copy. The tests expect one at a time: choosing
    // another car drops the old copy at once, not when the slide ends.
    int Copies() const {
        int n = 0;
        for (const auto& info : garage->_modelCarInfos) n += info.CurModel() ? 1 : 0;
        return n;
    }
    // Frames of the slide, with one to spare.
    void Slide() { Frames(static_cast<int>(garage->_speedChange * 60.0f) + 2); }

    DataManager* profile = nullptr;
    ShopCarController* shop = nullptr;
    UpgradeController* paint = nullptr;
    GarageController* garage = nullptr;
    MenuBackdrop* backdrop = nullptr;
    std::shared_ptr<CarsConfig> catalogue;
    std::vector<std::pair<TypeCarEnum, bool>> shown;
};

TEST_F(GarageControllerTest, AnOwnedChoiceIsSavedAtOnceAndALockedOneChangesNothing) {
    // Car2 has to be owned before it is chosen, because ownership alone decides whether a choice
    // is saved.
    profile->UnlockCar(TypeCarEnum::Car2, TypeColorEnum::Color2, false);
    Start();
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car1);
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car1);
    Frames(90);  // whatever the start wrote is on disk
    // Baseline for the write count. Without the wait before it, a save still pending from the
    // start would be counted as the choice's own.
    const int writes = profile->WriteCount();

    garage->ChooseCar(TypeCarEnum::Car2);
    EXPECT_FALSE(garage->IsLockCar());
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car2);
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car2);
    // The profile changes at once but the file is written later, so it is dirty here and shows
    // exactly one more write after 90 frames.
    EXPECT_TRUE(profile->IsDirty());
    Frames(90);
    EXPECT_EQ(profile->WriteCount(), writes + 1);

    garage->ChooseCar(TypeCarEnum::Car3);  // for sale
    EXPECT_TRUE(garage->IsLockCar());
    // A locked car is shown and reported, yet the saved selection and the car used for driving
    // both stay with Car2.
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car2);
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car2);
    EXPECT_FALSE(profile->IsDirty());
    // The first entry comes from Start, which shows the selected car by itself.
    EXPECT_EQ(shown, (std::vector<std::pair<TypeCarEnum, bool>>{
                         {TypeCarEnum::Car1, false}, {TypeCarEnum::Car2, false}, {TypeCarEnum::Car3, true}}));
}

TEST_F(GarageControllerTest, TheRowSlidesAndTheCopyComesWhenTheSlideEndsInTheCarsColour) {
    Start();
    Slide();
    ASSERT_EQ(garage->CountCars(), 9);
    ModelCar* first = garage->CurrentModel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy());

    garage->ChooseCar(TypeCarEnum::Car3);
    // The new copy exists as soon as the car is chosen, so its paint can be checked before it
    // becomes visible.
    ModelCar* copy = garage->CurrentModel();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());  // hidden until the slide ends
    EXPECT_EQ(Copies(), 1);
    // A car for sale wears the colour its shop entry names.
    EXPECT_EQ(Paint(*copy), ColorOf(shop->GetCarShopInformation(TypeCarEnum::Car3)->TypeColor()));
    Frames(10);
    const float x = garage->_carsTransform->GetTransform().LocalPosition().x;
    EXPECT_LT(x, 0.0f);
    // The row moves by one indentation for each place, and Car3 is at index 2. The indentation is
    // negative in x, so a value between 2 * indentation and 0 means the slide is under way.
    EXPECT_GT(x, garage->_carsIndentation.x * 2.0f);
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    Slide();
    EXPECT_TRUE(copy->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(garage->_carsTransform->GetTransform().LocalPosition().x, garage->_carsIndentation.x * 2.0f);
    EXPECT_FLOAT_EQ(copy->ModelTransform()->Position().y, GarageController::kShownModelHeight);
    // The chosen car stands where the camera looks; every source stays hidden.
    EXPECT_NEAR(copy->GetTransform().Position().x, 0.0f, 1e-4f);
    for (const auto& info : garage->_modelCarInfos) EXPECT_FALSE(info._model->GetGameObject().ActiveSelf());

    // Showing the same car again only paints it.
    profile->UnlockCar(TypeCarEnum::Car3, TypeColorEnum::Color6, false);
    // Car3 is now owned, so the profile's colour replaces the one from the shop. The pointer stays
    // the same because the copy is reused.
    garage->ShowCar(TypeCarEnum::Car3);
    EXPECT_EQ(garage->CurrentModel(), copy);
    EXPECT_EQ(Paint(*copy), ColorOf(TypeColorEnum::Color6));
}

TEST_F(GarageControllerTest, QuickPagingShowsTheCarChosenWhenEachSlideEnds) {
    Start();
    Slide();
    garage->ChooseCar(TypeCarEnum::Car2);
    Frames(12);
    garage->ChooseCar(TypeCarEnum::Car6);
    // Held as a Ref, not a raw pointer, so that the check after the first slide can tell whether
    // the copy still exists.
    const Ref<ModelCar> car6 = garage->CurrentModel();
    EXPECT_EQ(Copies(), 1);
    EXPECT_FALSE(car6->GetGameObject().ActiveSelf());
    // The first slide ends: it shows the car chosen by then, while the second still runs.
    Frames(static_cast<int>(garage->_speedChange * 60.0f) - 12 + 1);
    ASSERT_TRUE(car6);
    EXPECT_TRUE(car6->GetGameObject().ActiveSelf());
    // Values are negative, so greater means the row has not yet reached Car6, at index 5.
    EXPECT_GT(garage->_carsTransform->GetTransform().LocalPosition().x, garage->_carsIndentation.x * 5.0f);
    Slide();
    EXPECT_FLOAT_EQ(garage->_carsTransform->GetTransform().LocalPosition().x, garage->_carsIndentation.x * 5.0f);
    EXPECT_EQ(garage->CurrentModel(), car6.Get());
    EXPECT_EQ(Copies(), 1);
}

// Speed, acceleration (at 93 %) and power of each car against the first, from its tuning.
TEST_F(GarageControllerTest, TheFiguresCompareEachCarWithTheFirst) {
    // One row of expected results. Speed and power are the ratio to the first car minus one: 165 /
    // 150 gives +10 %. Acceleration is the power ratio times 0.93: for Car2 1.5 * 0.93 = 1.395, so
    // +39.5 %, and for the first car itself 0.93, so -7 %. The texts cut towards zero: 39.5
    // becomes "+39%", -25.6 becomes "-25%", and zero gets a plus sign.
    struct Case {
        TypeCarEnum car;
        float topSpeed, power;
        float speed, acceleration, powerPercent;
        const char* speedText;
        const char* accelerationText;
    };
    const std::vector<Case> cases = {
        {TypeCarEnum::Car1, 150, 100, 0.0f, -7.0f, 0.0f, "+0%", "-7%"},
        {TypeCarEnum::Car2, 165, 150, 10.0f, 39.5f, 50.0f, "+10%", "+39%"},
        {TypeCarEnum::Car3, 120, 80, -20.0f, -25.6f, -20.0f, "-20%", "-25%"},
        {TypeCarEnum::Car4, 300, 400, 100.0f, 272.0f, 300.0f, "+100%", "+272%"},
    };
    // A catalogue made up here keeps the expected figures independent of the real cars' tuning.
    auto cars = std::make_shared<CarsConfig>();
    for (const Case& c : cases) {
        auto p = std::make_shared<CarMainParameters>();
        p->_typeCar = c.car;
        p->handling.topSpeedKmh = c.topSpeed;
        p->handling.powerKw = c.power;
        cars->_informationCars.push_back({p});
    }
    Start(cars);
    for (const Case& c : cases) {
        // Names the car in any failure inside the loop, which would otherwise be hard to tell
        // apart.
        SCOPED_TRACE(EnumName(c.car));
        garage->ChooseCar(c.car);
        const CarParameters figures = garage->GetCurrentCarComparativeParameters();
        ASSERT_EQ(figures.size(), 3u);
        EXPECT_NEAR(figures.at(CarParameterType::Speed), c.speed, 1e-3f);
        EXPECT_NEAR(figures.at(CarParameterType::Acceleration), c.acceleration, 1e-3f);
        EXPECT_NEAR(figures.at(CarParameterType::Power), c.powerPercent, 1e-3f);
        EXPECT_EQ(CarParameter::FormatValue(figures.at(CarParameterType::Speed)), c.speedText);
        EXPECT_EQ(CarParameter::FormatValue(figures.at(CarParameterType::Acceleration)), c.accelerationText);
        // These are the car's own figures, such as 165 for Car2, not percentages against the
        // first.
        EXPECT_FLOAT_EQ(garage->GetCarParameters(c.car).at(CarParameterType::Speed), c.topSpeed);
    }
    EXPECT_EQ(CarParameter::FormatValue(12.9f), "+12%");
    // Car9 is not among the four cars of this catalogue; the answer is an empty map, not an error.
    EXPECT_TRUE(garage->GetCarParameters(TypeCarEnum::Car9).empty());
}

TEST_F(GarageControllerTest, EveryCarHasItsOwnBody) {
    Start();
    std::vector<render::MeshId> bodies;
    for (const auto& info : garage->_modelCarInfos) {
        ASSERT_TRUE(info._model);
        ASSERT_EQ(info._model->_colorMeshList.size(), 2u);  // the body and its reflection
        const render::MeshId body = info._model->_colorMeshList.front()->mesh;
        EXPECT_NE(body.value, 0u);
        // The count is taken before this body is added, so a car is never compared with itself.
        EXPECT_EQ(std::count(bodies.begin(), bodies.end(), body), 0) << EnumName(info._typeCar);
        bodies.push_back(body);
    }
}

TEST_F(GarageControllerTest, AnUnknownSelectedCarIsReportedAndTheFirstCarShownWithoutTouchingTheProfile) {
    // Car5 is selected but not owned, as a hand-edited save could have it.
    profile->SetCurrentCar(TypeCarEnum::Car5, false);
    // Lets the changed selection reach the disk before the baseline is taken, so an equal count at
    // the end proves that the fallback wrote nothing.
    Frames(90);
    const int writes = profile->WriteCount();
    Start();
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car1);
    EXPECT_FALSE(garage->IsLockCar());
    EXPECT_EQ(CurrentCar(), TypeCarEnum::Car1);
    // The fallback affects only what is shown and driven; the saved selection stays as it was.
    EXPECT_EQ(profile->PlayerData().SelectCar, TypeCarEnum::Car5);
    EXPECT_EQ(LogContaining("selected car Car5 is not owned"), 1);
    garage->ChooseSelectedCar();
    // The search text also covers the first message, so a count of 1 means the second attempt was
    // not reported again.
    EXPECT_EQ(LogContaining("selected car Car5"), 1);
    EXPECT_FALSE(profile->IsDirty());
    Frames(90);
    EXPECT_EQ(profile->WriteCount(), writes);
}

TEST_F(GarageControllerTest, ACarWithoutShopEntryOrShowModelIsReportedOnceAndChoosingItShowsTheFirst) {
    // The configuration is copied before the entry is removed, so the loaded object keeps all its
    // entries. The catalogue still lists Car4, and that mismatch is what gets reported.
    auto shopConfig = std::make_shared<CarShopConfig>(*shop->carsConfig);
    std::erase_if(shopConfig->_carShopInformations, [](const auto& e) { return e.TypeCar() == TypeCarEnum::Car4; });
    shop->carsConfig = shopConfig;
    Start();
    // A row without the seventh car's show model.
    auto& row = garage->_modelCarInfos;
    row.erase(row.begin() + garage->GetIndexByCar(TypeCarEnum::Car7));
    // Together with Start this makes three runs of Init. Each problem must still appear only once
    // in the log.
    garage->Init(catalogue);
    garage->Init(catalogue);
    EXPECT_EQ(LogContaining("no entry for Car4"), 1);
    EXPECT_EQ(LogContaining("no show model for Car7"), 1);
    garage->ChooseCar(TypeCarEnum::Car7);
    EXPECT_EQ(garage->CurrentTypeCar(), TypeCarEnum::Car1);
    // Choosing the car that has no model falls back to the first one without adding a message.
    EXPECT_EQ(LogContaining("Car7"), 1);
}

TEST_F(GarageControllerTest, AColourWithoutRecordIsShownInTheCarsFirstColourAndTheProfileKeepsIt) {
    profile->GetCarData(TypeCarEnum::Car1);
    profile->ChooseColor(TypeColorEnum::Color8, false);
    auto colors = std::make_shared<ColorConfig>(*paint->colorConfig);
    // Only the colour record goes. The shop may still offer Color8, and the profile still names
    // it.
    std::erase_if(colors->_colorCarDatas, [](const auto& c) { return c.ColorType() == TypeColorEnum::Color8; });
    paint->colorConfig = colors;
    Start();
    Slide();
    ModelCar* car = garage->CurrentModel();
    ASSERT_NE(car, nullptr);
    const TypeColorEnum firstOffered = shop->GetCarShopInformation(TypeCarEnum::Car1)->SupportColor().front();
    EXPECT_EQ(Paint(*car), colors->Find(firstOffered)->Color());
    garage->ShowCar(TypeCarEnum::Car1);
    // Painting the same car again meets the same gap but does not report it twice.
    EXPECT_EQ(LogContaining("colour Color8 of Car1 has no colour record"), 1);
    // The replacement is only for display; the saved colour is untouched and would show again if
    // its record returned.
    EXPECT_EQ(profile->PlayerData().CarData.front().TypeColor(), TypeColorEnum::Color8);
}

}  // namespace
