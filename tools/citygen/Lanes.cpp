/*
 * Turns the streets of a network into a directed graph of lane points and answers route questions
 * on it. LaneOffset says how far a lane lies from the centre line, PlaceAlong thins a lane to few
 * points, and LaneGraph::Build joins those points into chains and then links the chains at
 * junctions. Nodes, links and heights are parallel arrays that share one index, so whatever adds a
 * node must grow the others too. The queries read that graph: Path walks back through the
 * predecessors that Distances records, and Distances gets its step costs from LinkLength. Heights
 * start at zero, so lengths are flat until a caller fills them in.
 */
#include "tools/citygen/Lanes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace citygen {

// The spec needs at least one lane, because the width is divided by the lane count. Lanes are
// counted outwards from the centre line on a two-way street, but from the left edge on a one-way
// street, so a one-way result can be negative.
double LaneOffset(const StreetSpec& spec, LaneUse use) {
    const double laneWidth = spec.width / spec.lanes;
    if (!spec.oneWay) {
        // Two-way example: 14 m with 4 lanes gives 3.5 m lanes and two per direction, so
        // navigation runs at 1.75 and the kerb lane at 5.25. With one lane per direction both uses
        // get index 0 and the same offset.
        const int perDirection = std::max(1, spec.lanes / 2);
        const int index = use == LaneUse::Navigation ? 0 : perDirection - 1;
        return (index + 0.5) * laneWidth;
    }
    if (spec.lanes == 1) return 0.0;
    const int index = use == LaneUse::Navigation ? 0 : spec.lanes - 1;
    // One-way example: 10.5 m with 3 lanes puts navigation at -5.25 + 1.75 = -3.5 and the kerb
    // lane at -5.25 + 8.75 = 3.5.
    return -spec.width * 0.5 + (index + 0.5) * laneWidth;
}

namespace {

// Picks points along a lane so that the straight links between them stay within
// `maxDeviation` of the lane and no link is longer than `maxSpacing`.
std::vector<Vec2> PlaceAlong(const Polyline& lane, double maxSpacing, double maxDeviation) {
    // Candidates are samples about 2 m apart, so picks fall on samples and the deviation is
    // measured at samples too.
    const Polyline s = Resample(lane, 2.0);
    std::vector<std::size_t> picks{0};
    std::size_t last = 0;
    while (last + 1 < s.size()) {
        // The next sample is accepted without a test, so every round moves forward and the loop
        // ends even when the limits are tighter than one step.
        std::size_t best = last + 1;
        for (std::size_t k = last + 2; k < s.size(); ++k) {
            if (glm::length(s[k] - s[last]) > maxSpacing) break;
            bool ok = true;
            // Checks every skipped sample against the chord. The search stops at the first k that
            // fails, even if a later one would fit again.
            for (std::size_t m = last + 1; m < k && ok; ++m) ok = DistancePointSegment(s[m], s[last], s[k]) <= maxDeviation;
            if (!ok) break;
            best = k;
        }
        picks.push_back(best);
        last = best;
    }
    // Drop a crowded point just before the end when the lane is straight enough there.
    if (picks.size() >= 3 && glm::length(s[picks.back()] - s[picks[picks.size() - 2]]) < 10.0) {
        // The search above gave up at its first failing sample, so a direct link from the
        // third-last pick to the end may still pass. It has to meet the same two limits before the
        // point between is dropped.
        const std::size_t from = picks[picks.size() - 3];
        const std::size_t to = picks.back();
        bool straight = glm::length(s[to] - s[from]) <= maxSpacing;
        for (std::size_t m = from + 1; m < to && straight; ++m) straight = DistancePointSegment(s[m], s[from], s[to]) <= maxDeviation;
        // Removes the second-last pick, never the end itself, because junction links attach to the
        // last node of a chain.
        if (straight) picks.erase(picks.end() - 2);
    }
    std::vector<Vec2> out;
    for (std::size_t i : picks) out.push_back(s[i]);
    return out;
}

}  // namespace

