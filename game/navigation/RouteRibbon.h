#pragma once
// The route drawn on the road ahead of the player's car: a translucent band with chevrons every
// few metres along the route the car's progress tracker holds, from a little ahead of the car to
// some 150 m on, fading out with the distance. The pieces stay put on the road while the car
// drives over them; each one that falls behind is moved to the far end. A new route (the next
// checkpoint) is followed the frame it arrives. The player can turn the ribbon off in the
// settings. The ribbon also tells how far the route's end still is.

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "game/core/Engine.h"
#include "game/navigation/RouteSamples.h"
#include "platform/render/RenderSystem.h"

namespace game {

class ProgressTracker;

class RouteRibbon : public Component {
public:
    // Makes the ribbon and its pieces in the active scene.
    static RouteRibbon* Create();

    void LateUpdate() override;

    // The tracker whose route is drawn, asked every frame (the car comes later); none: nothing.
    std::function<ProgressTracker*()> trackerSource;
    // Whether the current task wants the ribbon at all (a time attack); unset: always.
    std::function<bool()> shownWhen;
    RouteSamples::GroundProbe groundProbe;

    float startAhead = 4.0f;   // metres ahead of the car where the first chevron may be
    float reach = 150.0f;      // metres ahead of the car where the ribbon has faded out
    float spacing = 5.0f;      // metres between chevrons; Create makes the pieces this long
    float lift = 0.06f;        // above the road
    float endGap = 5.0f;       // no chevrons this close to the route's end (the checkpoint's ring)
    glm::vec4 color{0.25f, 0.85f, 1.0f, 0.9f};

    // What the last frame drew, for the HUD and for tests.
    bool Showing() const { return _showing; }
    float CarDistance() const { return _carDistance; }        // the car's distance along the route
    float RemainingDistance() const;                          // from the car to the route's end
    // Positions of the chevrons drawn, nearest first.
    std::vector<glm::vec3> VisibleChevrons() const;
    const RouteSamples& Samples() const { return _samples; }

private:
    struct Chevron {
        Ref<GameObject> object;
        Ref<render::MeshRenderer> look;  // none without a renderer
        int slot = -1;  // which multiple of `spacing` along the route it marks; -1 none
    };
    void Hide();
    float Fade(float ahead) const;

    Ref<GameObject> _chevronsRoot;
    std::vector<Chevron> _chevrons;
    RouteSamples _samples;
    glm::vec3 _carPosition{0.0f};
    float _carDistance = 0.0f;
    bool _showing = false;
    bool _located = false;
};

}  // namespace game
