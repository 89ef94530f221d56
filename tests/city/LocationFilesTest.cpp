// The committed cities: they load cleanly, hold what the game needs, can be driven everywhere,
// keep every point on a road, drive on the right, and time their missions by the rule.

#include "game/city/LocationData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <queue>
#include <regex>
#include <sstream>

namespace {

using game::LocationData;

std::string LocationPath(int location) {
    return std::string(ZARVIC_SOURCE_DATA_DIR) + "/locations/Location" + std::to_string(location) + ".json";
}

// Each file is read once for the whole suite.
const LocationData& Location(int location) {
    // References handed out stay valid while other cities are added, because std::map does not
    // move its elements.
    static std::map<int, LocationData> cache;
    auto it = cache.find(location);
    if (it == cache.end()) {
        std::vector<std::string> problems;
        auto data = game::LoadLocationFile(LocationPath(location), &problems);
        EXPECT_TRUE(data.has_value());
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        // A failed load is cached as an empty city. The load is then reported once, in the first
        // test that asks, and later tests run against empty data instead of reading the file
        // again.
        it = cache.emplace(location, data ? std::move(*data) : LocationData{}).first;
    }
    return it->second;
}

// Drops the height. In each vec2 made here, y holds the world z.
glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// Right of a travel direction on the ground: forward x up, which is (-z, x) for Y up.
glm::vec2 RightOf(glm::vec2 d) { return {-d.y, d.x}; }

// Projects p onto the line through a and b and clamps the result to the segment. For p (3, 4), a
// (0, 0), b (10, 0), t is 0.3, the closest point (3, 0) and the distance 4. A segment of no length
// uses t = 0, which gives the distance to a and avoids dividing by zero.
double SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2* closest = nullptr) {
    const glm::vec2 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 q = a + ab * t;
    if (closest) *closest = q;
    return glm::length(p - q);
}

// Counts how many edges a ray from p towards +x crosses; an odd count means inside. An empty
// polygon returns false, since the wrapped start value of j is never used.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec3>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = Flat(poly[i]);
        const glm::vec2 b = Flat(poly[j]);
        // The first test keeps only edges that span p.y, which also rules out level edges, so the
        // division by b.y - a.y cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The result of a nearest-road search. road stays null and distance infinite when the city has no
// road segments, so callers test road before using the rest. tangent is a unit vector in the order
// of the road's points, which is what one-way checks measure against.
struct RoadHit {
    const game::RoadData* road = nullptr;
    double distance = std::numeric_limits<double>::infinity();
    glm::vec2 closest{0.0f};
    glm::vec2 tangent{0.0f};
};

RoadHit NearestRoad(const LocationData& city, glm::vec2 p) {
    RoadHit best;
    for (const game::RoadData& r : city.roads) {
        for (std::size_t i = 1; i < r.points.size(); ++i) {
            glm::vec2 q;
            const double d = SegmentDistance(p, Flat(r.points[i - 1]), Flat(r.points[i]), &q);
            // The strict comparison keeps the first segment found when two are equally near, for
            // example at the shared point of two segments.
            if (d < best.distance) {
                best = {&r, d, q, glm::normalize(Flat(r.points[i]) - Flat(r.points[i - 1]))};
            }
        }
    }
    return best;
}

bool InIntersection(const LocationData& city, glm::vec2 p) {
    for (const game::IntersectionData& x : city.intersections) {
        // The circle is a cheap filter before the polygon test, but it also limits the result: a
        // point more than radius + 1 m from the centre is outside whatever the outline says.
        if (glm::length(p - Flat(x.position)) <= x.radius + 1.0f && InPolygon(p, x.outline)) return true;
    }
    return false;
}

// On a road surface: within half a road's width of its centre line, or on a junction.
bool OnRoad(const LocationData& city, glm::vec2 p) {
    const RoadHit hit = NearestRoad(city, p);
    // The 5 cm of tolerance absorbs rounding: on a road 10 m wide a point counts up to 5.05 m from
    // the centre line. The junctions are searched only when the road test fails.
    return (hit.road && hit.distance <= hit.road->width * 0.5f + 0.05f) || InIntersection(city, p);
}

