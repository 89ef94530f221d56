/*
 * Fills a laid-out city: lane graphs first, then buildings, furniture, fuel zones, pickups,
 * traffic loops and missions, all stored in the City. FinishNetwork has to run before the rest,
 * which reads its trimmed streets and lane graphs. The Placer keeps grids of indices into road
 * segments, buildings and furniture, so a step is tested against what earlier steps placed and the
 * order of steps decides who gets the room. Random choices draw from the caller's generator, so
 * one draw more or less changes what follows. Several steps throw when the city has no room for
 * what was asked.
 */
#include "tools/citygen/Populate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace citygen {

// The names must stand in the order of the Style values, which index them directly.
const char* StyleName(Style s) {
    static const char* const names[kStyleCount] = {"tower",     "office",    "apartment",   "house", "shop",
                                                   "warehouse", "container", "fuelStation", "civic", "shed"};
    return names[static_cast<int>(s)];
}

// Blends the four grid heights around the point; a grid smaller than two by two counts as flat at
// 0. With 0 and 10 on one row, 20 and 30 on the next, tx 0.5 and tz 0.25, the rows give 5 and 25
// and the result is 10.
double Terrain::At(Vec2 p) const {
    if (cols < 2 || rows < 2) return 0.0;
    // Points outside take the height at the nearest edge. The small margin keeps the right-hand
    // neighbour in range: with 5 columns `fx` stays just below 4, so `ix` is 3 and `ix + 1` is 4.
    const double fx = std::clamp((p.x - origin.x) / cell, 0.0, static_cast<double>(cols - 1) - 1e-9);
    const double fz = std::clamp((p.y - origin.y) / cell, 0.0, static_cast<double>(rows - 1) - 1e-9);
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    const double tx = fx - ix;
    const double tz = fz - iz;
    auto h = [&](int x, int z) { return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x)]; };
    const double a = h(ix, iz) * (1 - tx) + h(ix + 1, iz) * tx;
    const double b = h(ix, iz + 1) * (1 - tx) + h(ix + 1, iz + 1) * tx;
    return a * (1 - tz) + b * tz;
}

double Round2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;  // no "-0" in the files
}
Vec2 Round2(Vec2 v) { return {Round2(v.x), Round2(v.y)}; }

// Rounds up to whole seconds: 605 m at 12 m/s with an allowance of 10 gives 60.4 and thus 61. The
// speed must not be zero.
int TimeLimitFor(double routeLength, double targetSpeed, double startAllowance) {
    // Computed from the single-precision values the game reads back, so both agree exactly.
    const double length = static_cast<float>(routeLength);
    const double speed = static_cast<float>(targetSpeed);
    return static_cast<int>(std::ceil(length / speed + startAllowance));
}

// ---------------------------------------------------------------------------------------------

namespace {
void RoundGraph(City& city, LaneGraph& g) {
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        g.nodes[i].pos = Round2(g.nodes[i].pos);
        // The height is sampled after the position is rounded, so that it belongs to the stored
        // point.
        g.heights[i] = Round2(city.Height(g.nodes[i].pos));
    }
}
}  // namespace

// The order matters: Compact renumbers, Finalize trims, the layout check needs the trims, and both
// graphs are built from the finished streets. Street and junction ids taken before this call no
// longer hold.
void FinishNetwork(City& city, double maxSpacing) {
    city.net.Compact();
    city.net.Finalize();
    std::string error;
    if (!city.net.CheckLayout(&error)) throw std::runtime_error(city.name + ": bad street layout: " + error);
    city.nav = LaneGraph::Build(city.net, LaneUse::Navigation, maxSpacing, 1.0);
    city.kerb = LaneGraph::Build(city.net, LaneUse::Kerb, 30.0, 0.4);
    RoundGraph(city, city.nav);
    RoundGraph(city, city.kerb);
    for (const LaneGraph* g : {&city.nav, &city.kerb}) {
        std::vector<int> stranded;
        // Routes and traffic loops are paths on these graphs, so each point must be reachable from
        // the others. The message names up to five of those cut off.
        if (!g->StronglyConnected(&stranded)) {
            std::string where;
            for (std::size_t i = 0; i < stranded.size() && i < 5; ++i) {
                const Vec2 p = g->nodes[static_cast<std::size_t>(stranded[i])].pos;
                where += " #" + std::to_string(stranded[i]) + " (" + std::to_string(static_cast<int>(p.x)) + ", " +
                         std::to_string(static_cast<int>(p.y)) + ")";
            }
            throw std::runtime_error(city.name + ": the " + (g == &city.nav ? "navigation" : "traffic") +
                                     " graph is not strongly connected; " + std::to_string(stranded.size()) +
                                     " points are cut off, for example" + where);
        }
    }
}

// ---------------------------------------------------------------------------------------------

