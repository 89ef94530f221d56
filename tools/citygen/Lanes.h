#pragma once
// Directed lane graphs over a network. The navigation graph runs on the inner lane of each
// direction (next to the centre line), the traffic graph on the kerb lane; on a street with
// one lane per direction both use the same lane. Each direction of a street is one chain of
// points from the junction it leaves to the junction it enters; at a junction every chain that
// arrives links to every chain that leaves on another street, and a dead end turns round its
// bulb.

#include "tools/citygen/Network.h"

#include <vector>

namespace citygen {

enum class LaneUse { Navigation, Kerb };

// Distance of a lane centre to the right of the street centre line, along the travel direction.
double LaneOffset(const StreetSpec& spec, LaneUse use);

struct LaneNode {
    Vec2 pos{0.0};
    int street = -1;
    int chain = -1;
    bool mid = false;   // on the open street, away from both junctions
};

struct LaneChain {
    int street = -1;
    int from = -1;      // junction left
    int to = -1;        // junction entered
    std::vector<int> nodes;
    Polyline path;      // the lane centre line
};

class LaneGraph {
public:
    static LaneGraph Build(const Network& net, LaneUse use, double maxSpacing, double maxDeviation);

    // True when every node reaches every other; otherwise `stranded` names nodes that node 0
    // cannot reach or that cannot reach node 0.
    bool StronglyConnected(std::vector<int>* stranded) const;
    // Lengths of shortest routes from `source` to all nodes (straight-line links); `prev` gets
    // the predecessors. `extraCost` adds a cost per entered node when given.
    std::vector<double> Distances(int source, std::vector<int>* prev, const std::vector<double>* extraCost = nullptr) const;
    std::vector<int> Path(int from, int to, const std::vector<double>* extraCost = nullptr) const;
    double LinkLength(int a, int b) const;

    std::vector<LaneNode> nodes;
    std::vector<std::vector<int>> links;
    std::vector<LaneChain> chains;
    // Per node the height used for link lengths; set by the city once the ground is known.
    std::vector<double> heights;
};

}  // namespace citygen
