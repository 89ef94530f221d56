/*
 * Builds the text of a location file from a finished city. LocationJson fills one ordered JSON
 * tree section by section, so keys are written in the order they are assigned, and Pretty then
 * lays the tree out as text. Plan points have two coordinates; P3 and Line3 round them and put the
 * ground height in the middle, and road and barrier lines go through ForGround before that. The
 * ids of intersections, roads, nav points, traffic routes and missions are plain vector indices,
 * so reordering one of those vectors renumbers its records in the file.
 */
#include "tools/citygen/Writer.h"

#include "tools/citygen/Populate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace citygen {

using Json = nlohmann::ordered_json;

namespace {

// The height is sampled at the rounded point, not at the one passed in, so the written height
// belongs to the written x and z. The plan's y becomes the third number.
Json P3(const City& city, Vec2 p) {
    const Vec2 r = Round2(p);
    return Json::array({r.x, Round2(city.Height(r)), r.y});
}

// Starting from an explicit array makes an empty line come out as [] and not as null.
Json Line3(const City& city, const Polyline& line) {
    Json out = Json::array();
    for (const Vec2& p : line) out.push_back(P3(city, p));
    return out;
}

// Roads on hills are cut into short pieces so they follow the ground.
Polyline ForGround(const City& city, const Polyline& line) {
    // The spacing is half a terrain cell: with cells of 20 the line is resampled at 10. A city
    // without terrain keeps its points as they are.
    return city.terrain ? Resample(line, city.terrain->cell * 0.5) : line;
}

bool Structured(const Json& j) { return j.is_object() || j.is_array(); }

// One element per line for lists of records; short things stay on one line.
void Pretty(std::ostringstream& out, const Json& j, int indent, int depth) {
    // The caller has already written the key in front of the value, so an opening bracket gets no
    // padding; pad is for the closing one and inner for the children.
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    // Only the first element is looked at, so a list is taken to hold one sort of thing. The depth
    // limit of 3 just reaches the heights, nested as root, ground, heightfield, heights, and so
    // gives each row of heights a line of its own.
    if (j.is_array() && depth <= 3 && !j.empty() && Structured(j.front())) {
        out << "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out << inner << j[i].dump() << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "]";
        return;
    }
    // An object is spread over several lines only when at least one value is an object or a list
    // of records. The freeRide object holds two strings, so it stays on one line.
    bool multi = false;
    if (j.is_object() && depth <= 2) {
        for (const auto& item : j.items()) multi = multi || (item.value().is_object() || (item.value().is_array() && !item.value().empty() && Structured(item.value().front())));
    }
    if (!multi) {
        out << j.dump();
        return;
    }
    out << "{\n";
    std::size_t i = 0;
    for (const auto& item : j.items()) {
        // Dumping the key as a JSON string supplies its quotes and escapes.
        out << inner << Json(item.key()).dump() << ": ";
        Pretty(out, item.value(), indent + 2, depth + 1);
        // Counting before the comparison leaves the comma off after the last member.
        out << (++i < j.size() ? ",\n" : "\n");
    }
    out << pad << "}";
}

}  // namespace