Placer::Placer(City& city) : _city(city) {
    const Vec2 size = city.max - city.min;
    _nx = std::max(1, static_cast<int>(std::ceil(size.x / _cell)) + 1);
    _nz = std::max(1, static_cast<int>(std::ceil(size.y / _cell)) + 1);
    const std::size_t cells = static_cast<std::size_t>(_nx) * static_cast<std::size_t>(_nz);
    _segCells.resize(cells);
    _buildingCells.resize(cells);
    _furnitureCells.resize(cells);
    auto addSeg = [&](const Seg& s) {
        const int id = static_cast<int>(_segs.size());
        _segs.push_back(s);
        // Each segment is listed in all cells within 30 m of its pavement edge. This lets
        // RoadDistance look at a single cell and still see the roads near a point.
        const double reach = s.halfWidth + s.pavement + 30.0;
        const Vec2 lo = glm::min(s.a, s.b) - Vec2(reach);
        const Vec2 hi = glm::max(s.a, s.b) + Vec2(reach);
        ForCells(lo, hi, [&](std::size_t c) { _segCells[c].push_back(id); });
    };
    for (const Street& st : city.net.streets) {
        for (std::size_t i = 1; i < st.trimmed.size(); ++i) {
            addSeg({st.trimmed[i - 1], st.trimmed[i], st.spec.width * 0.5, st.spec.pavement});
        }
    }
    for (const Junction& j : city.net.junctions) {
        double pav = 0.0;
        for (int s : j.arms) pav = std::max(pav, city.net.streets[static_cast<std::size_t>(s)].spec.pavement);
        // A junction goes in as a segment without length whose half width is its radius, in effect
        // a disc.
        addSeg({j.pos, j.pos, j.radius, pav});
    }
    for (std::size_t i = 0; i < city.buildings.size(); ++i) {
        const Building& b = city.buildings[i];
        // Half the diagonal reaches the corners whatever way the box is turned.
        const double r = glm::length(b.box.half);
        ForCells(b.box.centre - Vec2(r), b.box.centre + Vec2(r), [&](std::size_t c) { _buildingCells[c].push_back(static_cast<int>(i)); });
    }
}

// Indices are clamped, so a place outside the city falls into the border cells. An item listed in
// several cells is visited once for each, so callbacks must not count items or mind repeats.
template <class F>
void Placer::ForCells(Vec2 lo, Vec2 hi, F&& f) const {
    const int x0 = std::clamp(static_cast<int>(std::floor((lo.x - _city.min.x) / _cell)), 0, _nx - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((hi.x - _city.min.x) / _cell)), 0, _nx - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((lo.y - _city.min.y) / _cell)), 0, _nz - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((hi.y - _city.min.y) / _cell)), 0, _nz - 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) f(CellOf(x, z));
    }
}

// Measured from the kerb and negative on the road. Only the cell of `p` is searched, so beyond the
// 30 m reach a road may be missed and the result can be as large as 1e9; clearances asked of it
// should stay below that reach.
double Placer::RoadDistance(Vec2 p) const {
    double best = 1e9;
    ForCells(p, p, [&](std::size_t c) {
        for (int id : _segCells[c]) {
            const Seg& s = _segs[static_cast<std::size_t>(id)];
            best = std::min(best, DistancePointSegment(p, s.a, s.b) - s.halfWidth);
        }
    });
    return best;
}

// Unlike RoadDistance this measures from the outer edge of the pavement, so the same clearance
// keeps a box farther from the road than a point.
double Placer::BoxRoadDistance(const Box& box) const {
    double best = 1e9;
    const double r = glm::length(box.half);
    ForCells(box.centre - Vec2(r), box.centre + Vec2(r), [&](std::size_t c) {
        for (int id : _segCells[c]) {
            const Seg& s = _segs[static_cast<std::size_t>(id)];
            best = std::min(best, DistanceBoxSegment(box, s.a, s.b) - s.halfWidth - s.pavement);
        }
    });
    return best;
}

bool Placer::Blocked(Vec2 p) const {
    for (const Polyline& area : _blocked) {
        if (PointInPolygon(p, area)) return true;
    }
    return false;
}

// The search is widened by `margin` because a building is listed only in the cells around its own
// box.
bool Placer::InBuilding(Vec2 p, double margin) const {
    bool hit = false;
    ForCells(p - Vec2(margin), p + Vec2(margin), [&](std::size_t c) {
        for (int id : _buildingCells[c]) {
            if (_city.buildings[static_cast<std::size_t>(id)].box.Contains(p, margin)) hit = true;
        }
    });
    return hit;
}

// The box must keep its corners 12 m inside the city limits, stay out of blocked areas, and clear
// the pavements, other buildings and furniture. `roadClearance` counts from the pavement edge.
bool Placer::BoxFree(const Box& box, double roadClearance, double buildingGap) const {
    for (const Vec2& c : box.Corners()) {
        if (c.x < _city.min.x + 12.0 || c.y < _city.min.y + 12.0 || c.x > _city.max.x - 12.0 || c.y > _city.max.y - 12.0) return false;
        if (Blocked(c)) return false;
    }
    if (Blocked(box.centre)) return false;
    if (BoxRoadDistance(box) < roadClearance) return false;
    if (Overlaps(box, buildingGap)) return false;
    const double r = glm::length(box.half) + buildingGap;
    bool clash = false;
    // Furniture already placed (trees, cranes) keeps its spot.
    ForCells(box.centre - Vec2(r), box.centre + Vec2(r), [&](std::size_t c) {
        for (int id : _furnitureCells[c]) {
            if (box.Contains(_city.furniture[static_cast<std::size_t>(id)].pos, 1.0)) clash = true;
        }
    });
    return !clash;
}