// Dijkstra's shortest paths over the navigation links. The source is given by point id, but the
// result is indexed by position in navPoints, so callers must translate ids through navIndexById.
// Points that cannot be reached keep an infinite distance. An id missing from the index makes at()
// throw.
std::vector<double> Distances(const LocationData& city, int sourceId) {
    const std::size_t n = city.navPoints.size();
    std::vector<double> dist(n, std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    // std::greater turns the queue into a min-heap, so the nearest open point comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const int source = city.navIndexById.at(sourceId);
    dist[static_cast<std::size_t>(source)] = 0.0;
    open.push({0.0, source});
    while (!open.empty()) {
        const auto [d, v] = open.top();
        open.pop();
        // Entries are not updated in the queue when a shorter way is found; a second one is
        // pushed, and the outdated one is dropped here.
        if (d > dist[static_cast<std::size_t>(v)]) continue;
        const game::NavPointData& p = city.navPoints[static_cast<std::size_t>(v)];
        for (int id : p.links) {
            const int w = city.navIndexById.at(id);
            // Lengths are taken in double so that float rounding does not build up over a long
            // route.
            const glm::dvec3 delta = glm::dvec3(city.navPoints[static_cast<std::size_t>(w)].position) - glm::dvec3(p.position);
            const double nd = d + glm::length(delta);
            if (nd < dist[static_cast<std::size_t>(w)]) {
                dist[static_cast<std::size_t>(w)] = nd;
                open.push({nd, w});
            }
        }
    }
    return dist;
}

// Runs each test once per city number. City() goes through the shared cache, so tests must treat
// the data as read-only.
class LocationFile : public testing::TestWithParam<int> {
protected:
    const LocationData& City() const { return Location(GetParam()); }
};

TEST_P(LocationFile, HoldsWhatTheGameNeeds) {
    const LocationData& c = City();
    EXPECT_EQ(c.location, GetParam());
    EXPECT_FALSE(c.name.empty());
    EXPECT_GE(c.navPoints.size(), 150u);
    EXPECT_GE(c.buildings.size(), 300u);
    EXPECT_GE(c.startPoints.size(), 1u);
    EXPECT_GE(c.coinPoints.size(), 20u);
    EXPECT_GE(c.parkingPoints.size(), 6u);
    EXPECT_GE(c.nitroPoints.size(), 6u);
    EXPECT_GE(c.fuelZones.size(), 2u);
    EXPECT_FALSE(c.freeRide.titleKey.empty());
    EXPECT_GE(c.missions.size(), 5u);
    int closedRoutes = 0;
    // The conditional applies to the whole && expression: a route adds one only if it is closed
    // and has at least eight points.
    for (const auto& r : c.trafficRoutes) closedRoutes += r.closed && r.points.size() >= 8 ? 1 : 0;
    EXPECT_GE(closedRoutes, 3);
    for (const auto& z : c.fuelZones) EXPECT_GT(z.size.x * z.size.z, 0.0f);
    // Two to four minutes across at 100 km/h, corner to corner.
    const float seconds = glm::length(c.ground.max - c.ground.min) / (100.0f / 3.6f);
    // 100 km/h is about 27.8 m/s, so the two limits hold the ground's diagonal between roughly
    // 3,333 m and 6,667 m.
    EXPECT_GE(seconds, 120.0f);
    EXPECT_LE(seconds, 240.0f);
    for (const auto& r : c.roads) {
        EXPECT_GE(r.width, 8.0f);
        EXPECT_LE(r.width, 14.0f);
    }
    EXPECT_LT(std::filesystem::file_size(LocationPath(GetParam())), 4u * 1024u * 1024u);
}

// Two searches from point 0 are enough. If it reaches every point along the links, and every point
// along the reversed links, then any point can reach any other by way of point 0.
TEST_P(LocationFile, NavigationGraphIsStronglyConnected) {
    const LocationData& c = City();
    ASSERT_FALSE(c.navPoints.empty());
    const std::size_t n = c.navPoints.size();
    std::vector<std::vector<int>> forward(n);
    std::vector<std::vector<int>> backward(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (int id : c.navPoints[i].links) {
            // Links hold point ids, while both adjacency lists use indices, so each id is
            // translated once here.
            const int k = c.navIndexById.at(id);
            forward[i].push_back(k);
            backward[static_cast<std::size_t>(k)].push_back(static_cast<int>(i));
        }
    }
    for (const auto* adj : {&forward, &backward}) {
        std::vector<char> seen(n, 0);
        std::vector<int> stack{0};
        seen[0] = 1;
        std::size_t count = 1;
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            for (int w : (*adj)[static_cast<std::size_t>(v)]) {
                if (!seen[static_cast<std::size_t>(w)]) {
                    // Points are marked when pushed, not when popped, so none is stacked or
                    // counted twice and count can be compared with n.
                    seen[static_cast<std::size_t>(w)] = 1;
                    ++count;
                    stack.push_back(w);
                }
            }
        }
        EXPECT_EQ(count, n) << (adj == &forward ? "not every point is reachable from the first"
                                                : "the first point is not reachable from every point");
    }
}

