/*
 * Reads a city's JSON file into a LocationData and answers a few questions about the result, such
 * as the ground height at a spot. LoadLocationFile hands the text to ParseLocation, which parses
 * it and lets a Reader fill the data section by section. The sections depend on each other:
 * palette before buildings, intersections before roads, navigation points before whatever refers
 * to them, and traffic routes before spawn points. A bad element is reported and skipped or
 * repaired while the rest is kept; there is no result only when the file cannot be opened, the
 * text is not a JSON object or an exception is caught.
 */
#include "game/city/LocationData.h"

#include "platform/engine/Log.h"

#include "game/city/JsonView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <unordered_set>

namespace game {

using Json = JsonView;

// Blends the four heights around the point, first along x and then along z. Without a usable grid
// the ground is flat at 0.
float GroundData::HeightAt(float x, float z) const {
    if (!heightField || heightField->cols < 2 || heightField->rows < 2) return 0.0f;
    const HeightField& f = *heightField;
    // Positions are turned into cell units and held inside the grid. With 5 columns fx stops at
    // 3.9999, so ix is 3 and ix + 1 is the last column; a point beyond the edge takes the height
    // at the edge.
    const float fx = std::clamp((x - f.origin.x) / f.cell, 0.0f, static_cast<float>(f.cols - 1) - 1e-4f);
    // The origin is a ground point, so its y member holds the world z.
    const float fz = std::clamp((z - f.origin.y) / f.cell, 0.0f, static_cast<float>(f.rows - 1) - 1e-4f);
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    const float tx = fx - static_cast<float>(ix);
    const float tz = fz - static_cast<float>(iz);
    // Heights are stored row after row, with x running inside a row; ReadGround appends them in
    // the same order.
    auto h = [&](int c, int r) { return f.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(f.cols) + static_cast<std::size_t>(c)]; };
    // The heights on the two z rows at this x. With neighbours 0 and 4 and tx = 0.25 the result is
    // 1.
    const float a = h(ix, iz) * (1.0f - tx) + h(ix + 1, iz) * tx;
    const float b = h(ix, iz + 1) * (1.0f - tx) + h(ix + 1, iz + 1) * tx;
    return a * (1.0f - tz) + b * tz;
}

// The index stores positions, not pointers, so it stays right when the data is moved. The returned
// pointer holds only until navPoints changes; an unknown id gives null.
const NavPointData* LocationData::FindNavPoint(int id) const {
    const auto it = navIndexById.find(id);
    return it == navIndexById.end() ? nullptr : &navPoints[static_cast<std::size_t>(it->second)];
}

// Travel time at the target speed plus the allowance, rounded up to a whole number: length 500 at
// speed 15 with allowance 5 is 38.33, so 39. A speed of zero or less gives 0 instead of a division
// by zero.
float CheckpointTimeLimit(float routeLength, float targetSpeed, float startAllowance) {
    if (targetSpeed <= 0.0f) return 0.0f;
    return static_cast<float>(std::ceil(static_cast<double>(routeLength) / static_cast<double>(targetSpeed) +
                                        static_cast<double>(startAllowance)));
}

namespace {

void LogProblem(const std::string& message) { engine::Log::Warning("Location data: " + message); }

// Reads one file into a LocationData, reporting each problem once and skipping only what is
// broken. Accessors check types first: nothing here throws on bad input.
class Reader {
public:
    Reader(std::string source, std::vector<std::string>* problems) : _source(std::move(source)), _problems(problems) {}

    // Messages read like "city.json: roads[3]: missing field 'id'". An empty `where` stands for
    // the root of the document and leaves the middle part out.
    void Problem(const std::string& where, const std::string& what) {
        const std::string message = where.empty() ? _source + ": " + what : _source + ": " + where + ": " + what;
        LogProblem(message);
        if (_problems) _problems->push_back(message);
    }