bool Placer::Overlaps(const Box& box, double gap) const {
    const double r = glm::length(box.half) + gap;
    bool clash = false;
    ForCells(box.centre - Vec2(r), box.centre + Vec2(r), [&](std::size_t c) {
        for (int id : _buildingCells[c]) {
            // ForCells cannot stop early, so the flag spares the remaining overlap tests once one
            // has hit.
            if (!clash && BoxesOverlap(box, _city.buildings[static_cast<std::size_t>(id)].box, gap)) clash = true;
        }
    });
    return clash;
}

// Scans all streets instead of the grid, since an answer is wanted however far away the street is.
// The direction runs from the street's `a` to its `b`. Without streets it returns (1, 0), street
// -1 and distance 1e18; both output pointers may be null.
Vec2 Placer::NearestStreetDirection(Vec2 p, double* distance, int* street) const {
    double best = 1e18;
    Vec2 dir{1.0, 0.0};
    int bestStreet = -1;
    for (std::size_t s = 0; s < _city.net.streets.size(); ++s) {
        const Polyline& line = _city.net.streets[s].trimmed;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const double d = DistancePointSegment(p, line[i - 1], line[i]);
            if (d < best) {
                best = d;
                dir = glm::normalize(line[i] - line[i - 1]);
                bestStreet = static_cast<int>(s);
            }
        }
    }
    if (distance) *distance = best;
    if (street) *street = bestStreet;
    return dir;
}

// Does no test of its own, so callers ask BoxFree first. The grid stores the index, so buildings
// must not be removed or reordered while the placer is in use.
void Placer::AddBuilding(const Building& b) {
    const int id = static_cast<int>(_city.buildings.size());
    _city.buildings.push_back(b);
    const double r = glm::length(b.box.half);
    ForCells(b.box.centre - Vec2(r), b.box.centre + Vec2(r), [&](std::size_t c) { _buildingCells[c].push_back(id); });
}

// Each piece of furniture is listed only in the cell of its own point, so the search has to span
// the whole radius.
bool Placer::FurnitureFree(Vec2 p, double radius) const {
    bool free = true;
    ForCells(p - Vec2(radius), p + Vec2(radius), [&](std::size_t c) {
        for (int id : _furnitureCells[c]) {
            if (glm::length(_city.furniture[static_cast<std::size_t>(id)].pos - p) < radius) free = false;
        }
    });
    return free;
}

// The furniture grid is filled only here; a piece pushed straight into the city would not block
// anything.
void Placer::AddFurniture(const Furniture& f) {
    const int id = static_cast<int>(_city.furniture.size());
    _city.furniture.push_back(f);
    ForCells(f.pos, f.pos, [&](std::size_t c) { _furnitureCells[c].push_back(id); });
}

// ---------------------------------------------------------------------------------------------

void PlaceFrontage(City& city, Placer& placer, Rng& rng, const FrontageRule& rule, double endMargin) {
    // Walks both sides of each street with `s` as the distance along the trimmed line, asks the
    // rule for a lot there and tries to build it. Side 1 lies to the right of the direction from
    // `a` to `b`, side -1 to the left.
    for (std::size_t sid = 0; sid < city.net.streets.size(); ++sid) {
        const Street st = city.net.streets[sid];
        const double len = PolylineLength(st.trimmed);
        for (int side : {1, -1}) {
            double s = endMargin + rng.Range(0.0, 4.0);
            while (s < len - endMargin) {
                const Vec2 here = PointAt(st.trimmed, s);
                const Vec2 outward = Right(TangentAt(st.trimmed, s)) * static_cast<double>(side);
                // The rule gets the point at the outer edge of the pavement, where the lot would
                // begin before its setback.
                const std::optional<Lot> lot = rule(st, static_cast<int>(sid), side, here + outward * (st.spec.width * 0.5 + st.spec.pavement), rng);
                if (!lot) {
                    s += 8.0;
                    continue;
                }
                const double mid = s + lot->frontage * 0.5;
                // The lot would reach into the end margin, so this side is finished. On a 100 m
                // street with a margin of 6, a 20 m lot at 80 would end at 100, past 94.
                if (mid + lot->frontage * 0.5 > len - endMargin) break;
                const Vec2 p = PointAt(st.trimmed, mid);
                const Vec2 t = TangentAt(st.trimmed, mid);
                const Vec2 n = Right(t) * static_cast<double>(side);
                bool placed = false;
                // A lot that does not fit is tried again shallower: 20 m deep tries 20, 14 and 10,
                // while 10 m deep tries 10 and 7 and stops before 5. The centre moves with the
                // depth, so the front stays on the setback line and only the back comes closer.
                for (double depthScale : {1.0, 0.7, 0.5}) {
                    const double depth = lot->depth * depthScale;
                    if (depth < 6.0) break;
                    Building b;
                    b.box.centre = p + n * (st.spec.width * 0.5 + st.spec.pavement + lot->setback + depth * 0.5);
                    b.box.half = {lot->frontage * 0.5, depth * 0.5};
                    b.box.axisX = t;
                    b.height = lot->height;
                    b.style = lot->style;
                    b.colour = lot->colour;
                    // On a straight street the front stands exactly one setback from the pavement;
                    // asking for 80 % leaves slack where the street bends.
                    if (placer.BoxFree(b.box, lot->setback * 0.8, 1.0)) {
                        placer.AddBuilding(b);
                        placed = true;
                        break;
                    }
                }
                // After a failure the walk moves on 6 m, so a smaller or shifted lot gets a chance
                // before the next gap.
                s += placed ? lot->frontage + lot->gapAfter : 6.0;
            }
        }
    }
}

