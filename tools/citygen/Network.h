#pragma once
// The street network of a city: junctions joined by streets drawn as centre polylines. Cities
// build it, Finalize() works out how far each street stops short of its junctions and the
// shapes of the junction surfaces and kerb corners.

#include "tools/citygen/Geometry.h"

#include <string>
#include <vector>

namespace citygen {

enum class Marking { None, Dashed, Solid, Double, Lanes };
const char* MarkingName(Marking m);

struct StreetSpec {
    double width = 9.0;      // kerb to kerb
    int lanes = 2;           // all lanes, both directions
    bool oneWay = false;     // traffic only from junction a to junction b
    Marking marking = Marking::Dashed;
    double pavement = 3.0;   // per side; 0 for none
    bool crossings = false;  // zebra crossings at both ends
    int zone = 0;            // city-specific tag read by the building rules
};

struct Junction {
    Vec2 pos{0.0};
    std::vector<int> arms;   // street ids, sorted by angle after Finalize
    bool removed = false;
    // Filled by Finalize:
    double radius = 0.0;     // streets stop this far from pos (bulbs: the bulb radius)
    Polyline outline;        // the junction's road surface, star-shaped around pos
    std::vector<Polyline> corners;  // pavement pieces between neighbouring streets
};

struct Street {
    int a = -1;
    int b = -1;
    Polyline centre;         // from junction a's position to junction b's
    StreetSpec spec;
    bool removed = false;
    // Filled by Finalize:
    double trimA = 0.0;
    double trimB = 0.0;
    Polyline trimmed;        // the drivable street between the junction surfaces
};

class Network {
public:
    int AddJunction(Vec2 pos);
    // `path` runs from junction a to junction b; its ends are snapped onto the junctions.
    int AddStreet(int a, int b, Polyline path, const StreetSpec& spec);
    void RemoveStreet(int s);
    // Cuts a street at arc length `at` with a new junction, returns the junction id.
    int SplitStreet(int s, double at);
    // Drops removed and isolated items, joins streets through junctions of two arms with the
    // same spec, and renumbers everything.
    void Compact();
    // Radii, trims, outlines and corners; throws std::runtime_error when a street is too
    // short for its junctions.
    void Finalize();

    // Unit direction of the street leaving junction j.
    Vec2 ArmDirection(int s, int j) const;
    // The street's trimmed centre line oriented to leave junction j.
    Polyline TrimmedFrom(int s, int j) const;
    int Degree(int j) const { return static_cast<int>(junctions[static_cast<std::size_t>(j)].arms.size()); }
    // Smallest distance from p to any street's kerb (negative: on the road).
    double KerbDistance(Vec2 p) const;
    // Fails (with a message) when two streets cross or come too close away from junctions.
    bool CheckLayout(std::string* error) const;
    bool CanAdd(const Polyline& path, double width, int ignoreJunctionA, int ignoreJunctionB, double clearance) const;

    std::vector<Junction> junctions;
    std::vector<Street> streets;
};

}  // namespace citygen