    // Reports missing required and unknown fields; false when a required one is missing.
    bool Fields(const Json& obj, const std::string& where, std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional) {
        if (!obj.is_object()) {
            Problem(where, "is not an object");
            return false;
        }
        bool ok = true;
        // All missing fields are collected before returning, so one run shows everything that is
        // absent from the object.
        for (const char* key : required) {
            if (!obj.contains(key)) {
                Problem(where, std::string("missing field '") + key + "'");
                ok = false;
            }
        }
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string_view key = it.key();
            const auto known = [&](std::initializer_list<const char*> list) {
                return std::any_of(list.begin(), list.end(), [&](const char* k) { return key == k; });
            };
            // Unknown fields are reported but do not make the object fail, which is how a misspelt
            // optional field comes to light. A new field must be added to the lists its caller
            // passes, or it is reported here.
            if (!known(required) && !known(optional)) Problem(where, "unknown field '" + std::string(key) + "'");
        }
        return ok;
    }

    static bool Number(const Json& v, float& out) {
        if (!v.is_number()) return false;
        // The value is narrowed to float before the finite test, so a number too large for float
        // is refused as well. `out` has been overwritten by then, even when the answer is false.
        out = v.AsFloat();
        return std::isfinite(out);
    }
    // A number written as 3.0 is parsed as a floating-point value and is refused; whole numbers
    // have to be written without a decimal point.
    static bool Integer(const Json& v, int& out) {
        if (!v.is_number_integer()) return false;
        out = v.AsInt();
        return true;
    }
    // The array must have exactly n numbers. Components are stored as they are read, so a failure
    // part way leaves the earlier ones changed.
    static bool Vec(const Json& v, float* out, std::size_t n) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!Number(v[i], out[i])) return false;
        }
        return true;
    }
    // Passing the address of x relies on the members of a glm vector lying next to each other.
    static bool Vec3(const Json& v, glm::vec3& out) { return Vec(v, &out.x, 3); }
    static bool Vec2(const Json& v, glm::vec2& out) { return Vec(v, &out.x, 2); }
    // On failure `out` may hold the points read before the bad one, so callers must drop the
    // element, as they do here.
    static bool Line(const Json& v, std::vector<glm::vec3>& out, std::size_t minCount) {
        if (!v.is_array() || v.size() < minCount) return false;
        out.clear();
        for (const Json& p : v) {
            glm::vec3 q;
            if (!Vec3(p, q)) return false;
            out.push_back(q);
        }
        return true;
    }

    // Field readers: report a wrongly typed field and answer false.
    bool ReadFloat(const Json& obj, const char* key, const std::string& where, float& out) {
        // A missing field counts as success and leaves `out` at its default. True therefore means
        // "nothing wrong here", not "a value was read"; whether the field must exist is decided by
        // Fields. The other field readers work the same way.
        if (!obj.contains(key)) return true;
        if (Number(obj[key], out)) return true;
        Problem(where, std::string("field '") + key + "' must be a number");
        return false;
    }
    bool ReadInt(const Json& obj, const char* key, const std::string& where, int& out) {
        if (!obj.contains(key)) return true;
        if (Integer(obj[key], out)) return true;
        Problem(where, std::string("field '") + key + "' must be a whole number");
        return false;
    }
    bool ReadBool(const Json& obj, const char* key, const std::string& where, bool& out) {
        if (!obj.contains(key)) return true;
        if (obj[key].is_boolean()) {
            out = obj[key].AsBool();
            return true;
        }
        Problem(where, std::string("field '") + key + "' must be true or false");
        return false;
    }
    bool ReadString(const Json& obj, const char* key, const std::string& where, std::string& out) {
        if (!obj.contains(key)) return true;
        if (obj[key].is_string()) {
            out = obj[key].AsString();
            return true;
        }
        Problem(where, std::string("field '") + key + "' must be text");
        return false;
    }
    bool ReadVec3(const Json& obj, const char* key, const std::string& where, glm::vec3& out) {
        if (!obj.contains(key)) return true;
        if (Vec3(obj[key], out)) return true;
        Problem(where, std::string("field '") + key + "' must be [x, y, z]");
        return false;
    }
    // Outlines ask for at least 3 points and open lines for at least 2. Checking it here means
    // later code can rely on those counts for the elements that are kept.
    bool ReadLine(const Json& obj, const char* key, const std::string& where, std::vector<glm::vec3>& out, std::size_t minCount) {
        if (!obj.contains(key)) return true;
        if (Line(obj[key], out, minCount)) return true;
        Problem(where, std::string("field '") + key + "' must be a list of at least " + std::to_string(minCount) + " points [x, y, z]");
        return false;
    }

    // The array under `key`, or nothing. A missing list is reported by Fields() with the rest
    // of its object, so only a wrongly typed one is reported here.
    std::optional<Json> List(const Json& root, const char* key) {
        if (!root.contains(key)) return std::nullopt;
        // The view is returned by value and kept by the caller for its whole loop. Its element
        // cache is filled on the first indexed access, so reading by index does not walk the array
        // again each time.
        Json list = root[key];
        if (!list.is_array()) {
            Problem("", std::string("field '") + key + "' must be a list");
            return std::nullopt;
        }
        return list;
    }

    static std::string At(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

    LocationData Read(const Json& root);

private:
    void ReadGround(const Json& root, LocationData& data);
    void ReadGeometry(const Json& root, LocationData& data);
    void ReadNavigation(const Json& root, LocationData& data);
    void ReadPoints(const Json& root, LocationData& data);
    void ReadTraffic(const Json& root, LocationData& data);
    void ReadMissions(const Json& root, LocationData& data);
    bool ReadStart(const Json& obj, const std::string& where, StartPointData& out);
    // A node reference that names no navigation point is reported and cleared.
    void CheckNode(const LocationData& data, int& node, const std::string& where) {
        // A negative node means "none" and passes silently. Navigation points must have been read
        // before this is called, or each reference would be cleared.
        if (node >= 0 && !data.FindNavPoint(node)) {
            Problem(where, "refers to missing navigation point " + std::to_string(node));
            node = -1;
        }
    }

    std::string _source;
    // Not owned, and may be null; problems then go to the log alone.
    std::vector<std::string>* _problems;
};