// Proposes one building for each square of a grid, with the point shifted by up to 30 % of the
// spacing. At 50 m that is 15 m, so neighbouring points stay at least 20 m apart.
void PlaceFill(City& city, Placer& placer, Rng& rng, double spacing, double roadClearance, const FillRule& rule) {
    for (double z = city.min.y + spacing * 0.5; z < city.max.y; z += spacing) {
        for (double x = city.min.x + spacing * 0.5; x < city.max.x; x += spacing) {
            // Braces fix the order of the two draws, x before z. With parentheses the compiler
            // could choose, and one seed could give different cities.
            const Vec2 p{x + rng.Range(-0.3, 0.3) * spacing, z + rng.Range(-0.3, 0.3) * spacing};
            // The cheap point tests come before the rule, so rejected points use no random numbers
            // from it.
            if (placer.Blocked(p) || placer.InBuilding(p, 4.0) || placer.RoadDistance(p) < roadClearance) continue;
            std::optional<Building> b = rule(p, rng);
            if (!b) continue;
            if (placer.BoxFree(b->box, roadClearance, 3.0)) placer.AddBuilding(*b);
        }
    }
}

// Sets furniture along the streets at `offset` metres outside the kerb. With `bothSides` off only
// the right-hand side gets any.
void PlaceAlongStreets(City& city, Placer& placer, Rng& rng, const std::string& kind, double spacing, double offset,
                       bool bothSides, const StreetFilter& filter, double jitter) {
    for (std::size_t sid = 0; sid < city.net.streets.size(); ++sid) {
        const Street& st = city.net.streets[sid];
        // An empty filter lets all streets through.
        if (filter && !filter(st, static_cast<int>(sid))) continue;
        const double len = PolylineLength(st.trimmed);
        for (int side : {1, -1}) {
            if (!bothSides && side < 0) continue;
            // The left side starts half a spacing later so that the two sides alternate: at 30 m
            // the right has 5, 35, 65 and the left 20, 50.
            for (double s = 5.0 + (side < 0 ? spacing * 0.5 : 0.0); s < len - 5.0; s += spacing) {
                // The jitter shifts only this piece and not `s`, so the shifts do not add up along
                // the street.
                const double at = std::clamp(s + rng.Range(-jitter, jitter), 0.0, len);
                const Vec2 t = TangentAt(st.trimmed, at);
                const Vec2 n = Right(t) * static_cast<double>(side);
                const Vec2 p = PointAt(st.trimmed, at) + n * (st.spec.width * 0.5 + offset);
                // The point clears its own kerb by `offset`, but on bends and near junctions it
                // may land on another road. An offset below 0.4 m would place nothing.
                if (placer.RoadDistance(p) < 0.4 || placer.InBuilding(p, 1.0) || !placer.FurnitureFree(p, 1.6)) continue;
                Furniture f;
                f.kind = kind;
                f.pos = p;
                // Turned towards the street, against the outward normal.
                f.rot = HeadingOf(-n);
                placer.AddFurniture(f);
            }
        }
    }
}

