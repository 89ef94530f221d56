/*
 * Builds the road graph in two passes: first an object for every point, then the links, because a
 * link may name a point that comes later in the list. The two overloads differ in how a link finds
 * its point, by position in the list or through a map of ids. Both return the points in the order
 * of the input.
 */
#include "game/navigation/NavPointsBuilder.h"

#include <string>
#include <unordered_map>

#include "game/city/LocationData.h"
#include "game/navigation/NavPoint.h"

namespace game {

namespace {

NavPoint* MakePoint(Transform& parent, const std::string& name, const glm::vec3& position) {
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetPosition(position);
    return go->AddComponent<NavPoint>();
}

}  // namespace

std::vector<NavPoint*> NavPointsBuilder::Build(Transform& parent, const std::vector<glm::vec3>& positions,
                                               const std::vector<std::vector<int>>& links) {
    std::vector<NavPoint*> points;
    points.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        points.push_back(MakePoint(parent, "NavPoint " + std::to_string(i), positions[i]));
    }
    // Stops at the shorter list, so points without an entry in links simply get no links.
    for (std::size_t i = 0; i < points.size() && i < links.size(); ++i) {
        for (const int k : links[i]) {
            // The sign is tested before the cast, which would turn a negative index into a huge
            // one. With 3 points, 0 to 2 are accepted.
            if (k < 0 || k >= static_cast<int>(points.size())) {
                Log::Warning("NavPointsBuilder: point " + std::to_string(i) + " links to point " + std::to_string(k) +
                             ", which does not exist; the link is left out");
                continue;
            }
            points[i]->navLinks.emplace_back(points[static_cast<std::size_t>(k)]);
        }
    }
    return points;
}

std::vector<NavPoint*> NavPointsBuilder::Build(Transform& parent, const std::vector<NavPointData>& data) {
    std::vector<NavPoint*> points;
    points.reserve(data.size());
    std::unordered_map<int, NavPoint*> byId;
    for (const NavPointData& d : data) {
        NavPoint* p = MakePoint(parent, "NavPoint " + std::to_string(d.id), d.position);
        points.push_back(p);
        // emplace keeps the first entry of an id: if two points share id 7, both objects are made,
        // but links to 7 lead to the first.
        byId.emplace(d.id, p);
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        for (const int id : data[i].links) {
            const auto it = byId.find(id);
            if (it == byId.end()) {
                Log::Warning("NavPointsBuilder: point " + std::to_string(data[i].id) + " links to point " +
                             std::to_string(id) + ", which does not exist; the link is left out");
                continue;
            }
            // Points were added in the order of data, so index i means the same point in both
            // lists.
            points[i]->navLinks.emplace_back(it->second);
        }
    }
    return points;
}

}  // namespace game
