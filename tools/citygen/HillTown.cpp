/*
 * Builds a town on a hill from a seed: a sampled height grid, four winding ring roads, slanted
 * roads between them, then buildings, rails, trees and game points. Roads ask ringJunction for a
 * place on a ring, and the angles it records later cut the rings into streets. The terrain is
 * stored in the city before the first road is added, and the network is finished before the Placer
 * is created and trimmed streets are read. Separate forks of one Rng feed layout, fuel, buildings
 * and dressing.
 */
#include "tools/citygen/Cities.h"
#include "tools/citygen/Populate.h"

#include <algorithm>
#include <cmath>

namespace citygen {

namespace {

enum Zone { kOldTown = 0, kRing = 1, kValley = 2, kSlope = 3, kSerpentine = 4 };

struct Hill {
    // Adds a broad mound at the origin, a smaller one at (980, 720) and a ripple that fades
    // outwards. The summit comes to about 58 + 4.4 + 2 = 64.4, the second mound adding almost
    // nothing there. The ripple can outweigh the constant 2 far from both mounds, hence the floor
    // at 0.
    double Height(Vec2 p) const {
        const double d = glm::length(p);
        const double main = 58.0 * std::exp(-(d * d) / (700.0 * 700.0));
        const Vec2 q = p - Vec2(980.0, 720.0);
        const double second = 20.0 * std::exp(-glm::dot(q, q) / (320.0 * 320.0));
        const double ripple = 5.0 * std::sin(p.x / 310.0 + 1.3) * std::cos(p.y / 270.0 - 0.4) * std::exp(-(d * d) / (1500.0 * 1500.0));
        return std::max(0.0, main + second + ripple + 2.0);
    }
};

// A winding ring: radius varies round the hill so the road follows no perfect circle.
struct Ring {
    double radius;
    double a1, p1, a2, p2;
    // The whole multiples 3 and 5 of theta make the ring close on itself, so At(0) and At(2 pi)
    // agree. With the amplitudes drawn below, the radius strays at most 9 percent, which keeps
    // neighbouring rings from meeting.
    Vec2 At(double theta) const {
        const double r = radius * (1.0 + a1 * std::sin(3.0 * theta + p1) + a2 * std::sin(5.0 * theta + p2));
        return FromAngle(theta) * r;
    }
    Polyline Arc(double t0, double t1) const {
        Polyline out;
        // Steps are about 10 long, judged by the mean radius. t1 must lie beyond t0, so a caller
        // crossing zero adds a full turn first.
        const int n = std::max(2, static_cast<int>(std::ceil((t1 - t0) * radius / 10.0)));
        for (int k = 0; k <= n; ++k) out.push_back(At(t0 + (t1 - t0) * k / n));
        return out;
    }
};

// Brings angles into [0, 2 pi), so that sorting the ring lists by angle gives their order round
// the ring.
double Wrap2Pi(double a) {
    while (a < 0.0) a += 2.0 * kPi;
    while (a >= 2.0 * kPi) a -= 2.0 * kPi;
    return a;
}

}  // namespace

City MakeHillTown(std::uint64_t seed) {
    City city;
    city.location = 4;
    city.name = "Eagle Hill";
    city.character = "hilltown";
    city.seed = seed;
    city.groundKind = "grass";
    city.palette = {{0.86, 0.70, 0.42}, {0.76, 0.42, 0.28}, {0.94, 0.90, 0.80}, {0.98, 0.97, 0.94}, {0.94, 0.86, 0.58},
                    {0.62, 0.64, 0.44}, {0.70, 0.68, 0.64}, {0.64, 0.34, 0.26}, {0.92, 0.76, 0.72}, {0.56, 0.66, 0.76}};
    Rng rng(seed);
    Rng layout = rng.Fork(1);
    city.min = {-1420.0, -1420.0};
    city.max = {1420.0, 1420.0};

    // The ground: sampled, rounded to what the file keeps, then read back bilinearly by
    // everything else so roads, points and buildings sit exactly on it.
    const Hill hill;
    Terrain terrain;
    terrain.cell = 16.0;
    terrain.origin = city.min;
    // The extra column turns cells into sample points, and ceil lets the grid reach past the edge:
    // 2840 / 16 = 177.5 gives 178 cells and 179 columns, the last at 1428.
    terrain.cols = static_cast<int>(std::ceil((city.max.x - city.min.x) / terrain.cell)) + 1;
    terrain.rows = static_cast<int>(std::ceil((city.max.y - city.min.y) / terrain.cell)) + 1;
    for (int z = 0; z < terrain.rows; ++z) {
        for (int x = 0; x < terrain.cols; ++x) {
            // Stored row by row with x running fastest, so sample (x, z) sits at z * cols + x.
            terrain.heights.push_back(Round2(hill.Height(terrain.origin + Vec2(x, z) * terrain.cell)));
        }
    }
    city.terrain = terrain;

    std::vector<Ring> rings;
    for (double r : {235.0, 520.0, 860.0, 1200.0}) {
        // Braces fix the evaluation order from left to right, so the draws always reach the same
        // fields.
        rings.push_back({r, layout.Range(0.03, 0.06), layout.Range(0.0, 6.28), layout.Range(0.015, 0.03), layout.Range(0.0, 6.28)});
    }
    Network& net = city.net;
    std::vector<std::vector<std::pair<double, int>>> onRing(rings.size());
    auto ringJunction = [&](std::size_t k, double theta) {
        theta = Wrap2Pi(theta);
        for (const auto& [t, id] : onRing[k]) {
            // Reuses a junction less than 90 away along the ring, so that roads arriving close
            // together share it. WrapAngle makes 0.01 and 6.27 count as neighbours. The junction
            // returned may sit at another angle than requested, which is why callers read its
            // position back from the network.
            const double d = std::abs(WrapAngle(t - theta)) * rings[k].radius;
            if (d < 90.0) return id;
        }
        const int id = net.AddJunction(rings[k].At(theta));
        onRing[k].push_back({theta, id});
        return id;
    };

    const StreetSpec oldTown{8.0, 2, false, Marking::None, 2.5, false, kOldTown};
    const StreetSpec ring{9.0, 2, false, Marking::Dashed, 2.0, false, kRing};
    const StreetSpec valley{11.0, 2, false, Marking::Dashed, 2.5, true, kValley};
    const StreetSpec slope{8.5, 2, false, Marking::Solid, 1.5, false, kSlope};
    const StreetSpec serpentine{8.5, 2, false, Marking::Solid, 0.0, false, kSerpentine};

    // The old town: two streets crossing at the square on the summit.
    const int square = net.AddJunction({0.0, 0.0});
    const double crossTurn = layout.Range(0.2, 0.5);
    for (int k = 0; k < 4; ++k) {
        const double t = crossTurn + k * kPi * 0.5;
        const int j = ringJunction(0, t);
        const Vec2 end = net.junctions[static_cast<std::size_t>(j)].pos;
        // Pushes the middle of the street up to 18 sideways, so that the four streets bend instead
        // of running straight out from the square.
        const Vec2 mid = end * 0.5 + Right(glm::normalize(end)) * layout.Range(-18.0, 18.0);
        net.AddStreet(square, j, Bezier({0.0, 0.0}, mid * 0.7, mid * 1.2, end, 6.0), oldTown);
    }
    // Roads up the slopes between the rings, each climbing at a slant and winding a little;
    // one of them is a switchback.
    const int counts[3] = {4, 5, 6};
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        const double base = layout.Range(0.0, 6.28);
        for (int c = 0; c < counts[k]; ++c) {
            // Spreads the roads evenly round the ring with a small jitter. tOut adds a slant of
            // 0.18 to 0.32 radians either way, so the road climbs across the slope.
            const double tIn = base + c * 2.0 * kPi / counts[k] + layout.Range(-0.12, 0.12);
            const double slant = layout.Range(0.18, 0.32) * (layout.Chance(0.5) ? 1.0 : -1.0);
            const double tOut = tIn + slant;
            const int a = ringJunction(k, tIn);
            const int b = ringJunction(k + 1, tOut);
            const Vec2 pa = net.junctions[static_cast<std::size_t>(a)].pos;
            const Vec2 pb = net.junctions[static_cast<std::size_t>(b)].pos;
            if (k == 1 && c == 2) {
                // Switchback: three legs across the slope joined by tight bends.
                const Vec2 radial = glm::normalize(pa);
                const Vec2 along = Right(radial) * (slant > 0 ? -1.0 : 1.0);
                // A quarter of the outward distance between the ends, not a height. The legs use
                // 0.6 + 1 + 1 + 0.8 = 3.4 of these, and the final run to pb covers the remaining
                // 0.6.
                const double rise = (glm::length(pb) - glm::length(pa)) / 4.0;
                const double leg = 150.0;
                const Vec2 z1 = pa + radial * (rise * 0.6) + along * (leg * 0.5);
                // Sideways, the corners lie at +0.5, -0.5, +0.5 and +0.1 of a leg. The first swing
                // goes away from the side on which pb lies, which makes room for the bends.
                const Vec2 z2 = z1 + radial * rise - along * leg;
                const Vec2 z3 = z2 + radial * rise + along * leg;
                const Vec2 z4 = z3 + radial * (rise * 0.8) - along * (leg * 0.4);
                net.AddStreet(a, b, RoundCorners({pa, z1, z2, z3, z4, pb}, 22.0, 5.0), serpentine);
                continue;
            }
            const Vec2 d = pb - pa;
            const Vec2 side = Right(glm::normalize(d)) * (glm::length(d) * layout.Range(0.18, 0.3));
            // Opposite offsets at one third and two thirds of the way bend the road into an S.
            net.AddStreet(a, b, Bezier(pa, pa + d / 3.0 + side, pa + d * (2.0 / 3.0) - side, pb, 6.0), slope);
        }
    }
    // The rings themselves, cut into streets between their junctions.
    for (std::size_t k = 0; k < rings.size(); ++k) {
        auto& list = onRing[k];
        // Junctions were recorded in the order roads asked for them; sorting by angle makes list
        // neighbours ring neighbours.
        std::sort(list.begin(), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto [t0, a] = list[i];
            // The modulo pairs the last junction with the first. The pair is copied, so raising t1
            // below leaves the list untouched.
            auto [t1, b] = list[(i + 1) % list.size()];
            // Carries the closing arc over zero: from 5.9 to 0.2 becomes 5.9 to 6.48. Equality
            // counts too, so a lone junction would get the whole ring.
            if (t1 <= t0) t1 += 2.0 * kPi;
            net.AddStreet(a, b, rings[k].Arc(t0, t1), k + 1 == rings.size() ? valley : ring);
        }
    }
        // Comes after the last AddStreet and before the Placer and the guard rails, which work
        // from the finished streets.
        FinishNetwork(city, 90.0);

