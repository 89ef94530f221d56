/*
 * Builds the suburb from a seed: a jittered lattice of curved streets is thinned at random, then
 * gains crescents and dead ends before houses and greenery fill the gaps. Thinning works by trial:
 * a street is taken out, Connected checks that the rest still hangs together, and the street goes
 * back if not. Crescents and dead ends split existing streets, so they come after the lattice is
 * compacted and before FinishNetwork. From then on a Placer answers for roads and taken ground
 * while park, fuel zones, buildings, gardens, furniture and woods follow in that order.
 */
#include "tools/citygen/Cities.h"
#include "tools/citygen/Populate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace citygen {

namespace {

// Crescents carry kCulDeSac too, as they share closeSpec with the dead ends. Neither kind becomes
// the parent of a further branch: crescents ask for kLocal and dead ends refuse kCulDeSac.
enum Zone { kMain = 0, kLocal = 1, kCulDeSac = 2 };

// A gently bowed or S-shaped street between two points.
Polyline Curve(Vec2 a, Vec2 b, double bow, bool sShape) {
    // The two ends must differ, since a zero vector cannot be normalised. Lattice points are 245
    // apart and move by at most 50 each, so at least 145 remains.
    const Vec2 d = b - a;
    // The sideways offset grows with the length, so bow is a ratio: 0.1 on a street of 245 moves
    // the control points by 24.5. The curve itself leaves the straight line by about three
    // quarters of that at its middle.
    const Vec2 n = Right(glm::normalize(d)) * (glm::length(d) * bow);
    const Vec2 c1 = a + d / 3.0 + n;
    // With the second control point on the other side, the curve crosses the straight line halfway
    // and forms the S.
    const Vec2 c2 = a + d * (2.0 / 3.0) + (sShape ? -n : n);
    return Bezier(a, c1, c2, b, 8.0);
}

// Walks the network from the first junction that has a street and compares the number reached with
// the number that have streets. Junctions without arms are ignored. It needs at least one street
// to start from, which the lattice guarantees because its outer ring and main roads are never
// candidates for removal.
bool Connected(const Network& net) {
    std::vector<int> seen(net.junctions.size(), 0);
    int start = -1;
    int live = 0;
    for (std::size_t j = 0; j < net.junctions.size(); ++j) {
        if (!net.junctions[j].arms.empty()) {
            ++live;
            if (start < 0) start = static_cast<int>(j);
        }
    }
    std::vector<int> stack{start};
    seen[static_cast<std::size_t>(start)] = 1;
    int count = 1;
    while (!stack.empty()) {
        const int j = stack.back();
        stack.pop_back();
        for (int s : net.junctions[static_cast<std::size_t>(j)].arms) {
            const Street& st = net.streets[static_cast<std::size_t>(s)];
            // An arm is a street index, and a street may be stored in either direction, so the far
            // end is whichever of a and b is not j.
            const int o = st.a == j ? st.b : st.a;
            // Marking a junction when it is pushed, not when it is popped, keeps it from being
            // counted twice if two streets lead to it.
            if (!seen[static_cast<std::size_t>(o)]) {
                seen[static_cast<std::size_t>(o)] = 1;
                ++count;
                stack.push_back(o);
            }
        }
    }
    return count == live;
}

}  // namespace

