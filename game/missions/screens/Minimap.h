#pragma once
// The free-ride map: a second camera straight above the player's car draws the streets into
// the HUD's map frame. The map keeps north up, so the car's map icon (a child of the car seen
// only by map cameras) turns with the car's heading; the current target carries a marker on the
// map layer. The camera follows the frame: hidden frame, no map.

#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "game/core/Engine.h"

namespace render {
class CameraComponent;
}
namespace ui {
class RectTransform;
}

namespace game {

class Minimap : public Component {
public:
    // Makes the map camera and the target marker in the active scene, drawing into `frame`.
    static Minimap* Create(ui::RectTransform& frame);

    void LateUpdate() override;

    // What the map centres on (the player's car); none: the map stays where it is.
    void SetFollow(Transform* target) { _follow = target ? &target->GetGameObject() : nullptr; }
    Transform* Follow() const { return _follow ? &_follow->GetTransform() : nullptr; }
    render::CameraComponent* MapCamera() const { return _camera.Get(); }
    GameObject* TargetMarker() const { return _marker.Get(); }

    // Where the marker goes for a target: on it, or on the map's rim towards it when it is off
    // the map (`aspect` is the map's width over its height).
    static glm::vec3 MarkerPosition(const glm::vec3& centre, const glm::vec3& target, float halfSize, float aspect);

    // Where the current target is, asked every frame; none hides the marker.
    std::function<std::optional<glm::vec3>()> targetSource;
    float height = 150.0f;    // camera above the car
    float halfSize = 55.0f;   // half the map's height in metres

    Ref<ui::RectTransform> frame;

private:
    Ref<GameObject> _follow;
    Ref<render::CameraComponent> _camera;
    Ref<GameObject> _marker;
};

}  // namespace game