LocationData Reader::Read(const Json& root) {
    LocationData data;
    // The answer is ignored on purpose of reading on: a missing section is reported and simply
    // stays empty.
    Fields(root, "",
           {"version", "location", "name", "ground", "roads", "intersections", "navPoints", "startPoints", "coinPoints",
            "parkingPoints", "nitroPoints", "trafficRoutes", "missions"},
           {"format", "nameKey", "character", "seed", "palette", "areas", "barriers", "buildings", "furniture",
            "fuelZones", "trafficSpawnPoints"});
    ReadInt(root, "version", "", data.version);
    // An unsupported version is reported but does not stop the reading.
    if (root.contains("version") && data.version != 1) Problem("", "unsupported version " + std::to_string(data.version));
    ReadInt(root, "location", "", data.location);
    ReadString(root, "name", "", data.name);
    // The default key is built from the location number, so that has to be read first: location 3
    // gives "location3_name". A nameKey in the file then replaces it.
    data.nameKey = "location" + std::to_string(data.location) + "_name";
    ReadString(root, "nameKey", "", data.nameKey);
    ReadString(root, "character", "", data.character);
    if (root.contains("seed")) {
        // The seed has 64 bits, more than ReadInt can return, so it is read by hand. Negative and
        // fractional values are refused and the default stays.
        if (root["seed"].is_number_unsigned()) {
            data.seed = root["seed"].AsUint64();
        } else {
            Problem("", "field 'seed' must be a whole number");
        }
    }
    ReadGround(root, data);
    ReadGeometry(root, data);
    // Must come before ReadPoints and ReadMissions, whose node references are checked against
    // these points.
    ReadNavigation(root, data);
    ReadPoints(root, data);
    ReadTraffic(root, data);
    ReadMissions(root, data);
    return data;
}