City MakeSuburb(std::uint64_t seed) {
    City city;
    city.location = 2;
    city.name = "Maple Grove";
    city.character = "suburb";
    city.seed = seed;
    city.groundKind = "grass";
    city.palette = {{0.95, 0.93, 0.86}, {0.93, 0.86, 0.66}, {0.72, 0.82, 0.90}, {0.90, 0.70, 0.62}, {0.70, 0.80, 0.66},
                    {0.68, 0.42, 0.34}, {0.80, 0.80, 0.80}, {0.86, 0.78, 0.90}, {0.60, 0.64, 0.70}, {0.88, 0.84, 0.72}};
    Rng rng(seed);
    Rng layout = rng.Fork(1);

    constexpr int kNx = 11;
    constexpr int kNz = 9;
    constexpr double kStep = 245.0;
    const Vec2 origin{-(kNx - 1) * kStep * 0.5, -(kNz - 1) * kStep * 0.5};
    city.min = origin - Vec2(150.0);
    city.max = origin + Vec2((kNx - 1) * kStep, (kNz - 1) * kStep) + Vec2(150.0);
    // With 11 columns and 9 rows the middle ones are 5 and 4, and their crossing lies exactly at
    // (0, 0). The frontage code below measures from that point, so both counts must stay odd.
    const int mainRow = kNz / 2;
    const int mainCol = kNx / 2;

    Network& net = city.net;
    std::vector<int> grid(kNx * kNz);
    for (int k = 0; k < kNz; ++k) {
        for (int i = 0; i < kNx; ++i) {
            Vec2 p = origin + Vec2(i * kStep, k * kStep);
            const bool edge = i == 0 || k == 0 || i == kNx - 1 || k == kNz - 1;
            const double jitter = edge ? 20.0 : 50.0;
            // The main row keeps its y and the main column its x, so the main roads stay on their
            // axes. Their junctions still slide along the road, except the crossing itself, which
            // does not move.
            if (k != mainRow) p.y += layout.Range(-jitter, jitter);
            if (i != mainCol) p.x += layout.Range(-jitter, jitter);
            grid[k * kNx + i] = net.AddJunction(p);
        }
    }
    auto at = [&](int i, int k) { return grid[k * kNx + i]; };
    const StreetSpec mainRoad{12.0, 2, false, Marking::Solid, 3.0, true, kMain};
    const StreetSpec local{8.5, 2, false, Marking::Dashed, 2.5, false, kLocal};
    std::vector<int> removable;
    auto link = [&](int i0, int k0, int i1, int k1, bool main) {
        const int a = at(i0, k0);
        const int b = at(i1, k1);
        // Main roads are nearly straight. Local streets bow by at least 0.05 to either side, so
        // none of them comes out straight by chance.
        const double bow = main ? layout.Range(-0.03, 0.03) : layout.Range(0.05, 0.15) * (layout.Chance(0.5) ? 1.0 : -1.0);
        const int s = net.AddStreet(a, b, Curve(net.junctions[static_cast<std::size_t>(a)].pos, net.junctions[static_cast<std::size_t>(b)].pos, bow, !main && layout.Chance(0.35)), main ? mainRoad : local);
        // Streets on the outer ring are left out of removable, as are the main roads, so both
        // survive the thinning.
        const bool edge = (k0 == k1 && (k0 == 0 || k0 == kNz - 1)) || (i0 == i1 && (i0 == 0 || i0 == kNx - 1));
        if (!main && !edge) removable.push_back(s);
    };
    for (int k = 0; k < kNz; ++k) {
        for (int i = 0; i + 1 < kNx; ++i) link(i, k, i + 1, k, k == mainRow);
    }
    for (int i = 0; i < kNx; ++i) {
        for (int k = 0; k + 1 < kNz; ++k) link(i, k, i, k + 1, i == mainCol);
    }
    // Thin the lattice into larger, irregular blocks; every junction keeps two streets so the
    // survivors merge into long curving roads.
    layout.Shuffle(removable);
    int removed = 0;
    // The lattice has 178 streets; without 18 main and 36 ring streets 124 remain, and 36 percent
    // of that is 44. This is an upper limit, since the loop may run out of streets it can remove.
    const int target = static_cast<int>(removable.size() * 0.36);
    for (int s : removable) {
        if (removed >= target) break;
        const Street& st = net.streets[static_cast<std::size_t>(s)];
        // A removal takes one arm from each end, so both need three or more beforehand to keep
        // two.
        if (net.Degree(st.a) <= 2 || net.Degree(st.b) <= 2) continue;
        net.RemoveStreet(s);
        if (!Connected(net)) {
            // Undoes RemoveStreet by hand: the flag is cleared and the index goes back into the
            // arm lists of both ends. Leaving out either list would make later Degree and
            // Connected answers wrong.
            net.streets[static_cast<std::size_t>(s)].removed = false;
            net.junctions[static_cast<std::size_t>(st.a)].arms.push_back(s);
            net.junctions[static_cast<std::size_t>(st.b)].arms.push_back(s);
            continue;
        }
        ++removed;
    }
    // The street and junction numbers kept in grid and removable belong to the lattice stage and
    // are not read after this point.
    net.Compact();
    const Vec2 innerLo = origin + Vec2(30.0);
    const Vec2 innerHi = origin + Vec2((kNx - 1) * kStep, (kNz - 1) * kStep) - Vec2(30.0);
    auto inside = [&](Vec2 p) { return p.x > innerLo.x && p.y > innerLo.y && p.x < innerHi.x && p.y < innerHi.y; };
    // Measures to the centre lines of all streets still present, the parent included, so room must
    // be smaller than the distance a branch reaches from its parent.
    auto roomyAt = [&](Vec2 p, double room) {
        for (const Street& o : net.streets) {
            if (!o.removed && DistancePointPolyline(p, o.centre) < room) return false;
        }
        return true;
    };
    const StreetSpec closeSpec{8.0, 2, false, Marking::None, 2.5, false, kCulDeSac};
    // Crescents: loops that leave a street and come back to it round the inside of a block.
    int crescents = 0;
    // Most of the conditions below can reject a candidate, so the number of attempts is capped as
    // well as the number of crescents. A rejected attempt still uses up draws.
    for (int attempt = 0; attempt < 400 && crescents < 16; ++attempt) {
        const int s = layout.Int(0, static_cast<int>(net.streets.size()) - 1);
        const Street st = net.streets[static_cast<std::size_t>(s)];
        if (st.removed || st.spec.zone != kLocal) continue;
        const double len = PolylineLength(st.centre);
        // 220 keeps the range for s1 valid: with the largest span of 100 the upper limit is 220 -
        // 60 - 100 = 60, equal to the lower one. Both mouths thus stay at least 60 from the
        // street's ends.
        if (len < 220.0) continue;
        const double span = layout.Range(70.0, 100.0);
        const double s1 = layout.Range(60.0, len - 60.0 - span);
        const double s2 = s1 + span;
        const double side = layout.Chance(0.5) ? 1.0 : -1.0;
        const double depth = layout.Range(75.0, 115.0);
        const Vec2 p1 = PointAt(st.centre, s1);
        const Vec2 p2 = PointAt(st.centre, s2);
        const Vec2 n1 = Right(TangentAt(st.centre, s1)) * side;
        const Vec2 n2 = Right(TangentAt(st.centre, s2)) * side;
        const Polyline path = RoundCorners({p1, p1 + n1 * depth, p2 + n2 * depth, p2}, 30.0, 6.0);
        const double plen = PolylineLength(path);
        if (!inside(p1 + n1 * depth) || !inside(p2 + n2 * depth)) continue;
        // The first and last 30 of the loop touch the parent street and would fail the clearance
        // test, so just the part between is checked.
        if (!net.CanAdd(SubPolyline(path, 30.0, plen - 30.0), closeSpec.width, -1, -1, 22.0)) continue;
        if (!roomyAt(PointAt(path, plen * 0.5), 60.0)) continue;
        // The far cut comes first. s1 is measured from the start of the street, so it still holds
        // on the first half; cutting at s1 first would make s2 wrong for the remaining piece.
        const int j2 = net.SplitStreet(s, s2);
        // The first half of the split street is the newest but one.
        const int first = static_cast<int>(net.streets.size()) - 2;
        const int j1 = net.SplitStreet(first, s1);
        net.AddStreet(j1, j2, path, closeSpec);
        ++crescents;
    }
    // Cul-de-sacs into the larger blocks.
    int culs = 0;
    for (int attempt = 0; attempt < 1500 && culs < 60; ++attempt) {
        const int s = layout.Int(0, static_cast<int>(net.streets.size()) - 1);
        const Street st = net.streets[static_cast<std::size_t>(s)];
        if (st.removed || st.spec.zone == kCulDeSac) continue;
        const double len = PolylineLength(st.centre);
        // At this length the branch point lies between 51 and 119, well away from both junctions.
        if (len < 170.0) continue;
        const double at = len * layout.Range(0.3, 0.7);
        const Vec2 p = PointAt(st.centre, at);
        const Vec2 t = TangentAt(st.centre, at);
        const double side = layout.Chance(0.5) ? 1.0 : -1.0;
        const double length = layout.Range(85.0, 160.0);
        const double bend = layout.Range(-0.5, 0.5);
        const Vec2 dir0 = Right(t) * side;
        // dir0 and t are at right angles, so this turns the heading by up to half a radian, about
        // 29 degrees, either way.
        const Vec2 dir1 = glm::normalize(dir0 * std::cos(bend) + t * std::sin(bend));
        const Vec2 end = p + dir0 * (length * 0.5) + dir1 * (length * 0.5);
        if (!inside(end)) continue;
        // The first control point lies straight out from the parent and the last one straight
        // behind the end, so the road leaves at a right angle and arrives along dir1.
        const Polyline path = Bezier(p, p + dir0 * (length * 0.45), end - dir1 * (length * 0.3), end, 8.0);
        // The first stretch leaves the parent street and is allowed near it.
        if (!net.CanAdd(SubPolyline(path, 30.0, PolylineLength(path)), closeSpec.width, -1, -1, 16.0)) continue;
        // Even the shortest branch with the strongest bend ends about 80 from where it starts, so
        // its own parent does not normally fail this test.
        if (!roomyAt(end, 48.0)) continue;
        const int j = net.SplitStreet(s, at);
        const int e = net.AddJunction(end);
        net.AddStreet(j, e, path, closeSpec);
        ++culs;
    }
    FinishNetwork(city, 90.0);

    Placer placer(city);
    // A park with a pond in the middle of the suburb, away from the main crossing.
    {
        const Vec2 c{-kStep * 1.5, -kStep * 1.0};
        double best = 1e18;
        Vec2 centre = c;
        // The roomiest spot near the intended place.
        for (int dz = -3; dz <= 3; ++dz) {
            for (int dx = -3; dx <= 3; ++dx) {
                const Vec2 p = c + Vec2(dx * 25.0, dz * 25.0);
                // The sign is flipped so that the smallest d is the spot farthest from a road. On
                // a tie the first spot found stays.
                const double d = -placer.RoadDistance(p);
                if (d < best) {
                    best = d;
                    centre = p;
                }
            }
        }
        // best is negative here: 100 from the nearest road gives -100 and a radius of 88. The park
        // thus keeps 12 clear of the road and never exceeds 110.
        const double r = std::min(110.0, -best - 12.0);
        Polyline park;
        Polyline pond;
        for (int k = 0; k < 20; ++k) {
            const double a = k * kPi / 10.0;
            // The factor swings between 0.84 and 1.0, which gives three soft lobes that never
            // reach beyond r.
            park.push_back(centre + FromAngle(a) * (r * (0.92 + 0.08 * std::sin(3.0 * a))));
            // The pond reaches at most 0.15 + 0.38 = 0.53 of r from the park's centre, and the
            // park's edge is never nearer than 0.84, so the pond stays inside.
            pond.push_back(centre + Vec2(r * 0.15, 0.0) + FromAngle(a) * (r * 0.38 * (0.9 + 0.1 * std::cos(2.0 * a))));
        }
        city.areas.push_back({"park", park});
        city.areas.push_back({"water", pond});
        // The woods loop at the end asks Blocked, which keeps its trees out of the park. The
        // park's own trees are scattered separately just below.
        placer.Block(park);
        Rng trees = rng.Fork(40);
        ScatterInArea(placer, trees, park, "tree", 13.0, 6.0, &pond);
    }

    Rng fuel = rng.Fork(2);
    PlaceFuelZones(city, placer, fuel, 3);

    const Vec2 centre{0.0};  // the main crossing
    Rng build = rng.Fork(3);
    bool schoolPlaced = false;
    PlaceFrontage(
        city, placer, build,
        [&](const Street& st, int, int, Vec2 pos, Rng& r) -> std::optional<Lot> {
            Lot lot;
            const double d = glm::length(pos - centre);
            if (st.spec.zone == kMain && d < 420.0) {
                // The first main-road lot offered between 250 and 420 from the crossing becomes
                // the school. The flag lives outside the callback, so later calls fall through to
                // the shops.
                if (!schoolPlaced && d > 250.0) {
                    schoolPlaced = true;
                    lot.style = Style::Civic;
                    lot.frontage = 70.0;
                    lot.depth = 40.0;
                    lot.height = 11.0;
                    lot.setback = 14.0;
                    lot.colour = 5;
                    lot.gapAfter = 20.0;
                    return lot;
                }
                lot.style = Style::Shop;
                lot.frontage = r.Range(16.0, 30.0);
                lot.depth = r.Range(14.0, 22.0);
                lot.height = r.Range(5.0, 9.0);
                lot.setback = r.Range(2.0, 5.0);
                lot.gapAfter = r.Range(1.0, 5.0);
                lot.colour = r.Int(0, 9);
                return lot;
            }
            // Beyond the shops about three in ten main-road lots stay empty. The draw is made for
            // main roads alone, because the zone test comes first.
            if (st.spec.zone == kMain && r.Chance(0.3)) return std::nullopt;
            lot.style = Style::House;
            lot.frontage = r.Range(10.0, 14.5);
            lot.depth = r.Range(9.0, 12.5);
            lot.height = r.Range(5.5, 8.5);
            lot.setback = r.Range(5.0, 8.5);
            lot.gapAfter = r.Range(8.0, 14.0);
            lot.colour = r.Int(0, 9);
            return lot;
        },
        8.0);

    // Back gardens behind the houses, each with a tree, and bushes out front.
    Rng dress = rng.Fork(4);
    const std::size_t houseCount = city.buildings.size();
    for (std::size_t i = 0; i < houseCount; ++i) {
        const Building b = city.buildings[i];
        if (b.style != Style::House) continue;
        const Vec2 y = b.box.AxisY();
        // Compares the road distance 12 to either side of the house; the side farther from a road
        // is the back. This needs no knowledge of which street the house was built on.
        const Vec2 back = placer.RoadDistance(b.box.centre + y * 12.0) > placer.RoadDistance(b.box.centre - y * 12.0) ? y : -y;
        // Tries the deepest garden first and takes the first that stays 1 clear of the road. If
        // even 10 does not fit, the house has no garden.
        for (double depth : {24.0, 16.0, 10.0}) {
            Box g;
            g.axisX = b.box.axisX;
            g.half = {b.box.half.x + 3.0, depth * 0.5};
            // Starts half a unit behind the back wall. A house 10 deep with a garden of 16 puts
            // the garden between 5.5 and 21.5 from the house centre.
            g.centre = b.box.centre + back * (b.box.half.y + 0.5 + depth * 0.5);
            if (placer.BoxRoadDistance(g) < 1.0) continue;
            city.areas.push_back({"garden", g.Corners()});
            const Vec2 tree = g.centre + back * (depth * 0.2) + b.box.axisX * dress.Range(-b.box.half.x, b.box.half.x);
            if (placer.FurnitureFree(tree, 5.0) && !placer.InBuilding(tree, 2.5)) placer.AddFurniture({"tree", tree, dress.Range(0.0, 360.0)});
            break;
        }
        // Stands 2 in front of the front wall and 1 past a corner, on a random side.
        const Vec2 bush = b.box.centre - back * (b.box.half.y + 2.0) + b.box.axisX * (b.box.half.x + 1.0) * (dress.Chance(0.5) ? 1.0 : -1.0);
        if (placer.RoadDistance(bush) > 3.5 && placer.FurnitureFree(bush, 2.0) && !placer.InBuilding(bush, 1.0)) {
            placer.AddFurniture({"bush", bush, 0.0});
        }
    }
    PlaceAlongStreets(city, placer, dress, "tree", 24.0, 3.8, true,
                      [](const Street& st, int) { return st.spec.zone == kMain; }, 3.0);
    PlaceAlongStreets(city, placer, dress, "lamp", 42.0, 0.6, true, nullptr);
    PlaceAlongStreets(city, placer, dress, "hydrant", 130.0, 0.5, false, nullptr, 15.0);
    PlaceAlongStreets(city, placer, dress, "bin", 90.0, 1.5, true,
                      [](const Street& st, int) { return st.spec.zone == kMain; }, 15.0);
    // Woods in the open spaces the streets leave.
    for (double z = city.min.y + 60.0; z < city.max.y - 40.0; z += 28.0) {
        for (double x = city.min.x + 60.0; x < city.max.x - 40.0; x += 28.0) {
            const Vec2 p{x + dress.Range(-9.0, 9.0), z + dress.Range(-9.0, 9.0)};
            // The cheap rejections come first, so the search through the areas below runs just for
            // points that are otherwise free.
            if (placer.RoadDistance(p) < 45.0 || placer.InBuilding(p, 25.0) || placer.Blocked(p) || !placer.FurnitureFree(p, 14.0)) continue;
            bool garden = false;
            for (std::size_t a = 1; a < city.areas.size() && !garden; ++a) {
                // The distance to one corner is a quick filter before the polygon test. The
                // largest garden, 20.5 by 24, has a diagonal of about 32, so 40 cannot exclude a
                // point inside one. Larger gardens would need a larger limit.
                garden = city.areas[a].kind == "garden" && glm::length(city.areas[a].outline[0] - p) < 40.0 && PointInPolygon(p, city.areas[a].outline);
            }
            if (!garden) placer.AddFurniture({"tree", p, dress.Range(0.0, 360.0)});
        }
    }

    AddBoundary(city);
    FinishGamePoints(city, rng, 800.0);
    return city;
}

}  // namespace citygen
