/*
 * Drives a complete car through short scenes and checks that the gauge, sounds, flames and camera
 * answer to what its physics does. Each test starts from a car settled on flat ground; it then
 * holds keys or calls the physics directly, lets frames pass, and reads the effects. Drive steps
 * the gauge along with the frames, while Frames alone leaves the gauge where it was, so a test
 * that reads Fill has to use Drive. The last test hands collisions straight to the effects, to set
 * the impact speed exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/car/CarCatalogue.h"
#include "game/car/CarEffects.h"
#include "game/car/CarFactory.h"
#include "game/car/CarView.h"
#include "game/car/FuelNosViewers.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "platform/audio/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/CarPhysics.h"
#include "platform/vehicle/ChaseCamera.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// The player's car as the game builds it, on an open street, followed by the chase camera,
// with the nitro gauge bound to it.
class CarEffectsTest : public testing_support::GameFixture {
protected:
    CarEffectsTest() {
        LoadEmptyScene();
        GameManager::Instance()->SetStateGame(StateGameEnum::Game);
        GameObject* ground = GameObject::Create("Ground");
        // A box 1 high centred at -0.5 has its top at 0, the height the car is set down on.
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<physics::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});

        cars = CarsConfig::Load();
        // Makes the templates that CarTemplate returns below, so it has to come before the car is
        // created.
        MakeCarTemplates(*cars, layers::Player);
        const auto& first = cars->InformationCars().front().CarMainParameters();
        GameObject* car = engine::Instantiate(*first->CarTemplate());
        car->GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
        view = car->GetComponent<CarView>();
        physics = car->GetComponent<vehicle::CarPhysics>();
        effects = car->GetComponent<CarEffects>();

        GameObject* cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<render::CameraComponent>();
        chase = cameraObject->AddComponent<vehicle::ChaseCamera>();
        chase->SetTarget(&car->GetTransform());

        NosCarSystem* nos = view->GetNosCarSystem();
        // The nitro system needs the car's physics before the gauge is bound to it, and the gauge
        // needs its image, so the order down to gauge.Init matters.
        nos->Init(view->CarPhysics());
        canvas = ui::CreateUiObject("Canvas");
        gauge._nosIconImage = ui::CreateImage(canvas->GetTransform(), "Nitro");
        Frames(30);  // settled on its wheels
        gauge.Init(nos);
    }
    // The gauge is a plain member and no component of an object, so the scene does not end it.
    // This runs before the base fixture's destructor.
    ~CarEffectsTest() override { gauge.OnDestroy(); }

    // Frames with the HUD's per-frame gauge step.
    void Drive(float seconds) {
        // Adding a half rounds to the nearest frame. One sixtieth of a second could come out a
        // hair under 1 in floats and be cut to no frames at all.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Frames(1);
            gauge.UpdateNos();
        }
    }
    float Fill() const { return gauge._nosIconImage->FillAmount(); }
    // The key stays as set until another call changes it, so a test can hold it through many
    // frames.
    void Hold(engine::Key key, bool down) { Eng().GetInput().SetKey(key, down); }

    std::shared_ptr<CarsConfig> cars;
    CarView* view = nullptr;
    vehicle::CarPhysics* physics = nullptr;
    CarEffects* effects = nullptr;
    render::CameraComponent* camera = nullptr;
    vehicle::ChaseCamera* chase = nullptr;
    GameObject* canvas = nullptr;
    NosViewer gauge;
};

TEST_F(CarEffectsTest, TheGaugeStartsFullAndFollowsTheReserveAsItBurnsAndFills) {
    ASSERT_NE(effects, nullptr);
    EXPECT_FLOAT_EQ(physics->NitroReserve(), 100.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    Hold(engine::Key::Up, true);
    Hold(engine::Key::LeftShift, true);
    float last = Fill();
    for (int i = 0; i < 4; ++i) {
        Drive(0.5f);
        EXPECT_LT(Fill(), last) << "the gauge drains while the nitro burns";
        // Loose while burning, because the gauge glides after a reserve that keeps moving.
        EXPECT_NEAR(Fill(), physics->NitroReserve() / 100.0f, 0.08f) << "and keeps up with it";
        last = Fill();
    }
    Hold(engine::Key::LeftShift, false);
    // Time for the glide to catch up, which is why the next check on the gauge can be as tight as
    // 0.005.
    Drive(1.0f);
    const float reserve = physics->NitroReserve();
    // Leaves room for the bottle: anything below 70 plus 25 stays under the full 100, so no cap
    // can blur the sums that follow.
    EXPECT_LT(reserve, 70.0f);
    EXPECT_NEAR(Fill(), reserve / 100.0f, 0.005f);

    view->CarPhysics()->AddNitro(25.0f);  // a bottle picked up
    // A single frame, to catch the gauge on its way between the old level and the new.
    Drive(1.0f / 60.0f);
    EXPECT_GT(Fill(), reserve / 100.0f);
    EXPECT_LT(Fill(), (reserve + 25.0f) / 100.0f) << "it glides up rather than jumping";
    Drive(1.0f);
    EXPECT_NEAR(Fill(), (reserve + 25.0f) / 100.0f, 0.005f);
}

// The engine hums while it runs and the car drives; it is quiet behind the pause panel and
// once the engine is off (an empty tank, the end of a race), and comes back with it.
TEST_F(CarEffectsTest, TheEngineHumsWhileItRunsAndDrives) {
    physics->StartEngine();
    Drive(0.2f);
    EXPECT_TRUE(effects->EngineSoundPlaying());
    GameManager::Instance()->SetStateGame(StateGameEnum::Pause);
    Drive(0.1f);
    EXPECT_FALSE(effects->EngineSoundPlaying());
    GameManager::Instance()->SetStateGame(StateGameEnum::Game);
    Drive(0.1f);
    EXPECT_TRUE(effects->EngineSoundPlaying());
    physics->KillEngine();
    Drive(0.1f);
    EXPECT_FALSE(effects->EngineSoundPlaying());
    physics->StartEngine();
    Drive(0.1f);
    EXPECT_TRUE(effects->EngineSoundPlaying());
    // Louder on the throttle than idling.
    EXPECT_GT(effects->EngineLoudness(1.0f), 2.0f * effects->EngineLoudness(0.0f));
    EXPECT_GT(CarEffects::EnginePitch(1.0f), 2.0f * CarEffects::EnginePitch(0.0f));
}

TEST_F(CarEffectsTest, BurningLightsTheFlamesPlaysTheRoarAndWidensTheViewUntilItStops) {
    // Read before the burn, as the later check is on the growth and not on a fixed angle.
    const float still = camera->camera.fieldOfView;
    EXPECT_FALSE(effects->FlamesShown());
    EXPECT_FALSE(effects->NitroSoundPlaying());

    Hold(engine::Key::Up, true);
    Hold(engine::Key::LeftShift, true);
    Drive(1.0f);
    ASSERT_TRUE(physics->IsNitroActive());
    EXPECT_TRUE(effects->FlamesShown());
    EXPECT_TRUE(effects->NitroSoundPlaying());
    EXPECT_FLOAT_EQ(effects->BurnLevel(), 1.0f);
    EXPECT_GT(chase->NitroWidening(), 8.0f);
    // NitroWidening is the chase camera's own figure; this shows that it reaches the camera that
    // draws.
    EXPECT_GT(camera->camera.fieldOfView, still + 8.0f);

    Hold(engine::Key::LeftShift, false);
    Drive(0.3f);
    EXPECT_FALSE(effects->FlamesShown());
    EXPECT_FALSE(effects->NitroSoundPlaying());
    // The flames and roar stop within 0.3 seconds, but the view is given longer to ease back.
    Drive(1.5f);
    EXPECT_LT(chase->NitroWidening(), 0.1f) << "the view comes back";

    // An emptied reserve ends the burn with the key still held.
    Hold(engine::Key::LeftShift, true);
    Drive(0.5f);
    ASSERT_TRUE(effects->FlamesShown());
    // A full reserve is 100, so this empties it whatever the burn has left.
    view->CarPhysics()->AddNitro(-100.0f);
    Drive(0.3f);
    EXPECT_FALSE(physics->IsNitroActive());
    EXPECT_FALSE(effects->FlamesShown());
    EXPECT_FALSE(effects->NitroSoundPlaying());
}

TEST_F(CarEffectsTest, DrivingIntoAWallShakesTheCameraBrieflyAndCrashesOnce) {
    GameObject* wall = GameObject::Create("Wall");
    // Centred at 2 and 4 high, the wall stands on the ground with its near face at z = 39.5, which
    // gives the car a run-up.
    wall->GetTransform().SetPosition({0.0f, 2.0f, 40.0f});
    wall->AddComponent<physics::BoxCollider>()->SetSize({30.0f, 4.0f, 1.0f});
    Hold(engine::Key::Up, true);
    Hold(engine::Key::LeftShift, true);
    // A limit of 600 frames, ten seconds, so a car that never hits fails the assertion below
    // instead of looping for ever.
    int frames = 0;
    while (effects->CrashCount() == 0 && frames++ < 600) Frames(1);
    ASSERT_EQ(effects->CrashCount(), 1);
    EXPECT_GT(effects->LastCrashVolume(), 0.5f);
    // Read in the very frame of the crash, before the shake has had time to fade.
    EXPECT_GT(chase->ShakeLevel(), 0.5f);
    Hold(engine::Key::Up, false);
    Hold(engine::Key::LeftShift, false);

    bool tilted = false;
    // 21 frames are 0.35 seconds, just past the third of a second a shake may last.
    for (int i = 0; i < 21; ++i) {
        Frames(1);
        // The camera's right axis leaves the horizontal only when it rolls. Any one frame may
        // catch the shake passing through level, so a single tilted frame is enough.
        tilted = tilted || std::fabs(chase->GetTransform().Right().y) > 1e-3f;
    }
    EXPECT_TRUE(tilted) << "the jolt shows on the camera";
    EXPECT_EQ(chase->ShakeLevel(), 0.0f) << "and has died away after a third of a second";
    EXPECT_NEAR(chase->GetTransform().Right().y, 0.0f, 1e-4f);
    Frames(60);
    EXPECT_EQ(effects->CrashCount(), 1) << "resting against the wall is not another crash";
}

TEST_F(CarEffectsTest, ACrashIsAsLoudAsTheImpactAndComesOncePerBurstOfContacts) {
    audio::Mixer& mixer = audio::SoundManager::Instance().GetMixer();
    // The normal lies along Z, so the first speed goes into the surface and the second slides
    // along it. Dividing by 3.6 turns km/h into m/s: 90 becomes 25.
    const auto hit = [&](float normalKmh, float alongKmh = 0.0f) {
        engine::Collision c;
        c.normal = {0.0f, 0.0f, -1.0f};
        c.relativeVelocity = glm::vec3(alongKmh, 0.0f, normalKmh) / 3.6f;
        effects->OnCollisionEnter(c);
    };
    struct Case {
        float normalKmh, alongKmh;
        bool crashes;
    };
    float quieter = 0.0f;
    // The second case has 90 km/h along the wall but only 8 into it, and must stay silent: the
    // speed into the wall decides. The crashing cases must stay in rising order, since each has to
    // be louder than the one before.
    for (const Case c : {Case{10.0f, 0.0f, false}, Case{8.0f, 90.0f, false}, Case{20.0f, 0.0f, true},
                         Case{45.0f, 0.0f, true}, Case{90.0f, 0.0f, true}}) {
        const int before = effects->CrashCount();
        // Compared as a difference, because other sounds may be playing already.
        const int voices = mixer.ActiveVoiceCount();
        hit(c.normalKmh, c.alongKmh);
        EXPECT_EQ(effects->CrashCount(), before + (c.crashes ? 1 : 0)) << c.normalKmh << " km/h";
        EXPECT_EQ(mixer.ActiveVoiceCount(), voices + (c.crashes ? 1 : 0)) << c.normalKmh << " km/h";
        if (c.crashes) {
            EXPECT_GT(effects->LastCrashVolume(), quieter) << c.normalKmh << " km/h";
            EXPECT_LE(effects->LastCrashVolume(), 1.0f);
            quieter = effects->LastCrashVolume();
        }
        Frames(40);  // past the pause between crashes
    }

    // Scraping along a wall: contact after contact, one crash.
    const int before = effects->CrashCount();
    // Six contacts four frames apart put 20 frames, a third of a second, between the first and the
    // last, and together they count as one crash.
    for (int i = 0; i < 6; ++i) {
        hit(40.0f);
        Frames(4);
    }
    EXPECT_EQ(effects->CrashCount(), before + 1);
}

}  // namespace
