/*
 * Builds the port city from a seed: five east-west road rows, cross streets and four piers, then
 * the scenery that fits round them. Cut positions are gathered per row, turned into junctions and
 * only then joined by streets, so crossings and pier roads meet at shared junctions. Once the
 * network is finished, a Placer answers questions about roads and taken ground, and the stages run
 * in order of priority: yards, cranes, fuel zones, lots, container stacks, loose sheds, street
 * furniture. Random draws come from forked generators, so the order of the forks is part of the
 * result.
 */
#include "tools/citygen/Cities.h"
#include "tools/citygen/Populate.h"

#include <algorithm>
#include <cmath>

namespace citygen {

namespace {

// Stored as the last field of each StreetSpec and read back as st.spec.zone, which is how the
// placement callbacks tell streets apart. The two full-depth cross streets carry kIndustrial like
// the middle rows; the staggered ones are kConnector.
enum Zone { kQuay = 0, kIndustrial = 1, kTown = 2, kPier = 3, kConnector = 4 };

// Index 0 is the low corner and index 2 the opposite high one. The container code below reads
// zone[0] and zone[2] on that basis, so the corner order must stay. The y of a Vec2 holds the
// ground's z coordinate.
Polyline Rect(Vec2 lo, Vec2 hi) { return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}; }

}  // namespace

