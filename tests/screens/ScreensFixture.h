#pragma once
// A location's interface in an empty scene, with the profile and the game state manager.

#include <memory>

#include "game/car/CarView.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/missions/screens/LocationInterface.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestCar.h"

namespace screens_test {

class ScreensFixture : public testing_support::GameFixture {
protected:
    ScreensFixture() {
        LoadEmptyScene();
        dm = game::DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<game::DefaultProfile>(), "EN");
        gm = game::GameManager::Instance();
        Frames(1);
        ui = game::BuildLocationInterface();
        Frames(1);
    }

    // A scripted car with fuel and nitro systems, readied as the car controller does.
    game::CarView* MakeCar(float fuel = 1.0f) {
        carParameters = testing_support::MakeTestCarParameters();
        engine::GameObject* go = engine::Instantiate(*carParameters->CarTemplate());
        auto* view = go->GetComponent<game::CarView>();
        fake = testing_support::FakeOf(view);
        fake->StartEngine();
        view->GetFuelCarSystem()->Init(fuel, 10.0f, fake);
        view->GetNosCarSystem()->Init(fake);
        return view;
    }

    game::DataManager* dm = nullptr;
    game::GameManager* gm = nullptr;
    game::LocationInterface ui;
    std::shared_ptr<game::CarMainParameters> carParameters;
    testing_support::FakeCarComponent* fake = nullptr;
};

}  // namespace screens_test