std::string LocationJson(const City& city) {
    Json root;
    root["format"] = "zarvic-location";
    root["version"] = 1;
    root["location"] = city.location;
    root["name"] = city.name;
    root["nameKey"] = "location" + std::to_string(city.location) + "_name";
    root["character"] = city.character;
    root["seed"] = city.seed;

    Json ground;
    ground["min"] = Json::array({Round2(city.min.x), Round2(city.min.y)});
    ground["max"] = Json::array({Round2(city.max.x), Round2(city.max.y)});
    ground["kind"] = city.groundKind;
    // Without terrain the heightfield key is left out altogether.
    if (city.terrain) {
        const Terrain& t = *city.terrain;
        Json hf;
        hf["origin"] = Json::array({Round2(t.origin.x), Round2(t.origin.y)});
        hf["cell"] = t.cell;
        hf["cols"] = t.cols;
        hf["rows"] = t.rows;
        Json rows = Json::array();
        for (int z = 0; z < t.rows; ++z) {
            Json row = Json::array();
            // Heights are stored row by row: with 50 columns, x 3 in row 2 is element 2 * 50 + 3 =
            // 103.
            for (int x = 0; x < t.cols; ++x) row.push_back(t.heights[static_cast<std::size_t>(z * t.cols + x)]);
            rows.push_back(row);
        }
        hf["heights"] = rows;
        ground["heightfield"] = hf;
    }
    root["ground"] = ground;

    Json palette = Json::array();
    for (const glm::dvec3& c : city.palette) palette.push_back(Json::array({Round2(c.r), Round2(c.g), Round2(c.b)}));
    root["palette"] = palette;

    Json areas = Json::array();
    // Area outlines, like those of intersections, keep their own points; ForGround is applied to
    // barriers and roads only.
    for (const Area& a : city.areas) areas.push_back({{"kind", a.kind}, {"outline", Line3(city, a.outline)}});
    root["areas"] = areas;

    Json barriers = Json::array();
    for (const Barrier& b : city.barriers) {
        barriers.push_back({{"kind", b.kind}, {"height", Round2(b.height)}, {"points", Line3(city, ForGround(city, b.points))}});
    }
    root["barriers"] = barriers;

    Json intersections = Json::array();
    for (std::size_t j = 0; j < city.net.junctions.size(); ++j) {
        const Junction& jn = city.net.junctions[j];
        Json corners = Json::array();
        for (const Polyline& c : jn.corners) corners.push_back(Line3(city, c));
        intersections.push_back({{"id", j},
                                 {"pos", P3(city, jn.pos)},
                                 {"radius", Round2(jn.radius)},
                                 {"outline", Line3(city, jn.outline)},
                                 {"corners", corners}});
    }
    root["intersections"] = intersections;

    Json roads = Json::array();
    for (std::size_t s = 0; s < city.net.streets.size(); ++s) {
        const Street& st = city.net.streets[s];
        roads.push_back({{"id", s},
                         {"from", st.a},
                         {"to", st.b},
                         {"points", Line3(city, ForGround(city, st.trimmed))},
                         {"width", Round2(st.spec.width)},
                         {"lanes", st.spec.lanes},
                         {"oneWay", st.spec.oneWay},
                         {"markings", MarkingName(st.spec.marking)},
                         {"pavement", Round2(st.spec.pavement)},
                         {"crossings", st.spec.crossings}});
    }
    root["roads"] = roads;

    Json buildings = Json::array();
    for (const Building& b : city.buildings) {
        // A building stands on the lowest ground under its corners and centre, and its height
        // grows by the rise between the corners, so the roof clears the highest corner by the full
        // b.height. With corners at 2 and 3, a centre at 2.5 and a height of 10, the base is 2 and
        // the written height 11, which puts the top at 13.
        double lo = 1e9;
        double hi = -1e9;
        for (const Vec2& c : b.box.Corners()) {
            lo = std::min(lo, city.Height(c));
            hi = std::max(hi, city.Height(c));
        }
        // The centre can lower the base, for a building over a hollow, but it does not raise hi.
        lo = std::min(lo, city.Height(b.box.centre));
        const Vec2 c = Round2(b.box.centre);
        buildings.push_back({{"pos", Json::array({c.x, Round2(lo), c.y})},
                             {"size", Json::array({Round2(b.box.half.x * 2.0), Round2(b.box.half.y * 2.0)})},
                             {"height", Round2(b.height + (hi - lo))},
                             {"rot", Round2(HeadingOf(b.box.AxisY()))},
                             {"style", static_cast<int>(b.style)},
                             {"colour", b.colour}});
    }
    root["buildings"] = buildings;

    Json furniture = Json::array();
    for (const Furniture& f : city.furniture) furniture.push_back({{"kind", f.kind}, {"pos", P3(city, f.pos)}, {"rot", Round2(f.rot)}});
    root["furniture"] = furniture;

    const LaneGraph& nav = city.nav;
    Json navPoints = Json::array();
    for (std::size_t i = 0; i < nav.nodes.size(); ++i) {
        const LaneNode& n = nav.nodes[i];
        // The heights and links of the lane graph run parallel to its nodes, so both need an entry
        // for every node.
        navPoints.push_back({{"id", i},
                             {"pos", Json::array({n.pos.x, nav.heights[i], n.pos.y})},
                             {"road", n.street},
                             {"links", nav.links[i]}});
    }
    root["navPoints"] = navPoints;

    // The two flags choose which optional keys a kind of spot gets. A negative node means the spot
    // has none, and the key is then left out even where nodes are asked for.
    auto spots = [&](const std::vector<Spot>& list, bool heading, bool node) {
        Json out = Json::array();
        for (const Spot& s : list) {
            Json e;
            e["pos"] = P3(city, s.pos);
            if (heading) e["heading"] = Round2(s.heading);
            if (node && s.node >= 0) e["node"] = s.node;
            out.push_back(e);
        }
        return out;
    };
    root["startPoints"] = spots(city.startPoints, true, true);
    root["coinPoints"] = spots(city.coins, false, true);
    root["parkingPoints"] = spots(city.parking, true, false);
    root["nitroPoints"] = spots(city.nitro, false, true);

    Json fuel = Json::array();
    for (const FuelZone& z : city.fuelZones) {
        fuel.push_back({{"pos", P3(city, z.pos)}, {"heading", Round2(z.heading)}, {"size", Json::array({z.size.x, z.size.y, z.size.z})}});
    }
    root["fuelZones"] = fuel;

    Json routes = Json::array();
    Json spawns = Json::array();
    for (std::size_t r = 0; r < city.traffic.size(); ++r) {
        const TrafficRoute& tr = city.traffic[r];
        routes.push_back({{"id", r}, {"closed", true}, {"points", Line3(city, tr.points)}});
        for (std::size_t k = 0; k < tr.points.size(); ++k) {
            // The spawn flags run parallel to the route's points. A spawn repeats its route and
            // point index beside the position, so it can be traced back to the route.
            if (tr.spawn[k]) spawns.push_back({{"route", r}, {"point", k}, {"pos", P3(city, tr.points[k])}});
        }
    }
    root["trafficRoutes"] = routes;
    root["trafficSpawnPoints"] = spawns;

    Json missions;
    missions["startAllowance"] = kStartAllowance;
    missions["freeRide"] = {{"titleKey", "freeride_loc" + std::to_string(city.location) + "_title"},
                            {"descriptionKey", "freeride_loc" + std::to_string(city.location) + "_desc"}};
    Json career = Json::array();
    for (std::size_t m = 0; m < city.missions.size(); ++m) {
        const Mission& ms = city.missions[m];
        Json cps = Json::array();
        for (const Checkpoint& cp : ms.checkpoints) {
            // The height comes from the nav graph and not from P3, so a checkpoint has exactly the
            // position of the nav point it names. The node must be a valid index, as it is not
            // checked here.
            const Vec2 p = nav.nodes[static_cast<std::size_t>(cp.node)].pos;
            cps.push_back({{"node", cp.node},
                           {"pos", Json::array({p.x, nav.heights[static_cast<std::size_t>(cp.node)], p.y})},
                           {"routeLength", cp.routeLength},
                           {"timeLimit", cp.timeLimit}});
        }
        career.push_back({{"id", m},
                          {"titleKey", ms.titleKey},
                          {"descriptionKey", ms.descriptionKey},
                          {"reward", ms.reward},
                          {"xp", ms.xp},
                          {"laps", 1},
                          {"targetSpeed", ms.targetSpeed},
                          {"start", {{"node", ms.start.node}, {"pos", P3(city, ms.start.pos)}, {"heading", Round2(ms.start.heading)}}},
                          {"checkpoints", cps}});
    }
    missions["career"] = career;
    root["missions"] = missions;

    std::ostringstream out;
    Pretty(out, root, 0, 0);
    out << "\n";
    return out.str();
}

}  // namespace citygen