    Placer placer(city);
    // The square on the summit with its church.
    Polyline squareArea;
    for (int k = 0; k < 16; ++k) squareArea.push_back(FromAngle(k * kPi / 8.0 + 0.2) * 34.0);
    city.areas.push_back({"plaza", squareArea});
    {
        Building church;
        // Points midway between two of the four old-town streets, which leave the square a quarter
        // turn apart.
        const Vec2 dir = FromAngle(crossTurn + kPi * 0.25);
        church.box.centre = dir * 52.0;
        church.box.axisX = Right(dir);
        // The second half extent lies along dir, so the church spans 36 to 68 from the centre and
        // stays 2 clear of the square's radius of 34.
        church.box.half = {9.0, 16.0};
        church.height = 26.0;
        church.style = Style::Civic;
        church.colour = 3;
        // Tested before the square is blocked, so that block plays no part in the answer. If the
        // spot is taken, the town has no church.
        if (placer.BoxFree(church.box, 1.0, 2.0)) placer.AddBuilding(church);
    }
    placer.Block(squareArea);
    // Guard rails along the switchback, which has no pavement.
    for (const Street& st : city.net.streets) {
        if (st.spec.zone != kSerpentine) continue;
        const double len = PolylineLength(st.trimmed);
        // Leaves 12 open at each end where the road meets its junctions. A street of 24 or less
        // gives an empty core, and so a rail without points.
        const Polyline core = SubPolyline(st.trimmed, 12.0, len - 12.0);
        for (int side : {-1, 1}) {
            // The sign picks the side: the rails run 4.25 + 0.8 = 5.05 either side of the centre
            // line.
            city.barriers.push_back({"guardrail", 0.8, Resample(OffsetPolyline(core, side * (st.spec.width * 0.5 + 0.8)), 8.0)});
        }
    }