City MakePort(std::uint64_t seed) {
    City city;
    city.location = 3;
    city.name = "Saltwater Docks";
    city.character = "port";
    city.seed = seed;
    city.groundKind = "concrete";
    // Warehouse greys and blues, container reds, blues, greens and yellows, brick for the town.
    city.palette = {{0.62, 0.64, 0.66}, {0.50, 0.56, 0.62}, {0.74, 0.72, 0.68}, {0.72, 0.22, 0.18}, {0.18, 0.38, 0.64},
                    {0.22, 0.52, 0.34}, {0.86, 0.66, 0.16}, {0.92, 0.50, 0.14}, {0.60, 0.34, 0.28}, {0.84, 0.80, 0.72}};
    Rng rng(seed);
    // Fork takes one draw from rng, so the order of the Fork calls matters as well as the salt.
    // The child then has its own state: extra draws from layout change roads and yards but not the
    // number sequences of the other stages.
    Rng layout = rng.Fork(1);

    constexpr double kWest = -1600.0;
    constexpr double kEast = 1600.0;
    constexpr double kQuayZ = 480.0;       // centre of the quay road
    constexpr double kWaterZ = kQuayZ + 30.0;
    constexpr double kPierLength = 360.0;
    // Ordered north to south, with z growing southwards. The first row becomes the town street and
    // the last the quay road, and later code picks rows by position (rows[0], rows[3],
    // cuts.back()), so a new row must respect that.
    const std::vector<double> rows = {-860.0, -540.0, -190.0, 140.0, kQuayZ};
    // With these constants the bounds run from (-1710, -1000) to (1710, 990), which leaves 120 of
    // water beyond the pier ends at 870.
    city.min = {kWest - 110.0, rows.front() - 140.0};
    city.max = {kEast + 110.0, kWaterZ + kPierLength + 120.0};

    const StreetSpec quay{14.0, 4, false, Marking::Double, 3.0, true, kQuay};
    const StreetSpec straight{12.0, 2, false, Marking::Solid, 2.5, false, kIndustrial};
    const StreetSpec town{11.0, 2, false, Marking::Dashed, 3.5, true, kTown};
    const StreetSpec connector{11.0, 2, false, Marking::Dashed, 2.0, false, kConnector};
    const StreetSpec pier{10.0, 2, false, Marking::Dashed, 0.0, false, kPier};

    Network& net = city.net;
    // Cross streets: two that run the full depth of the port, the rest staggered per band.
    const std::vector<double> through = {-900.0, 700.0};
    std::vector<std::vector<double>> cuts(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) cuts[r] = {kWest, kEast, through[0], through[1]};
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        double x = kWest + layout.Range(300.0, 520.0);
        while (x < kEast - 250.0) {
            bool clear = true;
            // Keeps a staggered street more than 170 from both full-depth ones. At x = -1075 the
            // gap to -900 is 175 and the street is kept; at -1060 it is 160 and the position is
            // skipped, though x still moves on.
            for (double t : through) clear = clear && std::abs(x - t) > 170.0;
            if (clear) {
                // The cut goes into the rows on both sides of the band, because the street needs a
                // junction at the same x at each end.
                cuts[band].push_back(x);
                cuts[band + 1].push_back(x);
            }
            x += layout.Range(380.0, 640.0);
        }
    }
    // Piers leave the quay road: two loops round their pier and two with a turning bulb.
    const std::vector<double> piers = {-1150.0, -420.0, 260.0, 1080.0};
    for (std::size_t p = 0; p < piers.size(); ++p) {
        // The two legs of a loop are 56 apart, more than the merge distance of 40 below, so they
        // do not collapse into one junction.
        if (p % 2 == 0) {
            cuts.back().push_back(piers[p] - 28.0);
            cuts.back().push_back(piers[p] + 28.0);
        } else {
            cuts.back().push_back(piers[p]);
        }
    }
    std::vector<std::vector<std::pair<double, int>>> rowJunctions(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The merge below compares with the last kept value alone, so it needs ascending order.
        // Sorting also makes neighbours in the list neighbours along the road.
        std::sort(cuts[r].begin(), cuts[r].end());
        // Merge near-duplicates so no street is too short.
        std::vector<double> xs;
        for (double x : cuts[r]) {
            // The leftmost cut of a close group wins: 100, 130 and 145 become 100 and 145, because
            // 145 is measured from 100 and not from the dropped 130.
            if (xs.empty() || x - xs.back() > 40.0) xs.push_back(x);
        }
        for (double x : xs) rowJunctions[r].push_back({x, net.AddJunction({x, rows[r]})});
        const StreetSpec& spec = r == 0 ? town : (r + 1 == rows.size() ? quay : straight);
        for (std::size_t k = 0; k + 1 < rowJunctions[r].size(); ++k) {
            net.AddStreet(rowJunctions[r][k].second, rowJunctions[r][k + 1].second, {}, spec);
        }
    }
    // Finds the junction of row r at x, or gives -1 if the row has none there. Kept positions are
    // more than 40 apart, so a tolerance of 1 can match at most one.
    auto junctionAt = [&](std::size_t r, double x) {
        for (const auto& [jx, id] : rowJunctions[r]) {
            if (std::abs(jx - x) < 1.0) return id;
        }
        return -1;
    };
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        for (const auto& [x, id] : rowJunctions[band]) {
            const int below = junctionAt(band + 1, x);
            // Cuts that belong to the band above have no partner in the next row, so they end here
            // as T-junctions.
            if (below < 0) continue;
            // Comparing doubles exactly works because these x values were copied from the list and
            // never recalculated.
            const bool main = std::find(through.begin(), through.end(), x) != through.end();
            net.AddStreet(id, below, {}, main ? straight : connector);
        }
    }
    // The piers themselves.
    std::vector<Polyline> pierAreas;
    for (std::size_t p = 0; p < piers.size(); ++p) {
        const double x = piers[p];
        const Polyline area = Rect({x - 48.0, kWaterZ - 2.0}, {x + 48.0, kWaterZ + kPierLength});
        pierAreas.push_back(area);
        // The deck ends at 510 + 360 = 870, so a loop turns at 846 and a stub stops at 840.
        const double endZ = kWaterZ + kPierLength - 24.0;
        if (p % 2 == 0) {
            const int a = junctionAt(rows.size() - 1, x - 28.0);
            const int b = junctionAt(rows.size() - 1, x + 28.0);
            const Polyline loop = RoundCorners({{x - 28.0, kQuayZ}, {x - 28.0, endZ}, {x + 28.0, endZ}, {x + 28.0, kQuayZ}}, 22.0, 5.0);
            net.AddStreet(a, b, loop, pier);
        } else {
            const int a = junctionAt(rows.size() - 1, x);
            const int e = net.AddJunction({x, endZ - 6.0});
            net.AddStreet(a, e, {}, pier);
        }
    }
    // The streets must be complete here, since the placer built next is asked for road distances
    // through the rest of the function.
    FinishNetwork(city, 130.0);

    Placer placer(city);
    // The sea south of the quay, the piers standing in it, and walls along every edge.
    city.areas.push_back({"water", Rect({city.min.x, kWaterZ}, city.max)});
    // The blocked rectangle also covers the pier decks. The cranes, stacks and bollards that stand
    // there have their own loops below.
    placer.Block(Rect({city.min.x, kWaterZ}, {city.max.x, city.max.y + 10.0}));
    for (const Polyline& a : pierAreas) city.areas.push_back({"pier", a});
    {
        Barrier quayEdge{"quay", 1.2, {}};
        double x = city.min.x;
        std::vector<double> gaps;
        for (double p : piers) gaps.push_back(p);
        // The wall is drawn from west to east, with x as the end of the last pier passed, so the
        // piers must come in ascending order.
        std::sort(gaps.begin(), gaps.end());
        for (double p : gaps) {
            // The first stretch runs from -1710 to -1198, the west side of the pier at -1150.
            // After it x becomes -1102, where the next stretch starts.
            quayEdge.points = {{x, kWaterZ}, {p - 48.0, kWaterZ}};
            city.barriers.push_back(quayEdge);
            // Three sides of the pier; the side facing the quay stays open for the pier road.
            Barrier edge{"quay", 1.2, {{p - 48.0, kWaterZ}, {p - 48.0, kWaterZ + kPierLength}, {p + 48.0, kWaterZ + kPierLength}, {p + 48.0, kWaterZ}}};
            city.barriers.push_back(edge);
            x = p + 48.0;
        }
        quayEdge.points = {{x, kWaterZ}, {city.max.x, kWaterZ}};
        city.barriers.push_back(quayEdge);
    }
    // Container yards between the quay road and the first straight, in a few stretches.
    std::vector<Polyline> yards;
    // Starts at -1520 and steps by 700, which gives five yards. The first four are 300 to 520
    // wide; the last starts at 1280 or a little later and std::min cuts it off at 1560.
    for (double x0 = kWest + 80.0; x0 < kEast - 300.0; x0 += 700.0) {
        const Polyline yard = Rect({x0 + layout.Range(0.0, 80.0), rows[3] + 30.0}, {std::min(x0 + layout.Range(380.0, 520.0), kEast - 40.0), kQuayZ - 30.0});
        yards.push_back(yard);
        city.areas.push_back({"yard", yard});
        placer.Block(yard);
    }
    auto inYard = [&](Vec2 p) {
        for (const Polyline& y : yards) {
            if (PointInPolygon(p, y)) return true;
        }
        return false;
    };

    // Cranes along the quay apron and the pier sides, booms over the water.
    Rng dress = rng.Fork(4);
    // Cranes go in before the containers, because the stacks below skip spots close to a crane
    // already in city.furniture.
    for (double x = kWest + 60.0; x < kEast - 40.0; x += 95.0) {
        const Vec2 p{x + dress.Range(-10.0, 10.0), kWaterZ - 7.0};
        bool onPier = false;
        // 60 is the pier's half width of 48 plus 12 to spare, so the mouth of a pier stays free of
        // quay cranes.
        for (double px : piers) onPier = onPier || std::abs(p.x - px) < 60.0;
        if (!onPier && placer.RoadDistance(p) > 6.0) placer.AddFurniture({"crane", p, 0.0});
    }
    for (std::size_t p = 0; p < piers.size(); ++p) {
        for (double z = kWaterZ + 50.0; z < kWaterZ + kPierLength - 60.0; z += 75.0) {
            for (int side : {-1, 1}) {
                // 40 from the centre line is 8 inside the pier edge. The two sides get opposite
                // headings, 270 and 90.
                const Vec2 c{piers[p] + side * 40.0, z};
                if (placer.RoadDistance(c) > 5.0) placer.AddFurniture({"crane", c, side < 0 ? 270.0 : 90.0});
            }
        }
    }

    Rng fuel = rng.Fork(2);
    PlaceFuelZones(city, placer, fuel, 3);

    Rng build = rng.Fork(3);
    // The callback returns std::nullopt where no lot is wanted. This pass, the next one, the
    // stacks and the fill all draw from build, so one more draw here changes the buildings after
    // it.
    PlaceFrontage(
        city, placer, build,
        [&](const Street& st, int, int, Vec2 pos, Rng& r) -> std::optional<Lot> {
            Lot lot;
            if (st.spec.zone == kTown) {
                lot.style = r.Chance(0.3) ? Style::Shop : Style::Apartment;
                lot.frontage = r.Range(18.0, 30.0);
                lot.depth = r.Range(14.0, 24.0);
                lot.height = lot.style == Style::Shop ? r.Range(6.0, 9.0) : r.Range(12.0, 24.0);
                lot.setback = r.Range(1.0, 3.0);
                lot.gapAfter = r.Range(2.0, 6.0);
                // Colours are palette indices: 8 and 9 for the town, 0 to 2 for warehouses and
                // sheds, 3 to 7 for containers. Reordering the palette repaints them.
                lot.colour = r.Chance(0.5) ? 8 : 9;
                return lot;
            }
            if (st.spec.zone == kPier || st.spec.zone == kQuay || inYard(pos)) return std::nullopt;
            // The style is drawn first because the size ranges below depend on it.
            lot.style = r.Chance(0.85) ? Style::Warehouse : Style::Office;
            lot.frontage = lot.style == Style::Warehouse ? r.Range(50.0, 110.0) : r.Range(20.0, 30.0);
            lot.depth = lot.style == Style::Warehouse ? r.Range(30.0, 55.0) : r.Range(15.0, 22.0);
            lot.height = lot.style == Style::Warehouse ? r.Range(9.0, 16.0) : r.Range(10.0, 18.0);
            lot.setback = r.Range(8.0, 16.0);
            lot.gapAfter = r.Range(10.0, 22.0);
            lot.colour = r.Int(0, 2);
            return lot;
        },
        10.0);
    // A second row of warehouses behind the first.
    PlaceFrontage(
        city, placer, build,
        [&](const Street& st, int, int, Vec2 pos, Rng& r) -> std::optional<Lot> {
            if (st.spec.zone != kIndustrial || inYard(pos)) return std::nullopt;
            Lot lot;
            lot.style = Style::Warehouse;
            lot.frontage = r.Range(60.0, 120.0);
            lot.depth = r.Range(35.0, 60.0);
            lot.height = r.Range(10.0, 18.0);
            // The deepest lot of the first pass reaches 16 + 55 = 71 back, so a setback of 75 or
            // more puts this row behind it.
            lot.setback = r.Range(75.0, 90.0);
            lot.gapAfter = r.Range(14.0, 30.0);
            lot.colour = r.Int(0, 2);
            return lot;
        },
        40.0);
    // Container stacks in the yards and on the piers, a second row of sheds elsewhere.
    std::vector<Polyline> stackZones = yards;
    // Shrinks the deck from 48 to 34 either side of the centre line, and to z 528 to 854, which
    // keeps stacks off the edges.
    for (const Polyline& a : pierAreas) stackZones.push_back(Rect(a[0] + Vec2(14.0, 20.0), a[2] - Vec2(14.0, 16.0)));
    for (const Polyline& zone : stackZones) {
        const Vec2 lo = zone[0];
        const Vec2 hi = zone[2];
        for (double z = lo.y + 10.0; z < hi.y - 8.0; z += 17.0) {
            for (double x = lo.x + 10.0; x < hi.x - 8.0; x += 16.0) {
                if (build.Chance(0.18)) continue;
                Building b;
                b.box.centre = {x, z};
                b.box.axisX = {1.0, 0.0};
                const int across = build.Int(3, 5);
                // A stack is 12.2 long on a step of 16, leaving 3.8 between neighbours. Five
                // across make 12.5 on a step of 17, leaving 4.5.
                b.box.half = {6.1, 1.25 * across};
                b.height = 2.6 * build.Int(1, 4);
                b.style = Style::Container;
                b.colour = 3 + build.Int(0, 4);
                // Pier slots lie 8 and 24 from the centre line. On a loop pier the slot at 24
                // covers the road leg at 28 and is dropped, while the one at 8 ends at 14.1 and
                // fits between the legs. On a stub pier the slot at 8 lies on the road and the
                // outer one fits.
                if (placer.BoxRoadDistance(b.box) < 3.0 || placer.Overlaps(b.box, 1.0)) continue;
                bool clash = false;
                for (const Furniture& f : city.furniture) clash = clash || (f.kind == "crane" && b.box.Contains(f.pos, 9.0));
                if (!clash) placer.AddBuilding(b);
            }
        }
    }
    PlaceFill(city, placer, build, 70.0, 10.0, [&](Vec2 p, Rng& r) -> std::optional<Building> {
        // Nothing is filled in north of z = -800, which covers the land behind the town street and
        // the first 60 south of it.
        if (p.y < rows[0] + 60.0 || inYard(p)) return std::nullopt;
        Building b;
        b.box.centre = p;
        b.box.axisX = placer.NearestStreetDirection(p);
        const bool silo = r.Chance(0.12);
        b.box.half = silo ? Vec2(9.0, 9.0) : Vec2(r.Range(18.0, 40.0), r.Range(12.0, 22.0));
        b.height = silo ? r.Range(22.0, 34.0) : r.Range(7.0, 13.0);
        b.style = silo ? Style::Civic : Style::Shed;
        b.colour = silo ? 9 : r.Int(0, 2);
        return b;
    });

    PlaceAlongStreets(city, placer, dress, "lamp", 45.0, 0.6, true, [](const Street& st, int) { return st.spec.zone != kPier; });
    PlaceAlongStreets(city, placer, dress, "tree", 18.0, 2.5, true, [](const Street& st, int) { return st.spec.zone == kTown; }, 2.0);
    PlaceAlongStreets(city, placer, dress, "hydrant", 150.0, 0.5, false, nullptr, 20.0);
    PlaceAlongStreets(city, placer, dress, "bench", 60.0, 2.0, true, [](const Street& st, int) { return st.spec.zone == kTown; }, 10.0);
    // Bollards along the pier roads instead of pavements.
    for (const Street& st : city.net.streets) {
        if (st.spec.zone != kPier) continue;
        const double len = PolylineLength(st.trimmed);
        for (double s = 10.0; s < len - 10.0; s += 24.0) {
            const Vec2 t = TangentAt(st.trimmed, s);
            for (int side : {-1, 1}) {
                // Half the road width of 10 plus 1 puts the posts 6 from the centre line, on both
                // sides.
                const Vec2 p = PointAt(st.trimmed, s) + Right(t) * (side * (st.spec.width * 0.5 + 1.0));
                if (placer.RoadDistance(p) > 0.5 && placer.FurnitureFree(p, 2.0) && !placer.InBuilding(p, 1.0)) {
                    placer.AddFurniture({"bollard", p, 0.0});
                }
            }
        }
    }

    AddBoundary(city);
    // Takes rng itself, not a fork. Its state depends on the seed and the four Fork calls alone,
    // however many numbers the stages drew.
    FinishGamePoints(city, rng, 900.0);
    return city;
}

}  // namespace citygen