// Lays a jittered grid over the bounding box and keeps the points inside `area` and outside
// `avoid`, which may be null. An empty area leaves `lo` above `hi`, so the loops do not run.
void ScatterInArea(Placer& placer, Rng& rng, const Polyline& area, const std::string& kind, double spacing,
                   double roadClearance, const Polyline* avoid) {
    Vec2 lo(1e18);
    Vec2 hi(-1e18);
    for (const Vec2& p : area) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (double z = lo.y + spacing * 0.5; z < hi.y; z += spacing) {
        for (double x = lo.x + spacing * 0.5; x < hi.x; x += spacing) {
            const Vec2 p{x + rng.Range(-0.4, 0.4) * spacing, z + rng.Range(-0.4, 0.4) * spacing};
            if (!PointInPolygon(p, area) || (avoid && PointInPolygon(p, *avoid))) continue;
            // The jitter alone could bring neighbours within 20 % of the spacing; this raises the
            // least distance to 45 %, so 4.5 m at a spacing of 10.
            if (placer.RoadDistance(p) < roadClearance || placer.InBuilding(p, 2.0) || !placer.FurnitureFree(p, spacing * 0.45)) continue;
            Furniture f;
            f.kind = kind;
            f.pos = p;
            f.rot = rng.Range(0.0, 360.0);
            placer.AddFurniture(f);
        }
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Farthest-point choice: well spread picks among `candidates`, keeping `gap` from `avoid`.
std::vector<int> Spread(const std::vector<Vec2>& candidates, int count, Rng& rng, const std::vector<Vec2>& avoid, double gap) {
    // Holds for each candidate the distance to the closest avoided or picked point. Updating it
    // after each pick makes a round one pass over the open candidates.
    std::vector<double> nearest(candidates.size(), 1e18);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (const Vec2& a : avoid) nearest[i] = std::min(nearest[i], glm::length(candidates[i] - a));
    }
    std::vector<int> picks;
    std::vector<int> open;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (nearest[i] >= gap) open.push_back(static_cast<int>(i));
    }
    if (open.empty()) return picks;
    // The first pick is random; the later ones go to the candidates farthest from what is taken.
    int first = rng.Pick(open);
    for (int k = 0; k < count; ++k) {
        int best = -1;
        if (k == 0) {
            best = first;
        } else {
            // The factor lies between 0.85 and 1, so a candidate at 100 m can score 85 and lose to
            // one at 90 m.
            double bestScore = -1.0;
            for (int i : open) {
                // A little noise keeps the picks from lining up on a lattice.
                const double score = nearest[static_cast<std::size_t>(i)] * (0.85 + 0.15 * rng.Uniform());
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            // The list may end up shorter than `count`, and callers must check for that. With a
            // gap of 0 this test does not stop the loop, which turns the function into an ordering
            // of the candidates.
            if (best < 0 || nearest[static_cast<std::size_t>(best)] < gap) break;
        }
        picks.push_back(best);
        for (int i : open) {
            nearest[static_cast<std::size_t>(i)] =
                std::min(nearest[static_cast<std::size_t>(i)], glm::length(candidates[static_cast<std::size_t>(i)] - candidates[static_cast<std::size_t>(best)]));
        }
    }
    return picks;
}

// Points to the first linked node; a node without links gets +Z so that the result is still a unit
// vector.
Vec2 NodeDirection(const LaneGraph& g, int node) {
    const auto& out = g.links[static_cast<std::size_t>(node)];
    if (out.empty()) return {0.0, 1.0};
    return glm::normalize(g.nodes[static_cast<std::size_t>(out.front())].pos - g.nodes[static_cast<std::size_t>(node)].pos);
}

// Returns node ids, not positions, for the nodes marked `mid` whose street passes the filter.
std::vector<int> MidNodes(const LaneGraph& g, const Network& net, bool twoWayOnly, double minPavement) {
    std::vector<int> out;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        const LaneNode& n = g.nodes[i];
        if (!n.mid) continue;
        const StreetSpec& sp = net.streets[static_cast<std::size_t>(n.street)].spec;
        if (twoWayOnly && sp.oneWay) continue;
        if (sp.pavement < minPavement) continue;
        out.push_back(static_cast<int>(i));
    }
    return out;
}

// Keeps the order of `ids`, so an index picked by Spread fits both lists.
std::vector<Vec2> Positions(const LaneGraph& g, const std::vector<int>& ids) {
    std::vector<Vec2> out;
    for (int i : ids) out.push_back(g.nodes[static_cast<std::size_t>(i)].pos);
    return out;
}

}  // namespace

void PlaceFuelZones(City& city, Placer& placer, Rng& rng, int count) {
    const std::vector<int> cands = MidNodes(city.kerb, city.net, true, 2.0);
    const std::vector<Vec2> pos = Positions(city.kerb, cands);
    // Asks for all candidates in spread order rather than just `count`, because many may fail the
    // tests below.
    const std::vector<int> order = Spread(pos, static_cast<int>(cands.size()), rng, {}, 0.0);
    std::vector<Vec2> taken;
    for (int pick : order) {
        // Zones already in the city count towards the total.
        if (static_cast<int>(city.fuelZones.size()) >= count) break;
        const int node = cands[static_cast<std::size_t>(pick)];
        const Vec2 p = city.kerb.nodes[static_cast<std::size_t>(node)].pos;
        bool near = false;
        for (const Vec2& t : taken) near = near || glm::length(t - p) < 500.0;
        if (near) continue;
        const LaneNode& ln = city.kerb.nodes[static_cast<std::size_t>(node)];
        const StreetSpec& sp = city.net.streets[static_cast<std::size_t>(ln.street)].spec;
        // Only on a straight stretch, so the zone box stays on the lane.
        const Vec2 t = NodeDirection(city.kerb, node);
        const auto& prevChain = city.kerb.chains[static_cast<std::size_t>(ln.chain)];
        const double offset = LaneOffset(sp, LaneUse::Kerb);
        // Points 8 m ahead and behind cover the 14 m zone; together they may stray at most 0.3 m
        // from the lane.
        const double pathDev = DistancePointPolyline(p + t * 8.0, prevChain.path) + DistancePointPolyline(p - t * 8.0, prevChain.path);
        if (pathDev > 0.3) continue;
        const Vec2 n = Right(t);
        Building kiosk;
        kiosk.box.half = {9.0, 6.0};
        kiosk.box.axisX = t;
        // `p` lies `offset` from the centre line, so the first two terms reach the kerb; then come
        // the pavement, a 2 m strip and half the kiosk. Width 9, offset 2.5 and pavement 3 give
        // 4.5 - 2.5 + 3 + 2 + 6 = 13 m.
        kiosk.box.centre = p + n * (sp.width * 0.5 - offset + sp.pavement + 2.0 + kiosk.box.half.y);
        kiosk.height = 5.0;
        kiosk.style = Style::FuelStation;
        kiosk.colour = 0;
        if (!placer.BoxFree(kiosk.box, 1.5, 3.0)) continue;
        // Added only after all tests have passed, so each kiosk comes with its zone and blocks the
        // ones that follow.
        placer.AddBuilding(kiosk);
        FuelZone z;
        z.pos = p;
        z.heading = HeadingOf(t);
        z.size = {Round2(sp.width / sp.lanes), 3.0, 14.0};
        city.fuelZones.push_back(z);
        taken.push_back(p);
    }
    if (static_cast<int>(city.fuelZones.size()) < count) {
        throw std::runtime_error(city.name + ": room for only " + std::to_string(city.fuelZones.size()) + " fuel zones");
    }
}

