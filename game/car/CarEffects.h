#pragma once
// What the player's car shows and sounds like beyond driving: its engine hums with the revs
// and the throttle while it runs; while the nitro burns, flames
// flicker at its tail pipes and a roar plays; a hit at speed jolts the chase camera and plays
// a crash as loud as the hit was hard. (The chase camera widens its view for the nitro by
// itself.) Sits on the car's root, next to its Rigidbody, to hear the car's collisions.

#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Engine.h"

namespace render {
class MeshRenderer;
}
namespace vehicle {
class CarPhysics;
}

namespace game {

class CarEffects : public Component {
public:
    // The car whose nitro is shown; the one on this object when not set.
    vehicle::CarPhysics* car = nullptr;
    float flameLength = 1.2f;     // metres at a full burn
    float flameRadius = 0.12f;
    float nitroVolume = 0.7f;     // of the effects channel
    float engineVolume = 0.45f;   // at full throttle; idling is about a third of it
    float minImpactKmh = 15.0f;   // softer touches make no sound
    float fullImpactKmh = 75.0f;  // the loudest crash and the strongest jolt
    float crashInterval = 0.5f;   // seconds: contacts closer together than this crash once

    // A flame at each point of the car's frame, blowing backwards; hidden until the nitro burns.
    void AddFlames(std::span<const glm::vec3> exhausts);

    // 0 .. 1: the flames and the roar rise and die with it, shortly after the burn.
    float BurnLevel() const { return _burn; }
    bool FlamesShown() const;
    bool NitroSoundPlaying() const;
    bool EngineSoundPlaying() const;
    // The engine voice's pitch and volume for revs (0 idle .. 1 redline) and throttle (0 .. 1).
    static float EnginePitch(float rpm01) { return 0.55f + 1.05f * rpm01; }
    float EngineLoudness(float throttle) const { return engineVolume * (0.35f + 0.65f * throttle); }
    int CrashCount() const { return _crashes; }
    float LastCrashVolume() const { return _lastCrashVolume; }

    // How fast the bodies met along the contact's normal, in km/h (sliding along does not count).
    static float ImpactKmh(const engine::Collision& collision);
    // 0 below the threshold, then rising with the impact to 1.
    float CrashVolume(float impactKmh) const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void StopNitroSound();
    void UpdateEngineSound();
    void StopEngineSound();

    std::vector<Ref<render::MeshRenderer>> _flames;
    float _burn = 0.0f;
    float _clock = 0.0f;
    int _nitroVoice = -1;
    int _engineVoice = -1;
    int _crashes = 0;
    float _lastCrashVolume = 0.0f;
    double _lastCrashTime = -1.0;
};

}  // namespace game