// Walks each mission leg by leg, measuring from the previous checkpoint rather than from the
// start. Rewards and experience must rise strictly from mission to mission in file order, and
// because the comparison starts at zero the first mission must give some of both.
TEST_P(LocationFile, CheckpointsAreReachableAndTimedByTheRule) {
    const LocationData& c = City();
    int previousReward = 0;
    int previousXp = 0;
    for (const auto& m : c.missions) {
        SCOPED_TRACE("mission " + std::to_string(m.id));
        EXPECT_GE(m.checkpoints.size(), 2u);
        EXPECT_LE(m.checkpoints.size(), 6u);
        EXPECT_GT(m.reward, previousReward);
        EXPECT_GT(m.xp, previousXp);
        previousReward = m.reward;
        previousXp = m.xp;
        ASSERT_NE(c.FindNavPoint(m.start.node), nullptr);
        int from = m.start.node;
        for (const auto& cp : m.checkpoints) {
            const game::NavPointData* node = c.FindNavPoint(cp.node);
            ASSERT_NE(node, nullptr);
            // A checkpoint stores its own copy of the position, which has to agree with the
            // navigation point it names.
            EXPECT_LT(glm::length(node->position - cp.position), 0.01f);
            const double route = Distances(c, from)[static_cast<std::size_t>(c.navIndexById.at(cp.node))];
            // Without this stop an infinite route would go on into the length comparison below.
            ASSERT_TRUE(std::isfinite(route)) << "checkpoint at point " << cp.node << " cannot be reached";
            EXPECT_NEAR(route, cp.routeLength, 0.1);
            // The limit is computed from the stored length, not the one measured here, so the 0.1
            // m allowed above cannot upset this exact comparison.
            EXPECT_EQ(cp.timeLimit, game::CheckpointTimeLimit(cp.routeLength, m.targetSpeed, c.startAllowance));
            from = cp.node;
        }
    }
}

TEST_P(LocationFile, EveryPointLiesOnARoadAtGroundHeight) {
    const LocationData& c = City();
    // Both checks are expectations, so one misplaced point does not hide the others. The height
    // must match the ground within 5 cm at the same x and z.
    auto check = [&](const glm::vec3& p, const std::string& what) {
        EXPECT_TRUE(OnRoad(c, Flat(p))) << what << " at " << p.x << ", " << p.z << " is off the road";
        EXPECT_NEAR(p.y, c.ground.HeightAt(p.x, p.z), 0.05f) << what << " at " << p.x << ", " << p.z;
    };
    for (const auto& p : c.navPoints) check(p.position, "navigation point " + std::to_string(p.id));
    for (const auto& p : c.startPoints) check(p.position, "start point");
    for (const auto& p : c.coinPoints) check(p.position, "coin point");
    for (const auto& p : c.parkingPoints) check(p.position, "parking point");
    for (const auto& p : c.nitroPoints) check(p.position, "nitro point");
    for (const auto& z : c.fuelZones) check(z.position, "fuel zone");
    for (const auto& r : c.trafficRoutes) {
        for (const auto& p : r.points) check(p, "traffic route " + std::to_string(r.id));
    }
}