// Comes after the fuel zones, whose positions are the first to be avoided. Each kind then keeps
// its gap from all kinds before it, so the order of the calls below sets the priority.
void PlacePickups(City& city, Rng& rng, int coins, int parking, int nitro, int starts) {
    std::vector<Vec2> used;
    for (const FuelZone& z : city.fuelZones) used.push_back(z.pos);
    const std::vector<int> mids = MidNodes(city.nav, city.net, false, 0.0);
    const std::vector<Vec2> midPos = Positions(city.nav, mids);
    auto take = [&](int count, double gap, std::vector<Spot>& out, const LaneGraph& g, const std::vector<int>& ids,
                    const std::vector<Vec2>& pos, bool keepNode, const char* what) {
        // Spread runs once, before the loop adds to `used`. Within a kind Spread itself keeps the
        // gap; `used` matters for the next kind.
        for (int pick : Spread(pos, count, rng, used, gap)) {
            const int node = ids[static_cast<std::size_t>(pick)];
            Spot s;
            s.pos = g.nodes[static_cast<std::size_t>(node)].pos;
            s.heading = HeadingOf(NodeDirection(g, node));
            // Node ids are kept only for the navigation graph. Parking uses the kerb graph, whose
            // ids would point at other nodes there, so it gets -1.
            s.node = keepNode ? node : -1;
            out.push_back(s);
            used.push_back(s.pos);
        }
        if (static_cast<int>(out.size()) < count) {
            throw std::runtime_error(city.name + ": room for only " + std::to_string(out.size()) + " " + what);
        }
    };
    take(coins, 40.0, city.coins, city.nav, mids, midPos, true, "coin points");
    take(nitro, 40.0, city.nitro, city.nav, mids, midPos, true, "nitro points");
    take(starts, 30.0, city.startPoints, city.nav, mids, midPos, true, "start points");
    const std::vector<int> kerbMids = MidNodes(city.kerb, city.net, false, 1.0);
    take(parking, 40.0, city.parking, city.kerb, kerbMids, Positions(city.kerb, kerbMids), false, "parking points");
}

// ---------------------------------------------------------------------------------------------

