/*
 * Circles a camera round a target object: a fixed opening view for a moment, then an automatic
 * turn that gives way to a drag, the A and D keys or the right stick. FixedUpdate picks the mode,
 * and each mode goes through DoFreeCam, which reads the input, updates angles and distance and
 * places the camera. DoFreeCam also sets _isTap, from which the next step chooses between
 * automatic turn and player control. Update only notes where a press began, for the drag test.
 */
#include "game/car/CameraGarageManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"

namespace game {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Nothing is rescaled past the dead zone: 0.14 gives 0, 0.15 gives 0.15.
float Stick(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

}  // namespace

void CameraGarageManager::OnEnable() {
    // Switched off and on again (the reset forgets the target): circle the same point.
    if (!Target && _designTarget) Target = _designTarget.Get();
    _camType = CamType::StartCam;
    _startElapsed = -1.0f;
    // The first step then sees no pointer movement instead of a jump from an old position.
    _pointerKnown = false;
}

void CameraGarageManager::OnDisable() {
    // Must come before the reset, which clears Target; OnEnable restores it from here.
    if (Target) _designTarget = Target.Get();
    ResetPositionCamera();
}

void CameraGarageManager::ResetPositionCamera() {
    Target.Reset();
    _isTap = false;
    _startPassed = false;
    _isAutoCamActive = false;
    _rotX = 0.0f;
    _rotY = 0.0f;
    _distanceCam = 0.0f;
    _camType = CamType::StartCam;
    _startElapsed = -1.0f;
    GetTransform().SetRotation(engine::EulerToQuat({10.0f, 0.0f, 0.0f}));
}

void CameraGarageManager::WrapAngles() {
    // Takes off one turn per call, so 365 becomes 5 and -10 becomes 350.
    if (_rotX > 360.0f) _rotX -= 360.0f;
    if (_rotX < 0.0f) _rotX += 360.0f;
    _rotY = std::clamp(_rotY, kMinPitch, kMaxPitch);
}

void CameraGarageManager::FixedUpdate() {
    WrapAngles();
    if (_startPassed) _camType = _isTap ? CamType::BodyCam : CamType::AutoCam;
    switch (_camType) {
        case CamType::StartCam:
            StartCamPosition();
            break;
        case CamType::AutoCam:
            AutoRotationCamera();
            break;
        case CamType::BodyCam:
            // Stays set until the next reset, so after the first player control the automatic turn
            // also uses the eased distance instead of kStartDistance.
            _isAutoCamActive = true;
            DoFreeCam(_speedRotationCam);
            break;
    }
}

// A press in a frame without a physics step is still remembered for the next one.
void CameraGarageManager::Update() {
    engine::InputState& in = engine::Input::State();
    if (in.GetPointerDown(0) && _pressFrame != Time::FrameCount() && !IsPointerOverUIObject()) {
        const glm::vec2 p = in.PointerPosition();
        _mouseDownPos = {p.x, p.y, 0.0f};
    }
}

void CameraGarageManager::AutoRotationCamera() {
    _rotY = kAutoPitch;
    _rotX += kAutoYawPerStep;
    DoFreeCam(_speedRotationCam);
}

void CameraGarageManager::StartCamPosition() {
    DoFreeCam(_speedRotationCam);
    // Every step in the start view starts a one-second timer; the first one to end decides.
    if (_startElapsed < 0.0f) {
        _startElapsed = 0.0f;
        return;
    }
    _startElapsed += Time::DeltaTime();
    // The small tolerance keeps rounding in the summed steps from costing one step more.
    if (_startElapsed + 1e-4f >= kStartSeconds) {
        _startPassed = true;
        _camType = CamType::AutoCam;
    }
}

glm::vec2 CameraGarageManager::KeyOrbitAxes() const {
    if (!keyOrbitAllowed || !keyOrbitAllowed()) return {0.0f, 0.0f};
    const engine::InputState& in = engine::Input::State();
    glm::vec2 axes{0.0f};
    if (in.GetKey(engine::Key::A)) axes.x -= 1.0f;
    if (in.GetKey(engine::Key::D)) axes.x += 1.0f;
    if (in.GamepadConnected()) {
        axes.x += Stick(in.GetGamepadAxis(engine::GamepadAxis::RightX));
        axes.y -= Stick(in.GetGamepadAxis(engine::GamepadAxis::RightY));  // the pad's up is negative
    }
    // Key and stick add up, so D with the stick fully right would give 2 without the clamp.
    return glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void CameraGarageManager::DoFreeCam(float speedRotation) {
    const float dt = Time::DeltaTime();
    _distanceCam = std::clamp(_distanceCam, _bodyMinDistance, _bodyMaxDistance);

    engine::InputState& in = engine::Input::State();
    const glm::vec2 pointer = in.PointerPosition();
    const glm::vec2 moved = _pointerKnown ? pointer - _lastPointer : glm::vec2(0.0f);
    // Stored before the early return below, so movement within the threshold is not applied later
    // as a jump. A second physics step in the same frame sees no movement, so a drag counts once.
    _lastPointer = pointer;
    _pointerKnown = true;
    const bool overUi = IsPointerOverUIObject();
    const bool held = in.GetPointer(0);
    if (in.GetPointerDown(0) && !overUi) {
        _mouseDownPos = {pointer.x, pointer.y, 0.0f};
        _pressFrame = Time::FrameCount();
    }
    // A press becomes a drag only once it has moved far enough; until then nothing turns.
    if (held && !overUi && glm::length(pointer - glm::vec2(_mouseDownPos)) < kDragThresholdPixels) return;

    WrapAngles();
    const bool dragging = held && !overUi;
    const glm::vec2 keys = KeyOrbitAxes();
    const bool keyOrbit = keys.x != 0.0f || keys.y != 0.0f;
    _isTap = dragging || keyOrbit;
    if (dragging) {
        // Pointer y grows downwards; the axis counts upwards, so dragging up lowers the pitch.
        const glm::vec2 axis{moved.x * kPointerAxisPerPixel, -moved.y * kPointerAxisPerPixel};
        _rotX += axis.x * _mouseSpeed;
        _rotY -= axis.y * _mouseSpeed;
    }
    if (keyOrbit) {
        _rotX += keys.x * keyOrbitSpeed * dt;
        _rotY += keys.y * keyOrbitSpeed * 0.5f * dt;
    }

    // Closes a share of the gap each step, 14 % at 0.02 s; the clamp stops a long step from
    // overshooting.
    _distanceCam1 += (_distanceCam - _distanceCam1) * std::clamp(dt * 7.0f, 0.0f, 1.0f);

    Transform& t = GetTransform();
    if (_startPassed) {
        const glm::quat wanted = engine::EulerToQuat({_rotY, _rotX, 0.0f});
        // Blending rotations instead of angles lets the yaw wrap from 360 to 0 without a spin
        // back.
        t.SetRotation(glm::slerp(t.Rotation(), wanted, std::clamp(dt * speedRotation, 0.0f, 1.0f)));
    } else {
        t.SetRotation(engine::EulerToQuat({kAutoPitch, 0.0f, 0.0f}));
    }
    if (GameObject* target = Target.Get()) {
        const float d = _isAutoCamActive ? _distanceCam1 : kStartDistance;
        // Uses the rotation already smoothed above, so the camera keeps its distance while it lags
        // behind the wanted angles.
        t.SetPosition(target->GetTransform().Position() + t.Rotation() * glm::vec3(0.0f, 1.0f, -d));
    }
    if (t.Parent()) t.SetParent(nullptr, true);
}

bool CameraGarageManager::IsPointerOverUIObject() const {
    const ui::EventSystem* events = ui::EventSystem::Current();
    return events && events->IsPointerOverUI();
}

}  // namespace game
