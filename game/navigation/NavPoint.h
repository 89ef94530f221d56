#pragma once
// A point of the road graph, placed on a lane. Its links are the points that can be driven to
// from here; a two-way street lists each point in the other's links.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Engine.h"

namespace game {

class NavPoint : public Component {
public:
    using ReachedFunction = std::function<void(NavPoint& point)>;

    // The object layer every navigation point moves to when it starts ("Mission").
    static constexpr int kMissionLayer = 9;

    std::vector<Ref<NavPoint>> navLinks;  // directed: reachable from this point
    ReachedFunction onPlayerReached;      // set while a route is tracked
    std::string playerTag;                // tag of the object that counts as the player
    Ref<GameObject> currentPlayer;        // the player's object while inside the trigger volume

    void SetPlayerReachedFunction(ReachedFunction playerReachedFunc, std::string tag);
    void ClearReachedFunction();

    void Start() override;
    // The player entering the volume is the arrival report of route tracking.
    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;
};

}  // namespace game