void PlaceTraffic(City& city, Rng& rng, double loopSize) {
    // Builds closed loops on the kerb graph, first one for each square of a coarse grid, then
    // extra ones where the navigation points see too few route points.
    const LaneGraph& g = city.kerb;
    std::vector<double> penalty(g.nodes.size(), 0.0);
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        if (g.nodes[i].chain < 0) penalty[i] = 5000.0;  // keep traffic out of dead ends
    }
    std::vector<int> mids;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        if (g.nodes[i].mid) mids.push_back(static_cast<int>(i));
    }
    auto nearestMid = [&](Vec2 p, double limit) {
        int best = -1;
        // Starting at the limit rejects nodes at or beyond it, and -1 means that none was near
        // enough.
        double bd = limit;
        for (int i : mids) {
            const double d = glm::length(g.nodes[static_cast<std::size_t>(i)].pos - p);
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
        return best;
    };
    // A loop through up to four anchors placed round `centre`.
    auto makeLoop = [&](Vec2 centre, double r, double reach) -> bool {
        std::vector<int> anchors;
        for (int k = 0; k < 4; ++k) {
            const double a = kPi * 0.25 + k * kPi * 0.5;
            const int n = nearestMid(centre + FromAngle(a) * r, reach);
            // Two directions can find the same node; it is kept once, since a leg from a node to
            // itself leads nowhere.
            if (n >= 0 && std::find(anchors.begin(), anchors.end(), n) == anchors.end()) anchors.push_back(n);
        }
        // Two anchors would only give a way out and back.
        if (anchors.size() < 3) return false;
        std::vector<int> loop;
        for (std::size_t k = 0; k < anchors.size(); ++k) {
            const std::vector<int> leg = g.Path(anchors[k], anchors[(k + 1) % anchors.size()], &penalty);
            if (leg.empty()) return false;
            // The last node of a leg is the first of the next, so it is left out. The final leg
            // returns to the first anchor, which closes the loop without a repeated point.
            for (std::size_t m = 0; m + 1 < leg.size(); ++m) loop.push_back(leg[m]);
        }
        if (loop.size() < 8) return false;
        // Points: the lane nodes, with a few more on each turn so cars take corners smoothly.
        TrafficRoute route;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const int u = loop[k];
            const int v = loop[(k + 1) % loop.size()];
            const LaneNode& nu = g.nodes[static_cast<std::size_t>(u)];
            const LaneNode& nv = g.nodes[static_cast<std::size_t>(v)];
            route.points.push_back(nu.pos);
            // `spawn` runs parallel to `points`, so each push to one needs a push to the other.
            route.spawn.push_back(nu.mid ? 1 : 0);
            const bool turn = nu.chain >= 0 && nv.chain >= 0 && nu.chain != nv.chain;
            if (!turn) continue;
            // Tangents from the lanes themselves, so a bend just past the junction does not
            // swing the curve; the curve must stay on the junction surface or it is left out.
            const Polyline& pin = g.chains[static_cast<std::size_t>(nu.chain)].path;
            const Polyline& pout = g.chains[static_cast<std::size_t>(nv.chain)].path;
            const Vec2 tin = glm::normalize(pin.back() - pin[pin.size() - 2]);
            const Vec2 tout = glm::normalize(pout[1] - pout[0]);
            const double chordLen = glm::length(nv.pos - nu.pos);
            if (chordLen < 6.0) continue;
            Vec2 ctrl = (nu.pos + nv.pos) * 0.5;
            // The control point is where the incoming and outgoing tangents cross. Arriving at (0,
            // 0) along (1, 0) and leaving (10, 10) along (0, 1) gives t = 10 and the corner (10,
            // 0). For nearly parallel tangents, or a crossing behind or too far ahead, the middle
            // of the chord stays.
            const double den = Cross(tin, tout);
            if (std::abs(den) > 0.2) {
                const double t = Cross(nv.pos - nu.pos, tout) / den;
                if (t > 0.0 && t < chordLen * 1.2) ctrl = nu.pos + tin * t;
            }
            const Polyline& surface = city.net.junctions[static_cast<std::size_t>(g.chains[static_cast<std::size_t>(nu.chain)].to)].outline;
            std::vector<Vec2> curve;
            // Samples a quadratic Bezier curve; in the example above t = 0.5 gives (7.5, 2.5).
            for (double t : {0.25, 0.5, 0.75}) {
                const Vec2 q = Round2(nu.pos * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + nv.pos * (t * t));
                if (!PointInPolygon(q, surface)) {
                    curve.clear();
                    break;
                }
                curve.push_back(q);
            }
            for (const Vec2& q : curve) {
                route.points.push_back(q);
                route.spawn.push_back(0);
            }
        }
        city.traffic.push_back(std::move(route));
        return true;
    };
    const Vec2 size = city.max - city.min;
    // Rounds to whole squares, at least one: 1300 m with a loop size of 400 makes 3 squares of
    // about 433 m.
    const int nx = std::max(1, static_cast<int>(std::round(size.x / loopSize)));
    const int nz = std::max(1, static_cast<int>(std::round(size.y / loopSize)));
    for (int cz = 0; cz < nz; ++cz) {
        for (int cx = 0; cx < nx; ++cx) {
            const Vec2 c = city.min + Vec2((cx + 0.5) * size.x / nx, (cz + 0.5) * size.y / nz);
            // At a loop size of 400 the anchors lie 112 to 152 m out and may snap to a node less
            // than 120 m away. A square where no loop fits is left empty here.
            makeLoop(c, loopSize * 0.33 * rng.Range(0.85, 1.15), loopSize * 0.3);
        }
    }
    // More loops where a player would see too few route points in the spawn ring.
    std::vector<char> tried(city.nav.nodes.size(), 0);
    for (int extra = 0; extra < 24; ++extra) {
        int worstNode = -1;
        int worst = 1 << 30;
        // Counts again in each round, because the last loop may have changed the picture. Looking
        // at every third node keeps this affordable.
        for (std::size_t i = 0; i < city.nav.nodes.size(); i += 3) {
            if (tried[i]) continue;
            int count = 0;
            const Vec2 p = city.nav.nodes[i].pos;
            for (const TrafficRoute& r : city.traffic) {
                for (const Vec2& q : r.points) {
                    const double d = glm::length(q - p);
                    if (d > 100.0 && d <= 200.0) ++count;
                }
            }
            if (count < worst) {
                worst = count;
                worstNode = static_cast<int>(i);
            }
        }
        // Stops once the poorest untried sample sees at least 8 points, or when no sample is left.
        if (worstNode < 0 || worst >= 8) break;
        // Marked before the attempt, so a spot where no loop fits is not chosen again.
        tried[static_cast<std::size_t>(worstNode)] = 1;
        const Vec2 p = city.nav.nodes[static_cast<std::size_t>(worstNode)].pos;
        // Tries growing radii and keeps the first loop that works, which stays closest to the
        // spot.
        for (double r : {170.0, 260.0, 380.0}) {
            if (makeLoop(p, r, r * 0.9)) break;
        }
    }
    if (city.traffic.size() < 3) throw std::runtime_error(city.name + ": only " + std::to_string(city.traffic.size()) + " traffic loops");
}

// ---------------------------------------------------------------------------------------------