void Reader::ReadGround(const Json& root, LocationData& data) {
    if (!root.contains("ground")) return;
    const Json& g = root["ground"];
    // When min or max is missing the whole section ends here, and the height grid is not read
    // either.
    if (!Fields(g, "ground", {"min", "max"}, {"kind", "heightfield"})) return;
    // A wrongly typed corner is reported, but the kind and the height grid are still read.
    if (!Vec2(g["min"], data.ground.min) || !Vec2(g["max"], data.ground.max)) Problem("ground", "fields 'min' and 'max' must be [x, z]");
    ReadString(g, "kind", "ground", data.ground.kind);
    if (!g.contains("heightfield")) return;
    const Json& h = g["heightfield"];
    if (!Fields(h, "ground.heightfield", {"origin", "cell", "cols", "rows", "heights"}, {})) return;
    // The grid is filled in a local object and handed over at the end, so an error half way never
    // leaves part of a grid in the data.
    HeightField field;
    // HeightAt divides by the cell size and needs two points in each direction, hence the lower
    // limits. The tests run in order, so the row count is known to be positive before it is
    // compared as an unsigned size.
    if (!Vec2(h["origin"], field.origin) || !Number(h["cell"], field.cell) || !Integer(h["cols"], field.cols) ||
        !Integer(h["rows"], field.rows) || field.cell <= 0.0f || field.cols < 2 || field.rows < 2 || !h["heights"].is_array() ||
        h["heights"].size() != static_cast<std::size_t>(field.rows)) {
        Problem("ground.heightfield", "is malformed; the ground stays flat");
        return;
    }
    // Each inner array is one row along x, and successive rows step along z.
    for (const Json& row : h["heights"]) {
        if (!row.is_array() || row.size() != static_cast<std::size_t>(field.cols)) {
            Problem("ground.heightfield", "has a row of the wrong length; the ground stays flat");
            return;
        }
        for (const Json& v : row) {
            float x = 0.0f;
            if (!Number(v, x)) {
                Problem("ground.heightfield", "has a height that is not a number; the ground stays flat");
                return;
            }
            field.heights.push_back(x);
        }
    }
    data.ground.heightField = std::move(field);
}

