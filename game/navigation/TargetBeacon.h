#pragma once
// A tall column of light over the current goal (the next checkpoint, the free-ride pickup), so
// the player sees where to head from anywhere in the city. The column turns to face the eye.
// A goal farther than `nearest` is drawn that far from the eye and scaled down in proportion:
// on screen it looks the same, but it stays inside the clear part of the fog and short of the
// far plane. A fainter copy drawn just past the car (`throughDistance`) shows through the
// buildings in between, so the goal is never lost behind a block.

#include <functional>
#include <optional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace game {

class TargetBeacon : public Component {
public:
    // Makes the beacon in the active scene.
    static TargetBeacon* Create();

    void LateUpdate() override;

    // Where the goal is, asked every frame; none hides the beacon.
    std::function<std::optional<glm::vec3>()> targetSource;
    // The eye the beacon is drawn for (the main camera); none hides the beacon.
    Ref<GameObject> viewer;

    // Metres at the goal; a far goal's column is never lower or narrower than these shares of
    // its distance, so it stays in sight.
    float height = 250.0f;
    float width = 20.0f;
    float minimumHeightShare = 0.25f;
    float minimumWidthShare = 0.05f;
    float nearest = 110.0f;         // farther goals are drawn at this distance, scaled down
    float throughDistance = 12.0f;  // where the copy seen through buildings is drawn
    float throughShare = 0.6f;      // its opacity, as a share of the column's
    glm::vec4 color{1.0f, 0.76f, 0.22f, 0.8f};

    struct Placement {
        glm::vec3 position{0.0f};
        float scale = 1.0f;
    };
    // Where the column stands and how large, for an eye and a goal.
    static Placement Place(const glm::vec3& eye, const glm::vec3& target, float nearest);

    bool Showing() const;
    GameObject* Look() const { return _look.Get(); }
    GameObject* ThroughLook() const { return _through.Get(); }

private:
    void PlaceLook(GameObject& look, const Ref<render::MeshRenderer>& renderer, const glm::vec3& eye,
                   const glm::vec3& target, float distance, float alpha);

    Ref<GameObject> _look;
    Ref<GameObject> _through;
    Ref<render::MeshRenderer> _renderer;
    Ref<render::MeshRenderer> _throughRenderer;
};

}  // namespace game