double MissionTargetSpeed(int location, int mission) {
    // Missions where the rule leaves a player who is not perfect (the autopilot held to 85 % of
    // the default car's top speed, a second's reaction at each checkpoint, in traffic) less
    // than about eight seconds at some checkpoint on the slowest of ten traffic seeds, measured
    // with zarvic_mission_limits (see docs/MISSION_LIMITS.md), and the first mission of all,
    // which gives a newcomer at least fifteen: the speed that leaves that much at the slowest
    // checkpoint. Traffic makes the times vary from run to run by a few seconds, hence the
    // margin. Their slow legs turn round after a checkpoint reached from the other side of the
    // street, wind up a hill, or meet traffic in the way.
    struct Measured {
        int location;
        int mission;  // index in the location
        double targetSpeed;
    };
    static const Measured kMeasured[] = {{1, 0, 10.5}, {1, 3, 12.4}, {2, 3, 12.0}, {2, 4, 11.9},
                                         {2, 5, 10.6}, {4, 1, 8.1},  {4, 4, 14.0}, {4, 5, 13.5}};
    // A measured entry wins over the general rule. Locations count from 1, missions from 0.
    for (const Measured& m : kMeasured) {
        if (m.location == location && m.mission == mission) return m.targetSpeed;
    }
    // Rises with mission and location: location 3, mission 2 gives 11 + 1.2 + 0.6 = 12.8.
    return Round2(11.0 + 0.6 * mission + 0.3 * (location - 1));
}

// Lays each mission as a chain of checkpoints, where each leg starts at the node the last one
// reached and is measured along the lanes. The navigation graph must be ready.
void PlaceMissions(City& city, Rng& rng) {
    static const int kCheckpoints[6] = {2, 3, 3, 4, 5, 6};
    const LaneGraph& g = city.nav;
    const std::vector<int> mids = MidNodes(g, city.net, false, 0.0);
    std::vector<Vec2> starts;
    const int loc = city.location;
    for (int m = 0; m < 6; ++m) {
        Mission mission;
        mission.titleKey = "mission_loc" + std::to_string(loc) + "_" + std::to_string(m + 1) + "_title";
        mission.descriptionKey = "mission_loc" + std::to_string(loc) + "_" + std::to_string(m + 1) + "_desc";
        mission.targetSpeed = MissionTargetSpeed(loc, m);
        // Rounded to tens: location 2, mission 3 gives 330 * 1.45 = 478.5 and so 480. The xp below
        // goes to fives: 106 * 1.35 = 143.1 becomes 145.
        mission.reward = static_cast<int>(std::round((120.0 + 70.0 * m) * (1.0 + 0.45 * (loc - 1)) / 10.0)) * 10;
        mission.xp = static_cast<int>(std::round((40.0 + 22.0 * m) * (1.0 + 0.35 * (loc - 1)) / 5.0)) * 5;
        // A start away from the other missions' starts.
        std::vector<int> open;
        for (int i : mids) {
            bool far = true;
            for (const Vec2& s : starts) far = far && glm::length(g.nodes[static_cast<std::size_t>(i)].pos - s) > 350.0;
            if (far) open.push_back(i);
        }
        // When no node is far enough from the earlier starts, any middle node will do, so this
        // step does not fail for lack of distance.
        if (open.empty()) open = mids;
        int current = rng.Pick(open);
        mission.start.node = current;
        mission.start.pos = g.nodes[static_cast<std::size_t>(current)].pos;
        mission.start.heading = HeadingOf(NodeDirection(g, current));
        starts.push_back(mission.start.pos);
        std::vector<Vec2> visited{mission.start.pos};
        // Legs grow with the mission, from 350 to 650 m in the first up to 700 to 1350 m in the
        // last.
        const double lo = 350.0 + 70.0 * m;
        double hi = 650.0 + 140.0 * m;
        for (int k = 0; k < kCheckpoints[m]; ++k) {
            const std::vector<double> dist = g.Distances(current, nullptr);
            std::vector<int> cands;
            // Only the upper limit is relaxed, by 30 % of `hi` a try up to 2.5 times, and the
            // first try that finds anything ends the search. The lower limit and the 200 m from
            // visited points always hold.
            for (int tries = 0; tries < 6 && cands.empty(); ++tries) {
                for (int i : mids) {
                    const double d = dist[static_cast<std::size_t>(i)];
                    // Nodes that cannot be reached have no finite distance and are skipped.
                    if (!std::isfinite(d) || d < lo || d > hi * (1.0 + 0.3 * tries)) continue;
                    bool far = true;
                    for (const Vec2& v : visited) far = far && glm::length(g.nodes[static_cast<std::size_t>(i)].pos - v) > 200.0;
                    if (far) cands.push_back(i);
                }
            }
            if (cands.empty()) throw std::runtime_error(city.name + ": no place for checkpoint " + std::to_string(k + 1) + " of mission " + std::to_string(m + 1));
            const int next = rng.Pick(cands);
            Checkpoint cp;
            cp.node = next;
            // Rounded before the time limit is worked out, so the limit follows from the stored
            // length.
            cp.routeLength = Round2(dist[static_cast<std::size_t>(next)]);
            cp.timeLimit = TimeLimitFor(cp.routeLength, mission.targetSpeed, kStartAllowance);
            mission.checkpoints.push_back(cp);
            visited.push_back(g.nodes[static_cast<std::size_t>(next)].pos);
            current = next;
        }
        city.missions.push_back(std::move(mission));
    }
}

void AddBoundary(City& city) {
    Barrier b;
    b.kind = "wall";
    b.height = 1.5;
    // The first corner is repeated at the end to close the wall.
    b.points = {city.min, {city.max.x, city.min.y}, city.max, {city.min.x, city.max.y}, city.min};
    city.barriers.push_back(b);
}

}  // namespace citygen
