/*
 * Runs the map camera, the target marker and the route line of the HUD's map. Create makes the
 * objects, all hidden or disabled, and LateUpdate then drives them each frame: it picks the centre
 * and turn from the followed car, places the marker, refreshes the route and finally aims the
 * camera at the frame's pixels. The route is sampled into points and only a stretch ahead of the
 * car is meshed, again after some metres of driving. What the camera sees depends on whether a
 * flat drawn city is set and in use; otherwise it films the real streets.
 */
#include "game/missions/screens/Minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/city/CityLayers.h"
#include "game/missions/WaypointCircuit.h"
#include "game/navigation/GuidanceSettings.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

constexpr float kIconHalfSize = 75.0f;     // map icons are drawn at their own size on a map this big
constexpr float kArrowAt = 13.0f;          // the marker's arrow, from its centre past its ring (icon units)
constexpr float kMarkerReach = 19.0f;      // the arrow's tip and a gap: kept inside the map's rim
constexpr float kCarIconBoost = 1.5f;      // the car's arrow is the thing to find first on the map
constexpr float kMarkerBelowEye = 15.0f;   // the marker flies over everything on the map
constexpr float kRouteWidth = 3.2f;        // icon units
constexpr float kRouteLift = 0.4f;         // over the road, under the car's icon
constexpr float kRouteAheadFactor = 3.0f;  // route drawn this many half-sizes ahead of the car
constexpr float kRebuildStep = 10.0f;      // metres driven along the route before it is drawn again
const glm::vec4 kRouteColor{0.2f, 0.75f, 1.0f, 1.0f};
const glm::vec4 kStreetsBackground{0.34f, 0.39f, 0.37f, 1.0f};  // open ground between the streets
// Seen from above, street furniture and trees are specks, and thousands of them; what only the
// driver's view shows is left out too.
constexpr std::uint32_t kStreetsMask = render::Layers::All & ~CityLayers::RenderDetail & ~GuidanceRenderLayer;

// Degrees from +z towards +x, so facing +x gives atan2(1, 0) = 90. Looking straight up or down has
// no heading and gives 0.
float HeadingOf(const Transform& t) {
    const glm::vec3 f = t.Forward();
    if (std::fabs(f.x) + std::fabs(f.z) < 1e-5f) return 0.0f;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

Minimap* Minimap::Create(ui::RectTransform& frameRect) {
    GameObject* go = GameObject::Create("MinimapCamera");
    auto* camera = go->AddComponent<render::CameraComponent>();
    camera->camera = render::Camera::TopDown(glm::vec3(0.0f), 320.0f, 150.0f);
    camera->camera.clearColor = kStreetsBackground;
    camera->depth = 10;  // after the main view
    camera->camera.cullingMask = kStreetsMask;
    // Stays off until LateUpdate finds the frame laid out and has a viewport for it.
    camera->SetEnabled(false);
    auto* map = go->AddComponent<Minimap>();
    map->_camera = camera;
    map->frame = &frameRect;

    // Neither object is a child of the camera, so its height and turn do not carry over: the
    // route's mesh is in world coordinates and the marker is placed in them.
    GameObject* route = GameObject::Create("MinimapRoute");
    GameObject* marker = GameObject::Create("MinimapTarget");
    GameObject* arrow = GameObject::Create("Arrow", &marker->GetTransform());
    // The arrow lies along the marker's +z, so turning the marker swings it round the ring towards
    // the target.
    arrow->GetTransform().SetLocalPosition({0.0f, 0.0f, kArrowAt});
    // Without a renderer the objects still exist, only without meshes, so placing and hiding them
    // works the same.
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        auto* line = route->AddComponent<render::MeshRenderer>();
        line->material = render::Material::Unlit(kRouteColor);
        line->layers = render::Layers::Minimap;
        map->_routeRenderer = line;
        auto* ring = marker->AddComponent<render::MeshRenderer>();
        ring->mesh = rs->Mesh("map_target_ring", [] { return render::shapes::Ring(5.0f, 8.0f, 0.3f, 24); });
        ring->material = render::Material::Unlit({1.0f, 0.54f, 0.12f, 1.0f});
        ring->layers = render::Layers::Minimap;
        GameObject* dot = GameObject::Create("Dot", &marker->GetTransform());
        auto* r = dot->AddComponent<render::MeshRenderer>();
        r->mesh = rs->Mesh("map_target_dot", [] { return render::shapes::Cylinder(2.5f, 0.3f, 16); });
        r->material = render::Material::Unlit({1.0f, 1.0f, 1.0f, 1.0f});
        r->layers = render::Layers::Minimap;
        auto* a = arrow->AddComponent<render::MeshRenderer>();
        a->mesh = rs->Mesh("map_target_arrow", [] { return render::shapes::Arrow(8.0f, 9.0f, 0.3f); });
        a->material = render::Material::Unlit({1.0f, 0.54f, 0.12f, 1.0f});
        a->layers = render::Layers::Minimap;
    }
    route->SetActive(false);
    arrow->SetActive(false);
    marker->SetActive(false);
    map->_marker = marker;
    map->_arrow = arrow;
    map->_route = route;
    return map;
}

