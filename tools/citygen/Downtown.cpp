/*
 * Builds a grid city from a seed, and also holds the seed mixing, the choice of city by location
 * and the closing game-point step that the hill town builder calls too. MakeDowntown lays out an
 * uneven street grid, finishes the network, then creates one Placer that the area, building and
 * furniture steps share. Park, plazas and belts are blocked before the frontage lots are placed,
 * and street furniture follows the buildings. Random draws come from numbered forks of one Rng, so
 * the order of draws within a fork is part of the result.
 */
#include "tools/citygen/Cities.h"
#include "tools/citygen/Populate.h"

#include <cmath>

namespace citygen {

namespace {

// Stored in each StreetSpec and read back as spec.zone by the lot and furniture callbacks. The
// numbering is local to this city: 1 is a street here but a ring road in the hill town.
enum Zone { kPerimeter = 0, kStreet = 1, kAvenue = 2 };

// Lists the corners in order round the rectangle without repeating the first; PointInPolygon joins
// the last point to the first by itself.
Polyline Rect(Vec2 lo, Vec2 hi) { return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}; }

}  // namespace

City MakeDowntown(std::uint64_t seed) {
    City city;
    city.location = 1;
    city.name = "Midtown";
    city.character = "downtown";
    city.seed = seed;
    city.groundKind = "concrete";
    city.palette = {{0.55, 0.66, 0.78}, {0.42, 0.52, 0.62}, {0.72, 0.74, 0.76}, {0.80, 0.72, 0.58}, {0.62, 0.36, 0.30},
                    {0.86, 0.84, 0.78}, {0.35, 0.40, 0.46}, {0.66, 0.60, 0.52}, {0.50, 0.58, 0.56}, {0.92, 0.90, 0.86}};
    Rng rng(seed);
    Rng layout = rng.Fork(1);

    constexpr int kNx = 11;
    constexpr int kNz = 9;
    std::vector<double> xs{0.0};
    std::vector<double> zs{0.0};
    for (int i = 1; i < kNx; ++i) xs.push_back(xs.back() + 250.0 + 20.0 * layout.Int(0, 2));
    for (int k = 1; k < kNz; ++k) zs.push_back(zs.back() + 205.0 + 20.0 * layout.Int(0, 2));
    const double cx = xs.back() * 0.5;
    const double cz = zs.back() * 0.5;
    // Centres the grid on the origin. The lot callback below uses length(pos) as the distance from
    // the city centre, so it relies on this shift.
    for (double& x : xs) x -= cx;
    for (double& z : zs) z -= cz;
    city.min = {xs.front() - 130.0, zs.front() - 130.0};
    city.max = {xs.back() + 130.0, zs.back() + 130.0};

    Network& net = city.net;
    std::vector<int> grid(kNx * kNz);
    for (int k = 0; k < kNz; ++k) {
        // Row-major, as at() expects: column 6 of row 3 is 3 * 11 + 6 = 39.
        for (int i = 0; i < kNx; ++i) grid[k * kNx + i] = net.AddJunction({xs[i], zs[k]});
    }
    auto at = [&](int i, int k) { return grid[k * kNx + i]; };
    const int boulevardRow = kNz / 2;

    StreetSpec perimeter{11.0, 2, false, Marking::Dashed, 3.0, false, kPerimeter};
    StreetSpec avenue{14.0, 4, false, Marking::Double, 5.0, true, kAvenue};
    StreetSpec street{10.0, 2, false, Marking::Dashed, 4.0, true, kStreet};
    StreetSpec oneWay{9.0, 2, true, Marking::Lanes, 4.0, true, kStreet};

    // The park takes the blocks between columns 5..7 and rows 2..4.
    const int parkI = 6;
    const int parkK = 3;
    for (int k = 0; k < kNz; ++k) {
        for (int i = 0; i + 1 < kNx; ++i) {
            // Drops row 3 between columns 5 and 7; the second loop likewise drops column 6 between
            // rows 2 and 4. Junction (6, 3), in the middle of the park, gets no street from either
            // loop.
            if (k == parkK && (i == parkI - 1 || i == parkI)) continue;
            StreetSpec spec = oneWay;
            bool east = (k % 2) == 1;
            if (k == 0 || k == kNz - 1) spec = perimeter;
            if (k == boulevardRow) spec = avenue;
            // Direction comes from the order of the two junctions, so even one-way rows swap them.
            // Rows 0, 4 and 8 are two-way, which leaves rows 2 and 6 running towards lower x and
            // rows 1, 3, 5 and 7 towards higher x.
            if (spec.oneWay && !east) {
                net.AddStreet(at(i + 1, k), at(i, k), {}, spec);
            } else {
                net.AddStreet(at(i, k), at(i + 1, k), {}, spec);
            }
        }
    }
    for (int i = 0; i < kNx; ++i) {
        for (int k = 0; k + 1 < kNz; ++k) {
            if (i == parkI && (k == parkK - 1 || k == parkK)) continue;
            StreetSpec spec = street;
            if (i == 0 || i == kNx - 1) spec = perimeter;
            // Tested last, so it wins over the edge rule: columns 1, 4, 7 and 10 become avenues,
            // and column 10 is also an edge.
            if (i % 3 == 1) spec = avenue;
            net.AddStreet(at(i, k), at(i, k + 1), {}, spec);
        }
    }
    FinishNetwork(city, 120.0);

    Placer placer(city);
    const Polyline park = Rect({xs[parkI - 1] + 16.0, zs[parkK - 1] + 16.0}, {xs[parkI + 1] - 16.0, zs[parkK + 1] - 16.0});
    city.areas.push_back({"park", park});
    placer.Block(park);
    // Two plazas with a civic building each.
    std::vector<Vec2> plazaCentres;
    for (auto [pi, pk] : {std::pair{2, 5}, std::pair{8, 1}}) {
        const Vec2 lo{xs[pi] + 14.0, zs[pk] + 14.0};
        const Vec2 hi{xs[pi + 1] - 14.0, zs[pk + 1] - 14.0};
        const Polyline plaza = Rect(lo, hi);
        city.areas.push_back({"plaza", plaza});
        Building hall;
        hall.box.centre = (lo + hi) * 0.5;
        // The caps keep the hall from growing with the block. A block 250 by 205 gives 222 * 0.22
        // = 48.8 and 177 * 0.2 = 35.4, so 45 and 30 apply.
        hall.box.half = {std::min(45.0, (hi.x - lo.x) * 0.22), std::min(30.0, (hi.y - lo.y) * 0.2)};
        hall.height = 28.0;
        hall.style = Style::Civic;
        hall.colour = 5;
        placer.AddBuilding(hall);
        placer.Block(plaza);
        plazaCentres.push_back(hall.box.centre);
        // Gives forks 52 and 58, clear of 1 to 4 used in this function and 10 to 12 in
        // FinishGamePoints.
        Rng dress = rng.Fork(50 + pi);
        ScatterInArea(placer, dress, plaza, "bench", 22.0, 6.0);
    }

    Rng fuel = rng.Fork(2);
    PlaceFuelZones(city, placer, fuel, 3);

    // A green belt between the outer road and the city wall.
    const double belt = 5.5 + 3.0 + 6.0;
    // The first two strips span the full width and the other two fill only the gap between them,
    // so the four do not overlap. Each is 130 - 14.5 = 115.5 deep, where 5.5 is half the perimeter
    // street's width.
    const std::vector<Polyline> belts = {
        Rect(city.min, {city.max.x, zs.front() - belt}), Rect({city.min.x, zs.back() + belt}, city.max),
        Rect({city.min.x, zs.front() - belt}, {xs.front() - belt, zs.back() + belt}),
        Rect({xs.back() + belt, zs.front() - belt}, {city.max.x, zs.back() + belt})};
    for (const Polyline& b : belts) {
        city.areas.push_back({"park", b});
        placer.Block(b);
    }

    const double halfDiag = glm::length(city.max - city.min) * 0.5;
    Rng build = rng.Fork(3);
    // Street walls: tall and close together in the core, lower towards the edge.
    PlaceFrontage(
        city, placer, build,
        [&](const Street& st, int, int, Vec2 pos, Rng& r) -> std::optional<Lot> {
            // Scaled so that 0 is the centre and 1 a corner of the city bounds; the limits 0.34
            // and 0.62 are fractions of that.
            const double d = glm::length(pos) / halfDiag;
            Lot lot;
            lot.setback = r.Range(0.5, 1.5);
            lot.gapAfter = r.Range(1.0, 4.0);
            lot.colour = r.Int(0, 9);
            // On an avenue the Chance call is skipped by the short circuit, so swapping the two
            // operands would change the draws that follow.
            if (d < 0.34 && (st.spec.zone == kAvenue || r.Chance(0.55))) {
                lot.style = Style::Tower;
                lot.frontage = r.Range(32.0, 48.0);
                lot.depth = r.Range(32.0, 48.0);
                // Falls off with distance: the factor is 1.3 at the centre and 0.96 at d = 0.34,
                // so heights run from about 91 to 208.
                lot.height = r.Range(95.0, 160.0) * (1.3 - d);
                lot.colour = r.Chance(0.3) ? 6 : r.Int(0, 2);
                lot.gapAfter = r.Range(4.0, 10.0);
            } else if (d < 0.62) {
                lot.style = r.Chance(0.7) ? Style::Office : Style::Apartment;
                lot.frontage = r.Range(26.0, 44.0);
                lot.depth = r.Range(30.0, 44.0);
                lot.height = r.Range(30.0, 72.0) * (1.25 - d);
            } else {
                lot.style = r.Chance(0.25) ? Style::Shop : Style::Apartment;
                lot.frontage = r.Range(22.0, 36.0);
                lot.depth = r.Range(22.0, 34.0);
                lot.height = lot.style == Style::Shop ? r.Range(7.0, 11.0) : r.Range(15.0, 32.0);
                lot.colour = 3 + r.Int(0, 4);
            }
            return lot;
        },
        4.0);
    // A second, lower row round each block's courtyard.
    PlaceFrontage(
        city, placer, build,
        [&](const Street&, int, int, Vec2, Rng& r) -> std::optional<Lot> {
            Lot lot;
            lot.style = r.Chance(0.5) ? Style::Apartment : Style::Office;
            // Clears the front row, whose deepest lot reaches 1.5 + 48 = 49.5 from the same line.
            lot.setback = r.Range(52.0, 58.0);
            lot.frontage = r.Range(28.0, 46.0);
            lot.depth = r.Range(18.0, 28.0);
            lot.height = r.Range(12.0, 34.0);
            lot.gapAfter = r.Range(6.0, 14.0);
            lot.colour = r.Int(3, 9);
            return lot;
        },
        50.0);

    Rng dress = rng.Fork(4);
    ScatterInArea(placer, dress, park, "tree", 14.0, 6.0);
    for (const Polyline& b : belts) ScatterInArea(placer, dress, b, "tree", 30.0, 8.0);
    // Traffic lights on the corners where an avenue crosses.
    for (const Junction& j : city.net.junctions) {
        // Passes over T-shaped crossings on the edges and beside the park.
        if (j.arms.size() < 4) continue;
        bool major = false;
        for (int s : j.arms) major = major || city.net.streets[static_cast<std::size_t>(s)].spec.zone == kAvenue;
        if (!major) continue;
        for (int s : j.arms) {
            const Street& st = city.net.streets[static_cast<std::size_t>(s)];
            // The pointer difference recovers the junction's index, which works only while j is a
            // reference into the vector and not a copy.
            const Polyline t = city.net.TrimmedFrom(s, static_cast<int>(&j - city.net.junctions.data()));
            const Vec2 u = glm::normalize(t[1] - t[0]);
            // u leads away from the junction, so minus Right(u) is the right-hand side for traffic
            // driving in. On a street 10 wide the light stands 5.8 from the centre line.
            Furniture f{"trafficLight", t[0] + u * 1.0 - Right(u) * (st.spec.width * 0.5 + 0.8), HeadingOf(-u)};
            placer.AddFurniture(f);
        }
    }
    PlaceAlongStreets(city, placer, dress, "tree", 16.0, 3.6, true,
                      [](const Street& st, int) { return st.spec.zone == kAvenue; });
    PlaceAlongStreets(city, placer, dress, "lamp", 32.0, 0.7, true, nullptr);
    PlaceAlongStreets(city, placer, dress, "hydrant", 110.0, 0.5, false, nullptr, 10.0);
    PlaceAlongStreets(city, placer, dress, "bin", 70.0, 1.6, true,
                      [](const Street& st, int) { return st.spec.zone != kPerimeter; }, 15.0);
    PlaceAlongStreets(city, placer, dress, "bench", 90.0, 2.4, true,
                      [](const Street& st, int) { return st.spec.zone == kAvenue; }, 20.0);

    AddBoundary(city);
    FinishGamePoints(city, rng, 850.0);
    return city;
}

// Gives each location its own seed under one base: base 7 and location 3 give 73. Locations of 10
// or more would run into the next base's seeds.
std::uint64_t CitySeed(std::uint64_t baseSeed, int location) { return baseSeed * 10 + static_cast<std::uint64_t>(location); }

// Any number other than 1 to 3 builds the hill town, which records itself as location 4 while its
// seed still uses the number passed in.
City MakeCity(int location, std::uint64_t baseSeed) {
    const std::uint64_t seed = CitySeed(baseSeed, location);
    switch (location) {
        case 1: return MakeDowntown(seed);
        case 2: return MakeSuburb(seed);
        case 3: return MakePort(seed);
        default: return MakeHillTown(seed);
    }
}

// Takes the builder's root Rng and forks 10, 11 and 12 from it, so builders should keep those
// numbers free for pickups, traffic and missions.
void FinishGamePoints(City& city, Rng& rng, double trafficLoopSize) {
    Rng points = rng.Fork(10);
    PlacePickups(city, points, 48, 12, 12, 8);
    Rng traffic = rng.Fork(11);
    PlaceTraffic(city, traffic, trafficLoopSize);
    Rng missions = rng.Fork(12);
    PlaceMissions(city, missions);
}

}  // namespace citygen
