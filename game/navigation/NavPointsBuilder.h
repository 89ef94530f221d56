#pragma once
// Turns a city's list of navigation points into NavPoint objects under a parent, for the
// scene builder of a location.

#include <vector>

#include <glm/glm.hpp>

#include "game/core/Engine.h"

namespace game {

class NavPoint;
struct NavPointData;

class NavPointsBuilder {
public:
    // One object per position, named "NavPoint <index>", under `parent`; links[i] lists the
    // indices of the points reachable from point i. Out-of-range links are reported and left out.
    static std::vector<NavPoint*> Build(Transform& parent, const std::vector<glm::vec3>& positions,
                                        const std::vector<std::vector<int>>& links);
    // The same from a location file's points, whose links are point ids; objects are named
    // "NavPoint <id>".
    static std::vector<NavPoint*> Build(Transform& parent, const std::vector<NavPointData>& points);
};

}  // namespace game