void Reader::ReadGeometry(const Json& root, LocationData& data) {
    // Read before the buildings, which check their colour numbers against it.
    if (const std::optional<Json> list = List(root, "palette")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            glm::vec3 c;
            if (Vec3((*list)[i], c)) {
                data.palette.push_back(c);
            } else {
                Problem(At("palette", i), "must be [r, g, b]");
                // A grey stands in for the bad entry so that later colours keep their numbers;
                // leaving it out would shift the colour of every building that uses a later one.
                data.palette.emplace_back(0.7f);
            }
        }
    }
    if (const std::optional<Json> list = List(root, "areas")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The view is returned by value; binding it to a const reference keeps it alive for
            // the rest of this pass.
            const Json& e = (*list)[i];
            const std::string where = At("areas", i);
            AreaData a;
            if (!Fields(e, where, {"kind", "outline"}, {})) continue;
            if (!ReadString(e, "kind", where, a.kind) || !ReadLine(e, "outline", where, a.outline, 3)) continue;
            data.areas.push_back(std::move(a));
        }
    }
    if (const std::optional<Json> list = List(root, "barriers")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At("barriers", i);
            BarrierData b;
            // The kind is optional, and this is what a barrier without one gets.
            b.kind = "wall";
            if (!Fields(e, where, {"points"}, {"kind", "height"})) continue;
            if (!ReadString(e, "kind", where, b.kind) || !ReadFloat(e, "height", where, b.height) ||
                !ReadLine(e, "points", where, b.points, 2)) {
                continue;
            }
            data.barriers.push_back(std::move(b));
        }
    }
    if (const std::optional<Json> list = List(root, "intersections")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            std::string where = At("intersections", i);
            IntersectionData x;
            if (!Fields(e, where, {"id", "pos"}, {"radius", "outline", "corners"})) continue;
            if (!ReadInt(e, "id", where, x.id) || !ReadVec3(e, "pos", where, x.position) || !ReadFloat(e, "radius", where, x.radius) ||
                !ReadLine(e, "outline", where, x.outline, 3)) {
                continue;
            }
            if (e.contains("corners")) {
                if (!e["corners"].is_array()) {
                    // Bad corners do not cost the intersection itself: it is kept with whichever
                    // corner polygons could be read.
                    Problem(where, "field 'corners' must be a list of polygons");
                } else {
                    for (const Json& c : e["corners"]) {
                        std::vector<glm::vec3> poly;
                        if (Line(c, poly, 3)) {
                            x.corners.push_back(std::move(poly));
                        } else {
                            Problem(where, "a corner is not a list of points [x, y, z]");
                        }
                    }
                }
            }
            data.intersections.push_back(std::move(x));
        }
    }
    // Holds the ids of the intersections that were kept, so a road that ends at a skipped one is
    // treated like a road to an unknown one.
    std::unordered_set<int> junctions;
    for (const IntersectionData& x : data.intersections) junctions.insert(x.id);
    if (const std::optional<Json> list = List(root, "roads")) {
        // The words used in the file for each marking. A new marking needs an entry here to be
        // readable.
        static const std::pair<const char*, RoadMarking> kMarkings[] = {{"none", RoadMarking::None},
                                                                       {"dashed", RoadMarking::Dashed},
                                                                       {"solid", RoadMarking::Solid},
                                                                       {"double", RoadMarking::Double},
                                                                       {"lanes", RoadMarking::Lanes}};
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            std::string where = At("roads", i);
            RoadData r;
            if (!Fields(e, where, {"id", "points", "width"}, {"from", "to", "lanes", "oneWay", "markings", "pavement", "crossings"})) {
                continue;
            }
            // Used when the file names no markings, and it is found in the table like any other
            // word.
            std::string marking = "none";
            if (!ReadInt(e, "id", where, r.id) || !ReadLine(e, "points", where, r.points, 2) || !ReadFloat(e, "width", where, r.width) ||
                !ReadInt(e, "from", where, r.from) || !ReadInt(e, "to", where, r.to) || !ReadInt(e, "lanes", where, r.lanes) ||
                !ReadBool(e, "oneWay", where, r.oneWay) || !ReadString(e, "markings", where, marking) ||
                !ReadFloat(e, "pavement", where, r.pavement) || !ReadBool(e, "crossings", where, r.crossings)) {
                continue;
            }
            where += " (id " + std::to_string(r.id) + ")";
            // Compares a std::string with each entry, so the text is compared and not the pointer.
            const auto m = std::find_if(std::begin(kMarkings), std::end(kMarkings), [&](const auto& k) { return marking == k.first; });
            if (m == std::end(kMarkings)) {
                // The road is kept with the marking a RoadData starts with, since a wrong line
                // style does not make it unusable.
                Problem(where, "unknown markings '" + marking + "'");
            } else {
                r.markings = m->second;
            }
            if (r.lanes < 1) {
                Problem(where, "needs at least one lane");
                r.lanes = 1;
            }
            // Both ends are handled through pointers. A negative end means that no intersection is
            // joined, and an unknown id is turned into that.
            for (int* end : {&r.from, &r.to}) {
                if (*end >= 0 && !junctions.count(*end)) {
                    Problem(where, "refers to missing intersection " + std::to_string(*end));
                    *end = -1;
                }
            }
            data.roads.push_back(std::move(r));
        }
    }
    if (const std::optional<Json> list = List(root, "buildings")) {
        data.buildings.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At("buildings", i);
            BuildingData b;
            // Starts as Office, so a building without a style gets that one; the number is checked
            // before it becomes an enum value.
            int style = static_cast<int>(BuildingStyle::Office);
            if (!Fields(e, where, {"pos", "size", "height"}, {"rot", "style", "colour"})) continue;
            if (!ReadVec3(e, "pos", where, b.position) || !ReadFloat(e, "height", where, b.height) ||
                !ReadFloat(e, "rot", where, b.rotation) || !ReadInt(e, "style", where, style) || !ReadInt(e, "colour", where, b.colour)) {
                continue;
            }
            if (!Vec2(e["size"], b.size)) {
                Problem(where, "field 'size' must be [x, z]");
                continue;
            }
            // Shed is taken as the highest style number, so a style added after it needs this
            // bound moved.
            if (style < 0 || style > static_cast<int>(BuildingStyle::Shed)) {
                Problem(where, "unknown style " + std::to_string(style));
                style = static_cast<int>(BuildingStyle::Office);
            }
            b.style = static_cast<BuildingStyle>(style);
            // With a palette of 4 entries, colour 4 is refused and becomes 0. With no palette
            // there is nothing to compare with, so just negative numbers are refused.
            if (b.colour < 0 || (!data.palette.empty() && b.colour >= static_cast<int>(data.palette.size()))) {
                Problem(where, "colour " + std::to_string(b.colour) + " is not in the palette");
                b.colour = 0;
            }
            data.buildings.push_back(b);
        }
    }
    if (const std::optional<Json> list = List(root, "furniture")) {
        // The words used in the file for each kind. They are separate from KindName, whose text
        // goes into mesh names.
        static const std::pair<const char*, FurnitureKind> kKinds[] = {
            {"lamp", FurnitureKind::Lamp},       {"tree", FurnitureKind::Tree},       {"bush", FurnitureKind::Bush},
            {"bench", FurnitureKind::Bench},     {"bin", FurnitureKind::Bin},         {"hydrant", FurnitureKind::Hydrant},
            {"bollard", FurnitureKind::Bollard}, {"trafficLight", FurnitureKind::TrafficLight}, {"crane", FurnitureKind::Crane}};
        data.furniture.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At("furniture", i);
            FurnitureData f;
            std::string kind;
            if (!Fields(e, where, {"kind", "pos"}, {"rot"})) continue;
            if (!ReadString(e, "kind", where, kind) || !ReadVec3(e, "pos", where, f.position) || !ReadFloat(e, "rot", where, f.rotation)) {
                continue;
            }
            const auto k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& x) { return kind == x.first; });
            if (k == std::end(kKinds)) {
                // Unlike an unknown road marking or building style, an unknown kind drops the
                // item.
                Problem(where, "unknown kind '" + kind + "'");
                continue;
            }
            f.kind = k->second;
            data.furniture.push_back(f);
        }
    }
}