void Minimap::SetDrawnCity(GameObject* city, const glm::vec4& background) {
    _drawnCity = city;
    _drawnBackground = background;
    // Applies the present choice to the new city at once, both its visibility and the camera's
    // mask and background.
    UseDrawnCity(_useDrawnCity);
}

void Minimap::UseDrawnCity(bool use) {
    _useDrawnCity = use;
    GameObject* city = _drawnCity.Get();
    if (city && city->ActiveSelf() != use) city->SetActive(use);
    if (render::CameraComponent* camera = _camera.Get()) {
        // Being asked for is not enough: if no city was set, or it has been destroyed, the camera
        // goes back to the streets instead of showing an empty layer.
        const bool drawn = use && city;
        camera->camera.cullingMask = drawn ? render::Layers::Minimap : kStreetsMask;
        camera->camera.clearColor = drawn ? _drawnBackground : kStreetsBackground;
    }
}

// With the default half size of 150 this is 150 / 75 = 2. Maps smaller than 75 stay at 1, so icons
// never shrink.
float Minimap::IconScale() const { return std::max(1.0f, halfSize / kIconHalfSize); }

float Minimap::CarIconScale() const { return IconScale() * kCarIconBoost; }

Minimap::MarkerPlacement Minimap::PlaceMarker(const glm::vec3& centre, const glm::vec3& target, float halfSize,
                                              float aspect, float yaw, float margin) {
    // Offsets in the map's own axes: right and up on the screen.
    const float a = glm::radians(yaw);
    // At a yaw of 90 up is (1, 0) and right is (0, -1): east is at the top of the map and south at
    // its right.
    const glm::vec2 up(std::sin(a), std::cos(a));      // world x, z at the top of the map
    const glm::vec2 right(std::cos(a), -std::sin(a));  // and at its right
    const glm::vec2 offset(target.x - centre.x, target.z - centre.z);
    glm::vec2 local(glm::dot(offset, right), glm::dot(offset, up));
    // Held at 1 or more, so a margin larger than the map cannot make the division below use zero
    // or a negative rim.
    const float rimUp = std::max(1.0f, halfSize - margin);
    const float rimRight = std::max(1.0f, halfSize * aspect - margin);
    // A target off the map sits on its rim, in its direction, so the player knows where to turn.
    const float over = std::max(std::fabs(local.x) / (halfSize * aspect), std::fabs(local.y) / halfSize);
    MarkerPlacement out;
    // The test uses the full map, not the inset rim, so a target inside the margin but still on
    // the map keeps its true place.
    if (over > 1.0f) {
        out.clamped = true;
        // Both axes shrink by the same factor, which keeps the direction. With a half size of 150,
        // aspect 1, margin 38 and a target 300 to the right, the rim is 112 and the marker lands
        // 112 to the right.
        local /= std::max(std::fabs(local.x) / rimRight, std::fabs(local.y) / rimUp);
    }
    const glm::vec2 world = local.x * right + local.y * up;
    out.position = {centre.x + world.x, target.y, centre.z + world.y};
    return out;
}

