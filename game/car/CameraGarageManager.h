#pragma once
// The garage camera: circles the car in front of the menu. It opens on a fixed start view,
// turns into a slow automatic orbit after a second, and lets the player orbit the car by
// dragging the pointer anywhere outside the interface (a press turns into a drag after 7
// pixels); once the drag ends the automatic orbit takes over again. While the car screen has
// the focus, A and D (and the gamepad's right stick) orbit it too. Put it on the menu camera
// and point Target at the point to circle; nothing else calls it.
//
// Everything runs in the physics step, as the orbit speed is given per step: yaw in degrees
// kept in 0..360, pitch kept in -2..70.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/Engine.h"

namespace game {

class CameraGarageManager : public Component {
public:
    enum class CamType { BodyCam = 0, AutoCam = 1, StartCam = 2 };

    static constexpr float kMinPitch = -2.0f;
    static constexpr float kMaxPitch = 70.0f;
    static constexpr float kAutoPitch = 5.0f;
    static constexpr float kAutoYawPerStep = 0.2f;
    static constexpr float kStartSeconds = 1.0f;
    static constexpr float kDragThresholdPixels = 7.0f;
    // Pointer-axis units per window pixel of movement.
    static constexpr float kPointerAxisPerPixel = 0.1f;
    static constexpr float kStartDistance = 6.0f;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // Forgets the orbit: no target, start view, rotation (10, 0, 0).
    void ResetPositionCamera();
    void GetCameraPosition(GameObject* target) { Target = target; }
    // One step of the automatic orbit.
    void AutoRotationCamera();
    void StartCamPosition();
    void DoFreeCam(float speedRotation);
    bool IsPointerOverUIObject() const;

    CamType GetCamType() const { return _camType; }
    float RotX() const { return _rotX; }
    float RotY() const { return _rotY; }
    bool IsTap() const { return _isTap; }
    bool StartPassed() const { return _startPassed; }
    bool IsAutoCamActive() const { return _isAutoCamActive; }
    // The distance the camera keeps from its target now.
    float UsedDistance() const { return _isAutoCamActive ? _distanceCam1 : kStartDistance; }

    // Designer fields.
    Ref<GameObject> Target;
    float _speedRotationCam = 3.0f;
    float _mouseSpeed = 2.0f;  // degrees per pointer-axis unit
    float _bodyMinDistance = 6.0f;
    float _bodyMaxDistance = 9.0f;
    float keyOrbitSpeed = 90.0f;  // degrees per second at full key or stick
    // Whether the keys and the right stick may orbit now (the car screen has the focus).
    std::function<bool()> keyOrbitAllowed;

private:
    void WrapAngles();
    glm::vec2 KeyOrbitAxes() const;

    float _distanceCam = 0.0f;
    float _distanceCam1 = 0.0f;
    float _rotX = 0.0f;
    float _rotY = 0.0f;
    bool _isTap = false;
    bool _startPassed = false;
    bool _isAutoCamActive = false;
    glm::vec3 _mouseDownPos{0.0f};
    CamType _camType = CamType::StartCam;
    float _startElapsed = -1.0f;  // seconds since the first start-view step; -1 before it
    glm::vec2 _lastPointer{0.0f};
    bool _pointerKnown = false;
    std::uint64_t _pressFrame = ~std::uint64_t{0};  // the frame whose press a step has taken
    Ref<GameObject> _designTarget;                 // restored when enabled again
};

}  // namespace game
