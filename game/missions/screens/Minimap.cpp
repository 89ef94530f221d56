#include "game/missions/screens/Minimap.h"

#include <algorithm>
#include <cmath>

#include "game/city/CityLayers.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"
#include "platform/ui/RectTransform.h"

namespace game {

Minimap* Minimap::Create(ui::RectTransform& frameRect) {
    GameObject* go = GameObject::Create("MinimapCamera");
    auto* camera = go->AddComponent<render::CameraComponent>();
    camera->camera = render::Camera::TopDown(glm::vec3(0.0f), 150.0f, 55.0f);
    camera->camera.clearColor = {0.34f, 0.39f, 0.37f, 1.0f};  // open ground between the streets
    camera->depth = 10;  // after the main view
    // Street furniture and trees are left out: from above they are specks, and thousands of them.
    camera->camera.cullingMask = render::Layers::All & ~CityLayers::RenderDetail;
    camera->SetEnabled(false);
    auto* map = go->AddComponent<Minimap>();
    map->_camera = camera;
    map->frame = &frameRect;

    GameObject* marker = GameObject::Create("MinimapTarget");
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        auto* ring = marker->AddComponent<render::MeshRenderer>();
        ring->mesh = rs->Mesh("map_target_ring", [] { return render::shapes::Ring(5.0f, 8.0f, 0.3f, 24); });
        ring->material = render::Material::Unlit({1.0f, 0.54f, 0.12f, 1.0f});
        ring->layers = render::Layers::Minimap;
        GameObject* dot = GameObject::Create("Dot", &marker->GetTransform());
        auto* r = dot->AddComponent<render::MeshRenderer>();
        r->mesh = rs->Mesh("map_target_dot", [] { return render::shapes::Cylinder(2.5f, 0.3f, 16); });
        r->material = render::Material::Unlit({1.0f, 1.0f, 1.0f, 1.0f});
        r->layers = render::Layers::Minimap;
    }
    marker->SetActive(false);
    map->_marker = marker;
    return map;
}

glm::vec3 Minimap::MarkerPosition(const glm::vec3& centre, const glm::vec3& target, float halfSize, float aspect) {
    // A target off the map sits on its rim, in its direction, so the player knows where to turn.
    constexpr float kMargin = 10.0f;  // the marker's ring stays whole inside the frame
    const float rimZ = std::max(1.0f, halfSize - kMargin);
    const float rimX = std::max(1.0f, halfSize * aspect - kMargin);
    glm::vec2 offset(target.x - centre.x, target.z - centre.z);
    const float over = std::max(std::fabs(offset.x) / rimX, std::fabs(offset.y) / rimZ);
    if (over > 1.0f) offset /= over;
    return {centre.x + offset.x, target.y + 3.0f, centre.z + offset.y};
}

void Minimap::LateUpdate() {
    render::CameraComponent* camera = _camera.Get();
    if (!camera) return;
    ui::RectTransform* rect = frame.Get();
    // While the frame's panel shrinks away (or is hidden) the map is not drawn.
    const bool visible = rect && rect->GetGameObject().ActiveInHierarchy() && rect->IsLaidOut() &&
                         rect->ScreenRect().size.x > 8.0f;
    glm::vec3 centre = GetTransform().Position() - glm::vec3(0.0f, height, 0.0f);
    if (Transform* follow = Follow()) centre = follow->Position();
    if (GameObject* marker = _marker.Get()) {
        const std::optional<glm::vec3> target = visible && targetSource ? targetSource() : std::nullopt;
        marker->SetActive(target.has_value());
        if (target) {
            const ui::Rect& px = rect->ScreenRect();
            const float aspect = px.size.y > 0.0f ? px.size.x / px.size.y : 1.0f;
            marker->GetTransform().SetPosition(MarkerPosition(centre, *target, halfSize, aspect));
        }
    }
    if (!visible) {
        if (camera->IsEnabled()) camera->SetEnabled(false);
        return;
    }
    const render::Camera top = render::Camera::TopDown(centre, height, halfSize);
    GetTransform().SetPositionAndRotation(top.position, top.rotation);
    const glm::ivec2 drawable = render::RenderSystem::Current() ? render::RenderSystem::Current()->DrawableSize()
                                                                 : glm::ivec2(1280, 720);
    const ui::Rect& px = rect->ScreenRect();
    camera->camera.viewport = render::ViewportRect::FromPixels(px.position.x, px.position.y, px.size.x, px.size.y,
                                                               drawable.x, drawable.y);
    camera->camera.orthographicSize = halfSize;
    camera->camera.farPlane = height + 200.0f;
    if (!camera->IsEnabled()) camera->SetEnabled(true);
}

}  // namespace game
