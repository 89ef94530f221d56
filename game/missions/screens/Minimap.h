#pragma once
// The free-ride map: a second camera straight above the player's car draws some 300 m of the
// city (drawn flat for it, see MinimapCity) into the HUD's map frame, turning with the car (the car's heading at the top) or
// keeping north up, as the player chose in the settings. The route to the current target is
// drawn along the roads, and the target carries a marker on the map layer; a target off the
// map has its marker held on the map's edge, with an arrow pointing the way. The camera follows
// the frame: hidden frame, no map.

#include <functional>
#include <optional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/core/Engine.h"
#include "game/navigation/RouteSamples.h"
#include "platform/render/RenderTypes.h"

namespace render {
class CameraComponent;
class MeshRenderer;
}  // namespace render
namespace ui {
class RectTransform;
}

namespace game {

class WaypointCircuit;

class Minimap : public Component {
public:
    // Makes the map camera, the route line and the target marker in the active scene, drawing
    // into `frame`.
    static Minimap* Create(ui::RectTransform& frame);

    void LateUpdate() override;
    void OnDestroy() override;

    // What the map centres on (the player's car); none: the map stays where it is.
    void SetFollow(Transform* target) { _follow = target ? &target->GetGameObject() : nullptr; }
    Transform* Follow() const { return _follow ? &_follow->GetTransform() : nullptr; }
    render::CameraComponent* MapCamera() const { return _camera.Get(); }
    GameObject* TargetMarker() const { return _marker.Get(); }
    // The marker's arrow, shown while the target is off the map.
    GameObject* TargetArrow() const { return _arrow.Get(); }
    GameObject* RouteLine() const { return _route.Get(); }
    // The map's turn in degrees: the heading at its top (0 is north up).
    float Yaw() const { return _yaw; }
    // How much larger than their own size map icons are drawn, so they keep their size on screen.
    float IconScale() const;
    // The same for the car's own icon, drawn a little larger still.
    float CarIconScale() const;

    struct MarkerPlacement {
        glm::vec3 position{0.0f};  // x and z; y is the target's
        bool clamped = false;      // the target is off the map: the marker sits on its rim
    };
    // Where the marker goes for a target: on it, or `margin` inside the map's rim towards it
    // when it is off the map. `aspect` is the map's width over its height, `yaw` the map's turn.
    static MarkerPlacement PlaceMarker(const glm::vec3& centre, const glm::vec3& target, float halfSize, float aspect,
                                       float yaw, float margin);

    // Where the current target is, asked every frame; none hides the marker.
    std::function<std::optional<glm::vec3>()> targetSource;
    // The route to the target (the car's progress tracker's circuit); none: no route line.
    std::function<WaypointCircuit*()> routeSource;
    RouteSamples::GroundProbe groundProbe;
    // The city drawn flat for the map (MinimapCity): while used, the camera sees only the map
    // layer; without it the camera draws the streets themselves from above.
    void SetDrawnCity(GameObject* city, const glm::vec4& background);
    void UseDrawnCity(bool use);
    bool DrawsCity() const { return _useDrawnCity && _drawnCity; }
    float height = 320.0f;    // camera above the car: over the tallest towers, hills included
    float halfSize = 150.0f;  // half the map's height in metres
    bool drawRoute = true;

    Ref<ui::RectTransform> frame;

private:
    void UpdateRoute(bool visible, const glm::vec3& centre);
    void BuildRouteMesh(float from);

    Ref<GameObject> _follow;
    Ref<render::CameraComponent> _camera;
    Ref<GameObject> _marker;
    Ref<GameObject> _arrow;
    Ref<GameObject> _route;
    Ref<render::MeshRenderer> _routeRenderer;
    render::MeshId _routeMesh;  // the route line's, rebuilt as the car goes
    Ref<GameObject> _drawnCity;
    glm::vec4 _drawnBackground{0.0f};
    bool _useDrawnCity = true;
    RouteSamples _samples;
    float _carDistance = 0.0f;
    float _builtFrom = -1.0f;  // the car's route distance when the line was last built; -1 none
    float _yaw = 0.0f;
};

}  // namespace game
