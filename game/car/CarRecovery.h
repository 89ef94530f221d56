#pragma once
// Puts the player's car back on the road when it cannot go on by itself: lying on its side or
// roof, or stuck (hardly moving while pressed against something, the driver pressing a pedal
// in vain, or its wheels off the ground) for a few seconds of play. R on the keyboard or the
// left shoulder button of a gamepad does it at once. The car goes to the nearest point of the
// road (of its route when that is about as near), a little above the surface, facing along the
// route there (the lane's direction off the route), standing still, behind a short fade.
//
// Only while the game is being played and the car may drive: never in the start countdown,
// in a pause or after the race, and never with its engine off (an empty tank waits for its
// refill instead).

#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/core/Engine.h"

namespace vehicle {
class PlayerCarController;
}

namespace game {

class CarView;
class ICarPhysics;
class NavigationController;

class CarRecovery : public Component {
public:
    struct Placement {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    float tippedUp = 0.3f;          // the car's up against the world's below this: on its side or roof
    float stuckSpeedKmh = 2.0f;     // slower than this counts as not moving
    float waitSeconds = 3.0f;       // of game time in that state before the car is put back
    float lift = 0.4f;              // metres above the road surface
    float fadeOutSeconds = 0.2f;
    float fadeInSeconds = 0.2f;
    // How much farther than the nearest lane the route may be and still be preferred (the
    // opposite lane of a two-way street is a few metres off).
    float routePreference = 12.0f;

    // The road graph searched for the nearest lane.
    Ref<NavigationController> navigation;
    // The distance from a point straight down to the road surface within maxDistance, if any.
    std::function<std::optional<float>(const glm::vec3& from, float maxDistance)> groundProbe;
    // How dark the screen should be, 0..1, every frame of a recovery and 0 at its end.
    std::function<void(float darkness)> onFade;
    // After the car has been put down (the chase camera jumps behind it).
    std::function<void(Transform& car)> onPlaced;

    // Starts a recovery now if the car may be recovered; false otherwise.
    bool Recover();
    bool IsRecovering() const { return _phase != Phase::Idle; }
    int RecoveryCount() const { return _recoveries; }
    // Seconds the car has been tipped over or stuck so far.
    float WaitedSeconds() const { return _waited; }
    // Where the car would be put down now.
    Placement FindPlacement() const;
    // Whether the car may be recovered at all now (the state of play and of the car).
    bool MayRecover() const;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    enum class Phase { Idle, FadingOut, FadingIn };

    CarView* View() const;
    ICarPhysics* Physics() const;
    vehicle::PlayerCarController* Controller() const;
    bool Tipped() const;
    bool Stuck() const;
    void NoteContact(const engine::Collision& collision);
    void PutDown();
    void Fade(float darkness) const;

    mutable Ref<CarView> _view;  // on the same object, found once
    Phase _phase = Phase::Idle;
    float _phaseTime = 0.0f;
    float _waited = 0.0f;
    double _sideContactAt = -1.0e9;
    int _recoveries = 0;
};

}  // namespace game