// Works in two passes. The first makes a chain for each permitted direction of every street and
// notes at which junctions it arrives and leaves; the second links chain ends, which needs all
// chains to exist already.
LaneGraph LaneGraph::Build(const Network& net, LaneUse use, double maxSpacing, double maxDeviation) {
    LaneGraph g;
    std::vector<std::vector<int>> arriving(net.junctions.size());
    std::vector<std::vector<int>> leaving(net.junctions.size());
    for (std::size_t s = 0; s < net.streets.size(); ++s) {
        const Street& st = net.streets[s];
        for (int dir = 0; dir < 2; ++dir) {
            // A one-way street is travelled from a to b, so it gets no reverse chain.
            if (dir == 1 && st.spec.oneWay) continue;
            LaneChain chain;
            chain.street = static_cast<int>(s);
            chain.from = dir == 0 ? st.a : st.b;
            chain.to = dir == 0 ? st.b : st.a;
            // Reversing the centre line lets the same offset serve both directions, since it is
            // measured to the right of travel.
            const Polyline centre = dir == 0 ? st.trimmed : Reversed(st.trimmed);
            chain.path = OffsetPolyline(centre, LaneOffset(st.spec, use));
            // The id is the index this chain will have once it is pushed at the end of the loop
            // body; nodes and junction lists store it before then.
            const int chainId = static_cast<int>(g.chains.size());
            const std::vector<Vec2> pts = PlaceAlong(chain.path, maxSpacing, maxDeviation);
            for (std::size_t k = 0; k < pts.size(); ++k) {
                LaneNode n;
                n.pos = pts[k];
                n.street = static_cast<int>(s);
                n.chain = chainId;
                n.mid = k > 0 && k + 1 < pts.size();
                chain.nodes.push_back(static_cast<int>(g.nodes.size()));
                g.nodes.push_back(n);
                // Every node needs its own link list, even an empty one, because links is indexed
                // by node number.
                g.links.emplace_back();
            }
            for (std::size_t k = 1; k < chain.nodes.size(); ++k) {
                g.links[static_cast<std::size_t>(chain.nodes[k - 1])].push_back(chain.nodes[k]);
            }
            // Registered before the push below, which moves the chain away. Ids are stored rather
            // than pointers because the vector may reallocate as it grows.
            arriving[static_cast<std::size_t>(chain.to)].push_back(chainId);
            leaving[static_cast<std::size_t>(chain.from)].push_back(chainId);
            g.chains.push_back(std::move(chain));
        }
    }
    for (std::size_t j = 0; j < net.junctions.size(); ++j) {
        const Junction& jn = net.junctions[j];
        for (int in : arriving[j]) {
            // This pass adds nodes and links but no chains, so references into g.chains stay valid
            // throughout.
            const LaneChain& ci = g.chains[static_cast<std::size_t>(in)];
            const int last = ci.nodes.back();
            bool linked = false;
            for (int out : leaving[j]) {
                const LaneChain& co = g.chains[static_cast<std::size_t>(out)];
                // Leaving on the street just used would be a U-turn, which is kept for the
                // fallback below.
                if (co.street == ci.street) continue;
                g.links[static_cast<std::size_t>(last)].push_back(co.nodes.front());
                linked = true;
            }
            if (linked) continue;
            // Nowhere else to go: turn round, through the bulb at a dead end.
            for (int out : leaving[j]) {
                const LaneChain& co = g.chains[static_cast<std::size_t>(out)];
                if (co.street != ci.street) continue;
                int prev = last;
                // With one arm the turn follows an arc of extra nodes. With several arms, for
                // instance when the others are one-way streets leading in, prev stays at the last
                // node and a single direct link makes the turn.
                if (jn.arms.size() == 1) {
                    const Vec2 a = g.nodes[static_cast<std::size_t>(last)].pos - jn.pos;
                    const Vec2 b = g.nodes[static_cast<std::size_t>(co.nodes.front())].pos - jn.pos;
                    const Vec2 mouth = net.ArmDirection(ci.street, static_cast<int>(j));
                    const double a0 = Angle(a);
                    auto positive = [](double x) {
                        while (x < 0.0) x += 2.0 * kPi;
                        while (x >= 2.0 * kPi) x -= 2.0 * kPi;
                        return x;
                    };
                    // Go the long way round, away from the street's mouth.
                    double sweep = positive(Angle(b) - a0);
                    // If the mouth lies within the counted sweep, the turn goes the other way.
                    // Example: arriving at 80 degrees, leaving at 100 and mouth at 90 gives a
                    // sweep of 20, which becomes -340.
                    if (positive(Angle(mouth) - a0) < sweep) sweep -= 2.0 * kPi;
                    const StreetSpec& sp = net.streets[static_cast<std::size_t>(ci.street)].spec;
                    // Keeps the arc half a lane plus 1 m inside the bulb, but at least 4 m from
                    // its centre. Radius 12 with 3.5 m lanes gives 9.25.
                    const double rad = std::max(4.0, jn.radius - sp.width / sp.lanes * 0.5 - 1.0);
                    const int steps = 6;
                    // Adds five points at sixths of the sweep; both ends of the arc are existing
                    // chain nodes.
                    for (int k = 1; k < steps; ++k) {
                        LaneNode n;
                        n.pos = jn.pos + FromAngle(a0 + sweep * k / steps) * rad;
                        n.street = ci.street;
                        // Bulb nodes belong to no chain, so code that looks up a node's chain must
                        // check for -1.
                        n.chain = -1;
                        const int id = static_cast<int>(g.nodes.size());
                        g.nodes.push_back(n);
                        g.links.emplace_back();
                        g.links[static_cast<std::size_t>(prev)].push_back(id);
                        prev = id;
                    }
                }
                g.links[static_cast<std::size_t>(prev)].push_back(co.nodes.front());
            }
        }
    }
    g.heights.assign(g.nodes.size(), 0.0);
    return g;
}