void Reader::ReadNavigation(const Json& root, LocationData& data) {
    const std::optional<Json> list = List(root, "navPoints");
    if (!list) return;
    // The place of each kept point, with its id, for messages in the second pass. Entries match
    // data.navPoints by index, so both lists must grow together.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        std::string where = At("navPoints", i);
        NavPointData p;
        if (!Fields(e, where, {"id", "pos"}, {"road", "links"})) continue;
        if (!ReadInt(e, "id", where, p.id) || !ReadVec3(e, "pos", where, p.position) || !ReadInt(e, "road", where, p.road)) continue;
        where += " (id " + std::to_string(p.id) + ")";
        // The first point with an id keeps it, and links to that id lead to the first one.
        if (data.navIndexById.count(p.id)) {
            Problem(where, "repeats an id already used; the point is left out");
            continue;
        }
        if (e.contains("links")) {
            const Json& links = e["links"];
            bool ok = links.is_array();
            if (ok) {
                // Entries that are not whole numbers are left out and reported once for the list;
                // the valid ids around them stay.
                for (const Json& l : links) {
                    int id = 0;
                    if (Integer(l, id)) {
                        p.links.push_back(id);
                    } else {
                        ok = false;
                    }
                }
            }
            if (!ok) Problem(where, "field 'links' must be a list of point ids");
        }
        // Taken before the push, when the size equals the index the new point is about to get.
        data.navIndexById[p.id] = static_cast<int>(data.navPoints.size());
        data.navPoints.push_back(std::move(p));
        names.push_back(where);
    }
    // Links to points that do not exist are dropped; the rest of the graph stays usable.
    for (std::size_t i = 0; i < data.navPoints.size(); ++i) {
        // This needs a second pass because a point may link to one that comes later in the file.
        NavPointData& p = data.navPoints[i];
        std::vector<int> kept;
        for (int id : p.links) {
            if (data.navIndexById.count(id)) {
                kept.push_back(id);
            } else {
                Problem(names[i], "links to missing point " + std::to_string(id));
            }
        }
        p.links = std::move(kept);
    }
}

// Used for the free start points and for the start of a career mission. The node is not checked
// here, so callers pass it to CheckNode afterwards.
bool Reader::ReadStart(const Json& e, const std::string& where, StartPointData& out) {
    if (!Fields(e, where, {"pos", "heading"}, {"node"})) return false;
    return ReadVec3(e, "pos", where, out.position) && ReadFloat(e, "heading", where, out.heading) && ReadInt(e, "node", where, out.node);
}