void Minimap::OnDestroy() {
    // The route's mesh is this map's own: given back whichever object goes first.
    if (render::RenderSystem* rs = render::RenderSystem::Current(); rs && _routeMesh) rs->Renderer().ReleaseMesh(_routeMesh);
    _routeMesh = {};
    // The line object may outlive the map, so it must not keep the id of a released mesh.
    if (render::MeshRenderer* line = _routeRenderer.Get()) line->mesh = {};
}

void Minimap::BuildRouteMesh(float from) {
    render::MeshRenderer* line = _routeRenderer.Get();
    render::RenderSystem* rs = render::RenderSystem::Current();
    if (!line || !rs) return;
    // With the default half size the line reaches 3 * 150 = 450 metres ahead, or to the route's
    // end if that is nearer.
    const float to = std::min(_samples.Length(), from + halfSize * kRouteAheadFactor);
    const float step = std::max(_samples.spacing, 0.5f);
    const float half = kRouteWidth * IconScale() * 0.5f;
    render::MeshBuilder builder;
    glm::vec3 previousLeft(0.0f), previousRight(0.0f);
    bool first = true;
    // The last point is clamped to the end, so the final piece may be short: from 0 to 25 in steps
    // of 10 gives 0, 10, 20, 25. Starting at the end gives one point, no quad and an empty mesh.
    for (float d = from;; d += step) {
        const float at = std::min(d, to);
        const glm::vec3 p = _samples.At(at) + glm::vec3(0.0f, kRouteLift, 0.0f);
        const glm::vec3 dir = _samples.Direction(at);
        // The level direction turned a quarter: heading along +z gives +x as the right side. A
        // direction with no level part falls back to the x axis rather than dividing by zero.
        glm::vec3 side(dir.z, 0.0f, -dir.x);
        const float len = glm::length(side);
        side = len > 1e-5f ? side * (half / len) : glm::vec3(half, 0.0f, 0.0f);
        const glm::vec3 left = p - side, right = p + side;
        if (!first) builder.AddQuad(previousLeft, left, right, previousRight, {0.0f, 1.0f, 0.0f});
        first = false;
        previousLeft = left;
        previousRight = right;
        if (at >= to) break;
    }
    const render::MeshData mesh = builder.Build();
    // The new mesh is on the renderer before the old one is released, so the line never points at
    // a mesh already given back.
    const render::MeshId old = _routeMesh;
    _routeMesh = mesh.indices.empty() ? render::MeshId{} : rs->Renderer().UploadMesh(mesh);
    line->mesh = _routeMesh;
    if (old) rs->Renderer().ReleaseMesh(old);
}

void Minimap::UpdateRoute(bool visible, const glm::vec3& centre) {
    GameObject* route = _route.Get();
    if (!route) return;
    // A hidden map, a switched-off route or an unset source all count as no circuit, and the
    // source is not even asked.
    WaypointCircuit* circuit = visible && drawRoute && routeSource ? routeSource() : nullptr;
    _samples.groundProbe = groundProbe;
    // When Follow reports a change, the mesh on hand belongs to the former path. The -1 makes the
    // search below start from 0 and forces a rebuild.
    if (_samples.Follow(circuit)) _builtFrom = -1.0f;
    if (_samples.Empty() || !circuit) {
        if (route->ActiveSelf()) route->SetActive(false);
        return;
    }
    _carDistance = _samples.Locate(centre, _builtFrom < 0.0f ? 0.0f : _carDistance);
    // The difference is taken either way, so a line built at 40 is redrawn at 50 and also when the
    // car has backed up to 30.
    if (_builtFrom < 0.0f || std::fabs(_carDistance - _builtFrom) >= kRebuildStep) {
        _builtFrom = _carDistance;
        BuildRouteMesh(_carDistance);
    }
    // At the very end of the route there is nothing left to draw.
    const bool drawn = !_routeRenderer || _routeMesh;
    // Without a line renderer the object still counts as drawn, so its active state follows the
    // route even when nothing can be rendered.
    if (route->ActiveSelf() != drawn) route->SetActive(drawn);
}

