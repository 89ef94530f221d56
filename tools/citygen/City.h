#pragma once
// Everything the generator knows about one city before it is written out.

#include "tools/citygen/Lanes.h"
#include "tools/citygen/Network.h"
#include "tools/citygen/Random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace citygen {

// Building styles, stored as their index; the location format document lists them.
enum class Style { Tower = 0, Office, Apartment, House, Shop, Warehouse, Container, FuelStation, Civic, Shed };
constexpr int kStyleCount = 10;
const char* StyleName(Style s);

struct Terrain {
    Vec2 origin{0.0};   // world position of sample (0, 0)
    double cell = 16.0;
    int cols = 0;       // samples along x
    int rows = 0;       // samples along z
    std::vector<double> heights;  // row-major, rounded to 2 decimals
    double At(Vec2 p) const;      // bilinear, clamped to the grid
};

struct Building {
    Box box;
    double height = 10.0;
    Style style = Style::Office;
    int colour = 0;
};

struct Furniture {
    std::string kind;
    Vec2 pos{0.0};
    double rot = 0.0;   // heading in degrees
};

struct Area {
    std::string kind;
    Polyline outline;
};

struct Barrier {
    std::string kind;
    double height = 1.0;
    Polyline points;
};

struct Spot {
    Vec2 pos{0.0};
    double heading = 0.0;
    int node = -1;      // navigation node, where the spot sits on one
};

struct FuelZone {
    Vec2 pos{0.0};
    double heading = 0.0;
    glm::dvec3 size{4.0, 3.0, 12.0};
};

struct TrafficRoute {
    Polyline points;
    std::vector<char> spawn;   // per point: a good place to put a car
};

struct Checkpoint {
    int node = -1;
    double routeLength = 0.0;
    int timeLimit = 0;
};

struct Mission {
    std::string titleKey;
    std::string descriptionKey;
    int reward = 0;
    int xp = 0;
    double targetSpeed = 12.0;
    Spot start;
    std::vector<Checkpoint> checkpoints;
};

struct City {
    int location = 1;
    std::string name;
    std::string character;
    std::uint64_t seed = 0;
    Vec2 min{0.0};
    Vec2 max{0.0};
    std::string groundKind = "grass";
    std::optional<Terrain> terrain;
    std::vector<glm::dvec3> palette;

    Network net;
    LaneGraph nav;
    LaneGraph kerb;

    std::vector<Area> areas;
    std::vector<Building> buildings;
    std::vector<Furniture> furniture;
    std::vector<Barrier> barriers;
    std::vector<Spot> startPoints;
    std::vector<Spot> coins;
    std::vector<Spot> parking;
    std::vector<Spot> nitro;
    std::vector<FuelZone> fuelZones;
    std::vector<TrafficRoute> traffic;
    std::vector<Mission> missions;

    double Height(Vec2 p) const { return terrain ? terrain->At(p) : 0.0; }
};

// Rounds to the two decimals the files keep.
double Round2(double v);
Vec2 Round2(Vec2 v);

}  // namespace citygen