// Searches from node 0 along the links and again along reversed links. If node 0 reaches every
// node and every node reaches it, any node can reach any other through it. An empty graph counts
// as not connected, and stranded is appended to, not cleared.
bool LaneGraph::StronglyConnected(std::vector<int>* stranded) const {
    const std::size_t n = nodes.size();
    if (n == 0) return false;
    std::vector<std::vector<int>> back(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (int k : links[i]) back[static_cast<std::size_t>(k)].push_back(static_cast<int>(i));
    }
    auto reach = [n](const std::vector<std::vector<int>>& adj) {
        std::vector<char> seen(n, 0);
        std::vector<int> stack{0};
        seen[0] = 1;
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            for (int w : adj[static_cast<std::size_t>(v)]) {
                if (!seen[static_cast<std::size_t>(w)]) {
                    seen[static_cast<std::size_t>(w)] = 1;
                    stack.push_back(w);
                }
            }
        }
        return seen;
    };
    const auto fwd = reach(links);
    const auto bwd = reach(back);
    bool ok = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (!fwd[i] || !bwd[i]) {
            ok = false;
            if (stranded) stranded->push_back(static_cast<int>(i));
        }
    }
    return ok;
}

// Straight 3D distance between two nodes, whether or not a link joins them. A plan offset of 3 and
// 4 with a height difference of 12 gives 13.
double LaneGraph::LinkLength(int a, int b) const {
    const LaneNode& x = nodes[static_cast<std::size_t>(a)];
    const LaneNode& y = nodes[static_cast<std::size_t>(b)];
    const double dy = heights[static_cast<std::size_t>(a)] - heights[static_cast<std::size_t>(b)];
    const Vec2 d = x.pos - y.pos;
    return std::sqrt(d.x * d.x + d.y * d.y + dy * dy);
}

// Dijkstra's algorithm with a binary heap. Extra costs must not be negative, or a settled node
// could still get cheaper. Unreachable nodes keep an infinite distance and a predecessor of -1.
std::vector<double> LaneGraph::Distances(int source, std::vector<int>* prev, const std::vector<double>* extraCost) const {
    const std::size_t n = nodes.size();
    std::vector<double> dist(n, std::numeric_limits<double>::infinity());
    if (prev) prev->assign(n, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<std::size_t>(source)] = 0.0;
    open.push({0.0, source});
    while (!open.empty()) {
        const auto [d, v] = open.top();
        open.pop();
        // The heap cannot lower an entry in place, so a better distance is pushed again and the
        // outdated entry is skipped here.
        if (d > dist[static_cast<std::size_t>(v)]) continue;
        for (int w : links[static_cast<std::size_t>(v)]) {
            double nd = d + LinkLength(v, w);
            // Charged on entering w, so the source's own extra cost never counts, and the returned
            // values are then costs rather than pure lengths.
            if (extraCost) nd += (*extraCost)[static_cast<std::size_t>(w)];
            if (nd < dist[static_cast<std::size_t>(w)]) {
                dist[static_cast<std::size_t>(w)] = nd;
                if (prev) (*prev)[static_cast<std::size_t>(w)] = v;
                open.push({nd, w});
            }
        }
    }
    return dist;
}

// Returns the nodes from start to goal with both ends included, one node when they are the same,
// and an empty list when the goal cannot be reached.
std::vector<int> LaneGraph::Path(int from, int to, const std::vector<double>* extraCost) const {
    std::vector<int> prev;
    const auto dist = Distances(from, &prev, extraCost);
    std::vector<int> path;
    if (!std::isfinite(dist[static_cast<std::size_t>(to)])) return path;
    for (int v = to; v != -1; v = prev[static_cast<std::size_t>(v)]) {
        path.push_back(v);
        if (v == from) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace citygen