// Footprint corners of a building, turned by its heading as the renderer will turn it.
std::array<glm::vec2, 4> Corners(const game::BuildingData& b) {
    // Heading is in degrees about the vertical axis. At 0 the building's own z axis is world z; at
    // 90 it is (1, 0), world x, and its x axis is (0, -1). size.y is the extent along the
    // building's z axis, not its height.
    const float h = glm::radians(b.rotation);
    const glm::vec2 z{std::sin(h), std::cos(h)};
    const glm::vec2 x{std::cos(h), -std::sin(h)};
    const glm::vec2 c = Flat(b.position);
    const glm::vec2 hx = x * (b.size.x * 0.5f);
    const glm::vec2 hz = z * (b.size.y * 0.5f);
    // The corners run round the outline, so neighbours in the array share an edge. The edge
    // sampling and the overlap test both depend on this order.
    return {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
}

// Separating axis test: two convex shapes are apart if their projections on some edge normal do
// not overlap. Two edges per shape suffice, because opposite sides of a rectangle are parallel.
bool SeparatedOnAxes(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    for (const auto* poly : {&a, &b}) {
        for (int i = 0; i < 2; ++i) {
            const glm::vec2 e = (*poly)[static_cast<std::size_t>(i + 1)] - (*poly)[static_cast<std::size_t>(i)];
            const glm::vec2 axis{-e.y, e.x};
            float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
            for (const glm::vec2& p : a) a0 = std::min(a0, glm::dot(p, axis)), a1 = std::max(a1, glm::dot(p, axis));
            for (const glm::vec2& p : b) b0 = std::min(b0, glm::dot(p, axis)), b1 = std::max(b1, glm::dot(p, axis));
            // A hair of tolerance: stacked containers may touch.
            const float slack = 0.02f * glm::length(axis);
            // The axis is as long as the edge it came from, so projections are scaled by that
            // length and the slack must be too. For a 10 m edge it is 0.2, which still means 2 cm
            // on the ground.
            if (a1 <= b0 + slack || b1 <= a0 + slack) return true;
        }
    }
    return false;
}

TEST_P(LocationFile, BuildingsAndFurnitureStandOffTheRoadsAndApart) {
    const LocationData& c = City();
    std::vector<std::array<glm::vec2, 4>> boxes;
    for (const auto& b : c.buildings) boxes.push_back(Corners(b));
    int onRoad = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // A footprint on a road has a corner, its centre or an edge point within the road.
        const auto& q = boxes[i];
        // Samples each edge at its start and at the quarter points, so a 20 m wall is tested every
        // 5 m. The end is left out because it is the next edge's start. Sampling stops after five
        // failures to keep the output short.
        for (int k = 0; k < 4 && onRoad < 5; ++k) {
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
                const glm::vec2 p = q[static_cast<std::size_t>(k)] + (q[static_cast<std::size_t>((k + 1) % 4)] - q[static_cast<std::size_t>(k)]) * t;
                if (OnRoad(c, p)) {
                    ++onRoad;
                    ADD_FAILURE() << "building " << i << " stands on a road at " << p.x << ", " << p.y;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(onRoad, 0);
    int overlaps = 0;
    for (std::size_t i = 0; i < boxes.size() && overlaps < 5; ++i) {
        for (std::size_t k = i + 1; k < boxes.size(); ++k) {
            // Skips pairs whose bounding circles do not meet; each radius is half the footprint's
            // diagonal. Two 10 m squares need the full test only when their centres are within
            // about 14.1 m.
            if (glm::length(Flat(c.buildings[i].position) - Flat(c.buildings[k].position)) >
                (glm::length(c.buildings[i].size) + glm::length(c.buildings[k].size)) * 0.5f) {
                continue;
            }
            if (!SeparatedOnAxes(boxes[i], boxes[k])) {
                ++overlaps;
                ADD_FAILURE() << "buildings " << i << " and " << k << " overlap";
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    int misplaced = 0;
    for (const auto& f : c.furniture) {
        // The count rises for each misplaced item, but only the first five are printed. The order
        // of the && matters: items off the road must not be counted.
        if (OnRoad(c, Flat(f.position)) && ++misplaced <= 5) ADD_FAILURE() << "furniture on a road at " << f.position.x << ", " << f.position.z;
    }
    EXPECT_EQ(misplaced, 0);
}

// Judges each link by its midpoint: the nearest road there gives a direction and a centre line to
// compare with. Links inside one road are counted with and against the order of its points, and
// those clear of junctions are also tested for side.
TEST_P(LocationFile, TwoWayRoadsLinkBothWaysAndTrafficKeepsRight) {
    const LocationData& c = City();
    // Per road: links along it in each direction, and links on the wrong side of two-way roads.
    std::map<int, std::pair<int, int>> along;
    int wrongSide = 0;
    int sideChecks = 0;
    for (const auto& p : c.navPoints) {
        for (int id : p.links) {
            const auto& q = *c.FindNavPoint(id);
            if (q.road != p.road || p.road < 0) continue;
            const glm::vec2 d = Flat(q.position) - Flat(p.position);
            // A link under a metre gives no dependable direction, and one of no length could not
            // be normalized.
            if (glm::length(d) < 1.0f) continue;
            const RoadHit hit = NearestRoad(c, (Flat(p.position) + Flat(q.position)) * 0.5f);
            // Near a crossing the midpoint may lie closer to another road, whose tangent would say
            // nothing about this link.
            if (!hit.road || hit.road->id != p.road) continue;
            // The first count is for links that follow the order of the road's points, the second
            // for links against it.
            auto& count = along[p.road];
            (glm::dot(d, hit.tangent) > 0.0f ? count.first : count.second) += 1;
            // Links touching a junction still count towards direction but are not judged for side.
            if (!hit.road->oneWay && !InIntersection(c, Flat(p.position)) && !InIntersection(c, Flat(q.position))) {
                ++sideChecks;
                const glm::vec2 mid = (Flat(p.position) + Flat(q.position)) * 0.5f;
                // The offset from the centre line must point to the right of travel. Heading along
                // +z, right is (-1, 0), so a midpoint 2.5 m towards -x gives 2.5 and passes. A
                // link exactly on the centre line gives 0 and fails.
                if (glm::dot(mid - hit.closest, RightOf(glm::normalize(d))) <= 0.0f) {
                    ++wrongSide;
                    ADD_FAILURE() << "link " << p.id << " -> " << q.id << " keeps left";
                }
            }
        }
    }
    for (const auto& r : c.roads) {
        // Indexing creates a pair of zeros for a road with no links, so such a road fails the
        // expectations below instead of throwing.
        const auto [ahead, back] = along[r.id];
        if (r.oneWay) {
            EXPECT_GT(ahead, 0) << "road " << r.id;
            EXPECT_EQ(back, 0) << "one-way road " << r.id << " is linked against its flow";
        } else {
            EXPECT_GT(ahead, 0) << "road " << r.id;
            EXPECT_GT(back, 0) << "two-way road " << r.id << " is linked one way only";
        }
    }
    // Keeps the side test from passing emptily if the filters above were to discard nearly all
    // links.
    EXPECT_GT(sideChecks, 100);
    EXPECT_EQ(wrongSide, 0);
    // Traffic drives on the right-hand side of two-way roads too.
    int trafficWrong = 0;
    for (const auto& route : c.trafficRoutes) {
        for (std::size_t k = 0; k < route.points.size(); ++k) {
            const glm::vec2 a = Flat(route.points[k]);
            // The index wraps, so the leg from the last point back to the first is judged as well.
            const glm::vec2 b = Flat(route.points[(k + 1) % route.points.size()]);
            if (glm::length(b - a) < 1.0f || InIntersection(c, a) || InIntersection(c, b)) continue;
            const RoadHit hit = NearestRoad(c, (a + b) * 0.5f);
            // Route points carry no road id, so the road nearest the midpoint is taken as the one
            // being driven.
            if (!hit.road || hit.road->oneWay) continue;
            if (glm::dot((a + b) * 0.5f - hit.closest, RightOf(glm::normalize(b - a))) <= 0.0f) ++trafficWrong;
        }
    }
    EXPECT_EQ(trafficWrong, 0);
}

TEST_P(LocationFile, EveryTextKeyHasEnglishAndRussian) {
    // The table is parsed once, on first use, and shared by all the cities. If the file cannot be
    // opened the table is empty, and the first key looked up fails the test.
    static const std::map<std::string, std::pair<std::string, std::string>> texts = [] {
        std::ifstream f(std::string(ZARVIC_SOURCE_DATA_DIR) + "/locations/mission_texts.xml");
        std::stringstream s;
        s << f.rdbuf();
        std::map<std::string, std::pair<std::string, std::string>> out;
        const std::string all = s.str();
        // Matches rows such as <SomeKey EN="a" RU="b"/>, with the attributes in this order and
        // single spaces between them. The raw string needs its own delimiter because the pattern
        // itself contains a closing bracket followed by a quote.
        const std::regex row(R"re(<(\w+) EN="([^"]*)" RU="([^"]*)"/>)re");
        // The iterator refers to both the text and the pattern, so each must be a named object
        // that outlives the loop.
        for (auto it = std::sregex_iterator(all.begin(), all.end(), row); it != std::sregex_iterator(); ++it) {
            // If a key occurs twice, the later row replaces the earlier one.
            out[(*it)[1]] = {(*it)[2], (*it)[3]};
        }
        return out;
    }();
    const LocationData& c = City();
    std::vector<std::string> keys{c.nameKey, c.freeRide.titleKey, c.freeRide.descriptionKey};
    for (const auto& m : c.missions) {
        keys.push_back(m.titleKey);
        keys.push_back(m.descriptionKey);
    }
    for (const std::string& key : keys) {
        const auto it = texts.find(key);
        // Stops at the first key without a row, since the lines below read through the iterator.
        ASSERT_NE(it, texts.end()) << key;
        EXPECT_FALSE(it->second.first.empty()) << key;
        EXPECT_FALSE(it->second.second.empty()) << key;
    }
}

// The name generator labels the runs Location1 to Location4, so a failure names its city rather
// than a parameter index.
INSTANTIATE_TEST_SUITE_P(Cities, LocationFile, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Location" + std::to_string(info.param); });

}  // namespace
