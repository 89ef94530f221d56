/*
 * Builds two copies of one light-strip mesh, a main column and a fainter one, and each frame
 * moves, turns, sizes and tints them for the current eye and goal. The creation step leaves both
 * objects inactive; the per-frame update asks for the goal and the eye, and either hides both
 * copies or sends both through the same placement routine with different distances and opacities.
 * That routine activates a copy only after placing it, so a column is not shown at a stale
 * position.
 */
#include "game/navigation/TargetBeacon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/navigation/GuidanceSettings.h"

namespace game {
namespace {

constexpr float kNearFadeStart = 12.0f;  // horizontal metres: close by the column thins out
constexpr float kNearFadeLength = 45.0f;
constexpr float kNearAlpha = 0.2f;

// A soft vertical strip one unit wide and one high, standing on the origin in the XY plane and
// seen from both sides: opaque down its middle and near its foot, clear at its edges and top.
render::MeshData BeamMesh() {
    // The opacity of a vertex is its column share times its row share. The middle of the second
    // row gets 1.0 * 1.0 = 1, while the same row at x = 0.18 gets 0.5. Each side has its own 25
    // vertices because the two normals differ.
    constexpr std::array<float, 5> xs{-0.5f, -0.18f, 0.0f, 0.18f, 0.5f};
    constexpr std::array<float, 5> across{0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    constexpr std::array<float, 5> ys{0.0f, 0.03f, 0.2f, 0.55f, 1.0f};
    constexpr std::array<float, 5> up{0.6f, 1.0f, 0.8f, 0.45f, 0.0f};
    render::MeshData mesh;
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        const glm::vec3 normal(0.0f, 0.0f, side == 0 ? -1.0f : 1.0f);
        for (std::size_t r = 0; r < ys.size(); ++r) {
            for (std::size_t c = 0; c < xs.size(); ++c) {
                mesh.positions.emplace_back(xs[c], ys[r], 0.0f);
                mesh.normals.push_back(normal);
                mesh.colors.emplace_back(1.0f, 1.0f, 1.0f, across[c] * up[r]);
            }
        }
        // `base` shifts the indices past the first side's vertices: on the second side row 1,
        // column 2 is 25 + 5 + 2 = 32.
        const auto at = [&](std::size_t r, std::size_t c) { return base + static_cast<uint32_t>(r * xs.size() + c); };
        for (std::size_t r = 0; r + 1 < ys.size(); ++r) {
            for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
                const uint32_t a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
                // Front faces wind one way for the -Z side and the other for the +Z side.
                if (side == 0) {
                    mesh.indices.insert(mesh.indices.end(), {a, d, e, a, e, b});
                } else {
                    mesh.indices.insert(mesh.indices.end(), {a, b, e, a, e, d});
                }
            }
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

}  // namespace

TargetBeacon* TargetBeacon::Create() {
    GameObject* go = GameObject::Create("TargetBeacon");
    auto* beacon = go->AddComponent<TargetBeacon>();
    render::RenderSystem* rs = render::RenderSystem::Current();
    auto make = [&](const std::string& name, Ref<GameObject>& look, Ref<render::MeshRenderer>& renderer) {
        GameObject* object = GameObject::Create(name, &go->GetTransform());
        look = object;
        // Without a render system the objects are still made, so placement and `Showing` keep
        // working and only the renderer references stay empty.
        if (rs) {
            auto* r = object->AddComponent<render::MeshRenderer>();
            r->mesh = rs->Mesh("target_beacon", BeamMesh);
            r->material = render::Material::Unlit(beacon->color, render::BlendMode::Alpha);
            r->layers = GuidanceRenderLayer;
            renderer = r;
        }
        object->SetActive(false);
    };
    make("Beam", beacon->_look, beacon->_renderer);
    make("BeamThrough", beacon->_through, beacon->_throughRenderer);
    return beacon;
}

TargetBeacon::Placement TargetBeacon::Place(const glm::vec3& eye, const glm::vec3& target, float nearest) {
    const float distance = glm::distance(eye, target);
    // The second test matters when `nearest` is zero or negative: an eye exactly on the goal would
    // otherwise divide by zero below.
    if (distance <= nearest || distance <= 0.0f) return {target, 1.0f};
    // For a goal 440 m away and `nearest` 110 the scale is 0.25: the copy stands a quarter of the
    // way along the line and is a quarter of the size.
    const float scale = nearest / distance;
    // Seen from the eye, a copy this much nearer and this much smaller covers the same pixels.
    return {eye + (target - eye) * scale, scale};
}

bool TargetBeacon::Showing() const {
    const GameObject* look = _look.Get();
    return look && look->ActiveSelf();
}

void TargetBeacon::PlaceLook(GameObject& look, const Ref<render::MeshRenderer>& renderer, const glm::vec3& eye,
                             const glm::vec3& target, float distance, float alpha) {
    const Placement place = Place(eye, target, distance);
    glm::vec3 facing = eye - place.position;
    // Dropping the height difference keeps the column upright when the eye is above or below it.
    // With the eye straight above, no direction is left to normalize, so the rotation falls back
    // to identity.
    facing.y = 0.0f;
    const glm::quat rotation = glm::dot(facing, facing) > 1e-6f ? engine::LookRotation(glm::normalize(facing))
                                                                 : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Transform& t = look.GetTransform();
    t.SetPositionAndRotation(place.position, rotation);
    // Size follows the true distance, not the drawn one, so both copies cover the same part of the
    // screen. At 2000 m the column is 100 m wide and 500 m high, then shrinks by 110 / 2000 to 5.5
    // by 27.5.
    const float far = glm::distance(eye, target);
    const float wide = std::max(width, far * minimumWidthShare);
    t.SetLocalScale(glm::vec3(wide, std::max(height, far * minimumHeightShare), wide) * place.scale);
    if (render::MeshRenderer* r = renderer.Get()) r->material.SetColor(glm::vec4(glm::vec3(color), alpha));
    if (!look.ActiveSelf()) look.SetActive(true);
}

void TargetBeacon::LateUpdate() {
    GameObject* look = _look.Get();
    GameObject* through = _through.Get();
    if (!look || !through) return;
    const std::optional<glm::vec3> target = targetSource ? targetSource() : std::nullopt;
    const GameObject* eyeObject = viewer.Get();
    if (!target || !eyeObject) {
        if (look->ActiveSelf()) look->SetActive(false);
        if (through->ActiveSelf()) through->SetActive(false);
        return;
    }
    const glm::vec3 eye = eyeObject->GetTransform().Position();
    // Close by, the column thins out and the checkpoint's own marker takes over.
    const glm::vec2 flat(target->x - eye.x, target->z - eye.z);
    // 0 up to 12 m, 1 from 57 m on. With the default colour the main column's alpha runs from 0.16
    // to 0.8; halfway, at 34.5 m, it is 0.8 * (0.2 + 0.8 * 0.5) = 0.48.
    const float near = std::clamp((glm::length(flat) - kNearFadeStart) / kNearFadeLength, 0.0f, 1.0f);
    const float alpha = color.a * (kNearAlpha + (1.0f - kNearAlpha) * near);
    PlaceLook(*look, _renderer, eye, *target, nearest, alpha);
    // The extra `near` factor takes this copy to zero at 12 m, where the main column still keeps a
    // fifth of its opacity.
    PlaceLook(*through, _throughRenderer, eye, *target, throughDistance, alpha * throughShare * near);
}

}  // namespace game
