#pragma once
// The road graph of the last refresh and Dijkstra's shortest paths over it. The next node is
// chosen by a linear scan of the node array (no priority queue), so every tie is broken the
// same way on every run: the earlier node in the array wins, and an equal relaxation never
// replaces an earlier predecessor.

#include <unordered_map>
#include <vector>

namespace game {

class NavPoint;

// One directed edge; `linkedNode` indexes PathFounder::Nodes().
struct GraphLink {
    int linkedNode = -1;
    float distance = 0.0f;  // straight line between the two points
};

struct GraphNode {
    std::vector<GraphLink> links;  // ascending distance
    NavPoint* refPoint = nullptr;
    float curDistance = 0.0f;      // tentative distance from the current source
    bool visited = false;
    int lastNode = -1;             // predecessor on the best route found so far, -1 for none
};

class PathFounder {
public:
    // Rebuilds the graph from scratch, one node per point in the given order. Links to points
    // outside the set are left out with a warning naming the point.
    void RefreshGraph(const std::vector<NavPoint*>& points);
    // Shortest route from source to destination, both included, in driving order. Returns
    // false (and leaves `foundPath` empty) when there is none.
    bool FoundPath(NavPoint* sourcePoint, NavPoint* destinationPoint, std::vector<NavPoint*>& foundPath);

    const std::vector<GraphNode>& Nodes() const { return nodes; }
    // The node index of a point of the last refresh, -1 when it is not in the graph.
    int NodeIndex(const NavPoint* point) const;

    // Steps of the search, exposed for diagnostics.
    void ClearGraph();
    bool FoundByDejkstra(int source, int destination, std::vector<NavPoint*>& foundPath);
    int FoundNextNode() const;  // -1 when every reachable node is visited
    void UpdateNode(int node);

private:
    std::vector<GraphNode> nodes;
    std::unordered_map<const NavPoint*, int> nodesFounder;
    // curDistance of every node still open, +infinity once visited.
    std::vector<float> _open;
    // Open nodes by (distance, index): the same node the scan of the whole array would pick (the
    // nearest, the first in point order on a tie) without the scan. Entries whose distance no
    // longer matches `_open` are stale and skipped.
    mutable std::vector<std::pair<float, int>> _heap;
};

}  // namespace game