void Reader::ReadPoints(const Json& root, LocationData& data) {
    if (const std::optional<Json> list = List(root, "startPoints")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            StartPointData s;
            const std::string where = At("startPoints", i);
            if (!ReadStart((*list)[i], where, s)) continue;
            CheckNode(data, s.node, where);
            data.startPoints.push_back(s);
        }
    }
    // One reader for three lists of the same shape. The flag decides whether a heading is required
    // or optional; it is read in both cases.
    auto pickups = [&](const char* key, std::vector<PickupPointData>& out, bool heading) {
        const std::optional<Json> list = List(root, key);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At(key, i);
            PickupPointData p;
            const bool ok = heading ? Fields(e, where, {"pos", "heading"}, {"node"}) : Fields(e, where, {"pos"}, {"heading", "node"});
            if (!ok) continue;
            if (!ReadVec3(e, "pos", where, p.position) || !ReadFloat(e, "heading", where, p.heading) || !ReadInt(e, "node", where, p.node)) {
                continue;
            }
            CheckNode(data, p.node, where);
            out.push_back(p);
        }
    };
    pickups("coinPoints", data.coinPoints, false);
    // Parking points are the only pickups that must give a heading.
    pickups("parkingPoints", data.parkingPoints, true);
    pickups("nitroPoints", data.nitroPoints, false);
    // A missing list passes both branches without a message and is caught by the empty test at the
    // end, as is a list whose zones were all skipped.
    if (root.contains("fuelZones") && root["fuelZones"].is_array()) {
        const Json& list = root["fuelZones"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string where = At("fuelZones", i);
            FuelZoneData z;
            if (!Fields(e, where, {"pos", "size"}, {"heading"})) continue;
            if (!ReadVec3(e, "pos", where, z.position) || !ReadVec3(e, "size", where, z.size) || !ReadFloat(e, "heading", where, z.heading)) {
                continue;
            }
            data.fuelZones.push_back(z);
        }
    } else if (root.contains("fuelZones")) {
        Problem("", "field 'fuelZones' must be a list");
    }
    // The game needs somewhere to refuel: one clear message however the zones went missing.
    if (data.fuelZones.empty()) Problem("", "no fuel zone");
}

void Reader::ReadTraffic(const Json& root, LocationData& data) {
    if (const std::optional<Json> list = List(root, "trafficRoutes")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At("trafficRoutes", i);
            TrafficRouteData r;
            // A route without an id gets its position in the file's list, counting the routes that
            // are skipped.
            r.id = static_cast<int>(i);
            if (!Fields(e, where, {"points"}, {"id", "closed"})) continue;
            if (!ReadInt(e, "id", where, r.id) || !ReadBool(e, "closed", where, r.closed) || !ReadLine(e, "points", where, r.points, 2)) {
                continue;
            }
            data.trafficRoutes.push_back(std::move(r));
        }
    }
    if (const std::optional<Json> list = List(root, "trafficSpawnPoints")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = At("trafficSpawnPoints", i);
            TrafficSpawnData s;
            if (!Fields(e, where, {"route", "point"}, {"pos"})) continue;
            if (!ReadInt(e, "route", where, s.route) || !ReadInt(e, "point", where, s.point) || !ReadVec3(e, "pos", where, s.position)) continue;
            // `route` is a position in data.trafficRoutes, not a route id, so the routes must
            // already be there. The order of the tests matters: the route has to be in range
            // before its points are looked at.
            if (s.route < 0 || s.route >= static_cast<int>(data.trafficRoutes.size()) || s.point < 0 ||
                s.point >= static_cast<int>(data.trafficRoutes[static_cast<std::size_t>(s.route)].points.size())) {
                Problem(where, "refers to missing route point " + std::to_string(s.route) + "/" + std::to_string(s.point));
                continue;
            }
            // The position is optional; without one the vehicle starts on the route point itself.
            if (!e.contains("pos")) s.position = data.trafficRoutes[static_cast<std::size_t>(s.route)].points[static_cast<std::size_t>(s.point)];
            data.trafficSpawnPoints.push_back(s);
        }
    }
}