void Minimap::LateUpdate() {
    render::CameraComponent* camera = _camera.Get();
    if (!camera) return;
    ui::RectTransform* rect = frame.Get();
    // While the frame's panel shrinks away (or is hidden) the map is not drawn.
    const bool visible = rect && rect->GetGameObject().ActiveInHierarchy() && rect->IsLaidOut() &&
                         rect->ScreenRect().size.x > 8.0f;
    // With nothing to follow, the centre is worked back from the camera's own position, which
    // leaves the map where it is.
    glm::vec3 centre = GetTransform().Position() - glm::vec3(0.0f, height, 0.0f);
    Transform* follow = Follow();
    if (follow) centre = follow->Position();
    _yaw = follow && !GuidanceSettings::MapNorthUp() ? HeadingOf(*follow) : 0.0f;
    const float aspect = visible && rect->ScreenRect().size.y > 0.0f ? rect->ScreenRect().size.x / rect->ScreenRect().size.y
                                                                      : 1.0f;
    if (GameObject* marker = _marker.Get()) {
        // A hidden map yields no target, which also switches the marker off.
        const std::optional<glm::vec3> target = visible && targetSource ? targetSource() : std::nullopt;
        marker->SetActive(target.has_value());
        if (target) {
            const float scale = IconScale();
            // The reach is in icon units and grows with the icon: at scale 2 the marker keeps 19 *
            // 2 = 38 metres from the rim.
            const MarkerPlacement place = PlaceMarker(centre, *target, halfSize, aspect, _yaw, kMarkerReach * scale);
            // Only 15 below the camera, so no roof can cover it. Seen straight from above, the
            // height does not shift its place on the map.
            const glm::vec3 at(place.position.x, centre.y + height - kMarkerBelowEye, place.position.z);
            glm::vec3 towards = *target - at;
            towards.y = 0.0f;
            // The marker turns only when its arrow shows. The length check avoids normalising a
            // zero vector.
            const glm::quat turn = place.clamped && glm::dot(towards, towards) > 1e-6f
                                       ? engine::LookRotation(glm::normalize(towards))
                                       : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            marker->GetTransform().SetPositionAndRotation(at, turn);
            marker->GetTransform().SetLocalScale(glm::vec3(scale));
            if (GameObject* arrow = _arrow.Get(); arrow && arrow->ActiveSelf() != place.clamped) arrow->SetActive(place.clamped);
        }
    }
    UpdateRoute(visible, centre);
    // Comes after the marker and the route, so both have been hidden by the time the camera goes
    // off.
    if (!visible) {
        if (camera->IsEnabled()) camera->SetEnabled(false);
        return;
    }
    const render::Camera top = render::Camera::TopDown(centre, height, halfSize);
    // Applied on the left, as a turn about the world's vertical after the downward look, so the
    // map spins about its centre without tilting.
    const glm::quat turn = glm::angleAxis(glm::radians(_yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    GetTransform().SetPositionAndRotation(top.position, turn * top.rotation);
    const glm::ivec2 drawable = render::RenderSystem::Current() ? render::RenderSystem::Current()->DrawableSize()
                                                                 : glm::ivec2(1280, 720);
    const ui::Rect& px = rect->ScreenRect();
    // Taken from the frame every time, so the picture follows a panel that moves or changes size.
    camera->camera.viewport = render::ViewportRect::FromPixels(px.position.x, px.position.y, px.size.x, px.size.y,
                                                               drawable.x, drawable.y);
    camera->camera.orthographicSize = halfSize;
    // Reaches 200 below the centre's height, so lower ground around a car on a hill is not cut
    // off.
    camera->camera.farPlane = height + 200.0f;
    // Switched on last, when position, viewport and size are already those of this frame.
    if (!camera->IsEnabled()) camera->SetEnabled(true);
}

}  // namespace game