    Rng fuel = rng.Fork(2);
    PlaceFuelZones(city, placer, fuel, 3);

    Rng build = rng.Fork(3);
    PlaceFrontage(
        city, placer, build,
        [&](const Street& st, int, int, Vec2 pos, Rng& r) -> std::optional<Lot> {
            const double d = glm::length(pos);
            Lot lot;
            if (st.spec.zone == kSerpentine) return std::nullopt;
            // Takes in the whole inner ring, which reaches at most 235 * 1.09 = 256 from the
            // centre.
            if (d < 280.0) {
                lot.style = r.Chance(0.3) ? Style::Shop : Style::Apartment;
                lot.frontage = r.Range(9.0, 16.0);
                lot.depth = r.Range(10.0, 16.0);
                lot.height = r.Range(9.0, 16.0);
                lot.setback = r.Range(0.3, 1.0);
                lot.gapAfter = r.Range(0.5, 2.0);
                lot.colour = r.Int(0, 4);
                return lot;
            }
            // Valley lots that fail this draw fall through to the house rules. There about 35
            // percent become larger buildings, 49 percent houses and 16 percent stay empty.
            if (st.spec.zone == kValley && r.Chance(0.35)) {
                lot.style = r.Chance(0.5) ? Style::Shop : Style::Apartment;
                lot.frontage = r.Range(16.0, 28.0);
                lot.depth = r.Range(12.0, 20.0);
                lot.height = r.Range(7.0, 15.0);
                lot.setback = r.Range(2.0, 4.0);
                lot.gapAfter = r.Range(3.0, 10.0);
                lot.colour = r.Int(0, 9);
                return lot;
            }
            if (r.Chance(0.25)) return std::nullopt;
            lot.style = Style::House;
            lot.frontage = r.Range(11.0, 17.0);
            lot.depth = r.Range(10.0, 14.0);
            lot.height = r.Range(6.0, 9.0);
            lot.setback = r.Range(4.0, 9.0);
            lot.gapAfter = r.Range(10.0, 26.0);
            lot.colour = r.Int(0, 9);
            return lot;
        },
        6.0);
    // The old town fills in behind its street fronts.
    PlaceFill(city, placer, build, 20.0, 3.0, [&](Vec2 p, Rng& r) -> std::optional<Building> {
        // Holds the fill to the inner town and off the square, which is tested here against its
        // own outline.
        if (glm::length(p) > 250.0 || PointInPolygon(p, squareArea)) return std::nullopt;
        Building b;
        b.box.centre = p;
        b.box.axisX = placer.NearestStreetDirection(p);
        b.box.half = {r.Range(5.0, 8.0), r.Range(5.0, 8.0)};
        b.height = r.Range(8.0, 14.0);
        b.style = Style::Apartment;
        b.colour = r.Int(0, 4);
        return b;
    });