void Reader::ReadMissions(const Json& root, LocationData& data) {
    if (!root.contains("missions")) return;
    const Json& m = root["missions"];
    // No field is required, so this fails just when the section is not an object.
    if (!Fields(m, "missions", {}, {"startAllowance", "freeRide", "career"})) return;
    ReadFloat(m, "startAllowance", "missions", data.startAllowance);
    if (m.contains("freeRide")) {
        const Json& f = m["freeRide"];
        // Both text keys have to be present; with one missing, neither is read and the defaults
        // stay.
        if (Fields(f, "missions.freeRide", {"titleKey", "descriptionKey"}, {})) {
            ReadString(f, "titleKey", "missions.freeRide", data.freeRide.titleKey);
            ReadString(f, "descriptionKey", "missions.freeRide", data.freeRide.descriptionKey);
        }
    }
    if (!m.contains("career")) return;
    if (!m["career"].is_array()) {
        Problem("missions", "field 'career' must be a list");
        return;
    }
    const Json& list = m["career"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string where = "missions." + At("career", i);
        CareerMissionData c;
        if (!Fields(e, where, {"id", "titleKey", "descriptionKey", "reward", "xp", "targetSpeed", "start", "checkpoints"}, {"laps"})) continue;
        // Laps are optional and keep their default. A wrong type in any of these fields drops the
        // whole mission.
        if (!ReadInt(e, "id", where, c.id) || !ReadString(e, "titleKey", where, c.titleKey) ||
            !ReadString(e, "descriptionKey", where, c.descriptionKey) || !ReadInt(e, "reward", where, c.reward) ||
            !ReadInt(e, "xp", where, c.xp) || !ReadInt(e, "laps", where, c.laps) || !ReadFloat(e, "targetSpeed", where, c.targetSpeed)) {
            continue;
        }
        // Fields has already made sure that "start" exists; a value of the wrong type is reported
        // inside ReadStart.
        if (!ReadStart(e["start"], where + ".start", c.start)) continue;
        CheckNode(data, c.start.node, where + ".start");
        if (!e["checkpoints"].is_array()) {
            Problem(where, "field 'checkpoints' must be a list");
            continue;
        }
        const Json& cps = e["checkpoints"];
        for (std::size_t k = 0; k < cps.size(); ++k) {
            const std::string cw = where + "." + At("checkpoints", k);
            CheckpointData cp;
            // A bad checkpoint is skipped while the mission goes on with the others. Route length
            // and time limit are taken as the file gives them, not worked out with
            // CheckpointTimeLimit.
            if (!Fields(cps[k], cw, {"node", "pos", "routeLength", "timeLimit"}, {})) continue;
            if (!ReadInt(cps[k], "node", cw, cp.node) || !ReadVec3(cps[k], "pos", cw, cp.position) ||
                !ReadFloat(cps[k], "routeLength", cw, cp.routeLength) || !ReadFloat(cps[k], "timeLimit", cw, cp.timeLimit)) {
                continue;
            }
            CheckNode(data, cp.node, cw);
            c.checkpoints.push_back(cp);
        }
        // Covers both an empty list and one whose checkpoints were all skipped, so each mission
        // that is kept has at least one.
        if (c.checkpoints.empty()) {
            Problem(where, "has no checkpoint; the mission is left out");
            continue;
        }
        data.missions.push_back(std::move(c));
    }
}

// Keeps messages short by leaving the folders out.
std::string FileName(std::string_view path) { return std::filesystem::path(std::string(path)).filename().string(); }

}  // namespace

// A result does not mean that the file was without faults: those are listed in `problems`, when
// given, and in the log. The reader is made outside the try block so that the handler can still
// report through it.
std::optional<LocationData> ParseLocation(std::string_view text, std::string_view sourceName, std::vector<std::string>* problems) {
    Reader reader{std::string(sourceName), problems};
    try {
        // The parser owns the parsed document, and the views merely point into it. Both must live
        // until Read has returned; the text in the result is copied into strings, so nothing
        // refers to the parser afterwards.
        simdjson::dom::parser parser;
        // simdjson reads a little past the end of its input, so the text is copied into a buffer
        // with room for that.
        const simdjson::padded_string padded(text);
        simdjson::dom::element root;
        if (const auto error = parser.parse(padded).get(root); error) {
            reader.Problem("", std::string("is not valid JSON (") + simdjson::error_message(error) + ")");
            return std::nullopt;
        }
        const Json view(root);
        if (!view.is_object()) {
            reader.Problem("", "is not a JSON object");
            return std::nullopt;
        }
        return reader.Read(view);
    } catch (const std::exception& e) {
        // The reader checks types before it reads; this only guards the subsystem border.
        reader.Problem("", std::string("could not be read: ") + e.what());
        return std::nullopt;
    }
}

std::optional<LocationData> LoadLocationFile(const std::string& path, std::vector<std::string>* problems) {
    // Opened as binary so that the bytes reach the parser without line-end translation.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        const std::string message = FileName(path) + ": cannot open " + path;
        // No Reader exists yet, so the message is built by hand. It goes out as an error rather
        // than a warning, because nothing at all can be loaded.
        engine::Log::Error("Location data: " + message);
        if (problems) problems->push_back(message);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which ParseLocation then reports as invalid JSON.
    text << f.rdbuf();
    return ParseLocation(text.str(), FileName(path), problems);
}

}  // namespace game
