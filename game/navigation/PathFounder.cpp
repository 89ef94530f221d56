/*
 * Turns navigation points into a directed graph weighted by straight-line distance and finds
 * shortest routes with Dijkstra's algorithm on a binary heap. RefreshGraph has to run first, and
 * again after points or links change, because a query reads only the stored nodes. FoundPath
 * resets the search state and seeds the source, then FoundByDejkstra alternates FoundNextNode and
 * UpdateNode until nothing is open and reads the route back through lastNode. Those two steps
 * share _open and _heap, where outdated entries stay until they surface at the top.
 */
#include "game/navigation/PathFounder.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <string>

#include "game/core/Engine.h"
#include "game/navigation/NavPoint.h"

namespace game {

namespace {

// Marks a node not reached yet; being finite, it stays distinct from the infinity that _open holds
// for visited nodes.
constexpr float kUnreached = std::numeric_limits<float>::max();

// A float as the log prints it: the shortest text that reads back as the same value.
std::string FloatText(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace

void PathFounder::RefreshGraph(const std::vector<NavPoint*>& points) {
    nodes.assign(points.size(), GraphNode{});
    nodesFounder.clear();
    _open.assign(points.size(), 0.0f);  // mirrors the fresh nodes: distance 0, not visited
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A null point still takes up a node, so indexes match the given order, but it gets no
        // links and no lookup entry, so no route reaches it.
        nodes[i].refPoint = points[i];
        // A point listed twice keeps its first node, as a search through the list would find.
        if (points[i]) nodesFounder.emplace(points[i], static_cast<int>(i));
    }
    for (GraphNode& node : nodes) {
        NavPoint* point = node.refPoint;
        if (!point) continue;
        const glm::vec3 from = point->GetTransform().Position();
        for (const Ref<NavPoint>& link : point->navLinks) {
            const int k = NodeIndex(link.Get());
            if (k < 0) {
                Log::Warning("Linked node not found in navigation points! Check links for node " +
                             point->GetGameObject().Name());
                continue;
            }
            node.links.push_back({k, glm::distance(from, nodes[k].refPoint->GetTransform().Position())});
        }
        std::stable_sort(node.links.begin(), node.links.end(),
                         [](const GraphLink& a, const GraphLink& b) { return a.distance < b.distance; });
    }
}

int PathFounder::NodeIndex(const NavPoint* point) const {
    if (!point) return -1;
    const auto it = nodesFounder.find(point);
    return it == nodesFounder.end() ? -1 : it->second;
}

bool PathFounder::FoundPath(NavPoint* sourcePoint, NavPoint* destinationPoint, std::vector<NavPoint*>& foundPath) {
    foundPath.clear();
    const int source = NodeIndex(sourcePoint);
    const int destination = NodeIndex(destinationPoint);
    if (source < 0 || destination < 0) {
        Log::Warning("Navigation graph not refreshed. Do it for found paths");
        return false;
    }
    ClearGraph();
    nodes[source].curDistance = 0.0f;
    _open[source] = 0.0f;
    // ClearGraph has just emptied the heap, and a single entry is already a valid heap.
    _heap.emplace_back(0.0f, source);
    return FoundByDejkstra(source, destination, foundPath);
}

void PathFounder::ClearGraph() {
    for (GraphNode& node : nodes) {
        node.curDistance = kUnreached;
        node.visited = false;
        node.lastNode = -1;
    }
    _open.assign(nodes.size(), kUnreached);
    _heap.clear();
}

bool PathFounder::FoundByDejkstra(int source, int destination, std::vector<NavPoint*>& foundPath) {
    for (int n = FoundNextNode(); n >= 0; n = FoundNextNode()) UpdateNode(n);

    foundPath.clear();
    int node = destination;
    // When source and destination are the same, the loop is skipped and the route is that one
    // point. An unreached destination still has lastNode -1, so the walk ends below zero and the
    // partial route is dropped.
    while (node >= 0 && node != source) {
        foundPath.push_back(nodes[node].refPoint);
        node = nodes[node].lastNode;
    }
    if (node < 0) {
        foundPath.clear();
        Log::Info("Path not found! Check links for nodes.");
        return false;
    }
    foundPath.push_back(nodes[source].refPoint);
    std::reverse(foundPath.begin(), foundPath.end());
    Log::Info("Path is found! Distance: " + FloatText(nodes[destination].curDistance));
    return true;
}

int PathFounder::FoundNextNode() const {
    const auto later = std::greater<std::pair<float, int>>();
    while (!_heap.empty()) {
        const auto [distance, index] = _heap.front();
        // With links 0 to 1 of 5, 0 to 2 of 2 and 2 to 1 of 2, node 1 is pushed at 5 and again at
        // 4; once it is visited at 4, the entry at 5 no longer matches and is popped.
        if (_open[static_cast<std::size_t>(index)] == distance) return index;
        std::pop_heap(_heap.begin(), _heap.end(), later);
        _heap.pop_back();
    }
    return -1;
}

void PathFounder::UpdateNode(int index) {
    GraphNode& node = nodes[index];
    for (const GraphLink& link : node.links) {
        GraphNode& linked = nodes[link.linkedNode];
        const float through = node.curDistance + link.distance;
        if (!linked.visited && linked.curDistance > through) {
            linked.curDistance = through;
            linked.lastNode = index;
            _open[link.linkedNode] = through;
            _heap.emplace_back(through, link.linkedNode);
            std::push_heap(_heap.begin(), _heap.end(), std::greater<std::pair<float, int>>());
        }
    }
    node.visited = true;
    // FoundNextNode returns the top entry without popping it; this makes that entry stale,
    // otherwise the same node would be returned again and the search would not end.
    _open[index] = std::numeric_limits<float>::infinity();
}

}  // namespace game