    Rng dress = rng.Fork(4);
    PlaceAlongStreets(city, placer, dress, "lamp", 40.0, 0.5, true, [](const Street& st, int) { return st.spec.zone != kSerpentine; });
    PlaceAlongStreets(city, placer, dress, "tree", 22.0, 2.6, true, [](const Street& st, int) { return st.spec.zone == kValley; }, 3.0);
    PlaceAlongStreets(city, placer, dress, "hydrant", 140.0, 0.5, false, [](const Street& st, int) { return st.spec.zone != kSerpentine; }, 15.0);
    ScatterInArea(placer, dress, squareArea, "bench", 16.0, 3.0);
    // Woods on the slopes, thicker in patches.
    for (double z = city.min.y + 30.0; z < city.max.y - 30.0; z += 19.0) {
        for (double x = city.min.x + 30.0; x < city.max.x - 30.0; x += 19.0) {
            // Jitter of up to 7 on a grid of 19 can bring two trees within 5 of each other; the
            // FurnitureFree test below then turns the later one away.
            const Vec2 p{x + dress.Range(-7.0, 7.0), z + dress.Range(-7.0, 7.0)};
            const double patch = std::sin(p.x / 173.0 + 0.7) * std::cos(p.y / 211.0 - 1.1) + 0.5 * std::sin((p.x + p.y) / 97.0);
            // Two overlapping waves form the patches. Where their sum is under 0.1, a spot still
            // has a 12 percent chance, which leaves scattered trees between the woods.
            if (patch < 0.1 && !dress.Chance(0.12)) continue;
            if (placer.RoadDistance(p) < 14.0 || placer.InBuilding(p, 7.0) || !placer.FurnitureFree(p, 9.0)) continue;
            // The heading is drawn only for spots that pass, so changing a clearance above shifts
            // the draws for later trees as well.
            placer.AddFurniture({"tree", p, dress.Range(0.0, 360.0)});
        }
    }

    AddBoundary(city);
    FinishGamePoints(city, rng, 850.0);
    return city;
}

}  // namespace citygen
