#pragma once
// Stages shared by every city: finishing the network and its lane graphs, placing buildings and
// street furniture without touching roads, and the game points (pickups, fuel zones, start
// points, traffic routes, missions).

#include "tools/citygen/City.h"

#include <functional>
#include <optional>

namespace citygen {

// Joins, trims and checks the network, builds both lane graphs, checks that the navigation
// graph is strongly connected and rounds node positions to what the file will hold. Throws
// std::runtime_error with the reason when the city is not drivable.
void FinishNetwork(City& city, double maxSpacing);

// Keeps buildings off roads, pavements, junctions, blocked areas and each other.
class Placer {
public:
    explicit Placer(City& city);

    // Distance from p to the nearest road surface edge (negative: on a road or junction).
    double RoadDistance(Vec2 p) const;
    // Distance from a box to the nearest pavement's outer edge (negative: overlapping).
    double BoxRoadDistance(const Box& box) const;
    bool BoxFree(const Box& box, double roadClearance, double buildingGap) const;
    bool InBuilding(Vec2 p, double margin) const;
    // True when the box comes within `gap` of a building already placed.
    bool Overlaps(const Box& box, double gap) const;
    bool Blocked(Vec2 p) const;
    // Unit direction of the street nearest to p, and its distance.
    Vec2 NearestStreetDirection(Vec2 p, double* distance = nullptr, int* street = nullptr) const;

    void AddBuilding(const Building& b);
    void Block(const Polyline& area) { _blocked.push_back(area); }
    // Furniture spacing: true when no furniture of the same kind is within `spacing`.
    bool FurnitureFree(Vec2 p, double radius) const;
    void AddFurniture(const Furniture& f);

private:
    struct Seg {
        Vec2 a, b;
        double halfWidth;   // half the road
        double pavement;
    };
    template <class F>
    void ForCells(Vec2 lo, Vec2 hi, F&& f) const;
    std::size_t CellOf(int cx, int cz) const { return static_cast<std::size_t>(cz) * static_cast<std::size_t>(_nx) + static_cast<std::size_t>(cx); }

    City& _city;
    double _cell = 40.0;
    int _nx = 1;
    int _nz = 1;
    std::vector<Seg> _segs;
    std::vector<std::vector<int>> _segCells;
    std::vector<std::vector<int>> _buildingCells;
    std::vector<std::vector<int>> _furnitureCells;
    std::vector<Polyline> _blocked;
};

struct Lot {
    Style style = Style::House;
    double frontage = 12.0;   // along the street
    double depth = 10.0;      // away from the street
    double height = 6.0;
    double setback = 4.0;     // from the pavement's outer edge
    double gapAfter = 4.0;
    int colour = 0;
};
// Called for each place along a street side; returns nothing for no building there.
using FrontageRule = std::function<std::optional<Lot>(const Street& street, int streetId, int side, Vec2 pos, Rng& rng)>;
void PlaceFrontage(City& city, Placer& placer, Rng& rng, const FrontageRule& rule, double endMargin);

// Called on a jittered grid for the space left over; returns a building to try there.
using FillRule = std::function<std::optional<Building>(Vec2 pos, Rng& rng)>;
void PlaceFill(City& city, Placer& placer, Rng& rng, double spacing, double roadClearance, const FillRule& rule);

// Furniture along the pavements: `offset` is measured from the kerb outwards.
using StreetFilter = std::function<bool(const Street& street, int streetId)>;
void PlaceAlongStreets(City& city, Placer& placer, Rng& rng, const std::string& kind, double spacing, double offset,
                       bool bothSides, const StreetFilter& filter, double jitter = 0.0);
// Trees or other items scattered inside an area, away from roads and buildings.
void ScatterInArea(Placer& placer, Rng& rng, const Polyline& area, const std::string& kind, double spacing,
                   double roadClearance, const Polyline* avoid = nullptr);

// Fuel zones with a kiosk beside each; call before the buildings.
void PlaceFuelZones(City& city, Placer& placer, Rng& rng, int count);
void PlacePickups(City& city, Rng& rng, int coins, int parking, int nitro, int starts);
void PlaceTraffic(City& city, Rng& rng, double loopSize);
void PlaceMissions(City& city, Rng& rng);
// Walls round the edge of the ground so no car drives off the world.
void AddBoundary(City& city);

// The time limit rule: whole seconds, never less than the route at the target speed plus the
// allowance for getting going.
int TimeLimitFor(double routeLength, double targetSpeed, double startAllowance);
// The speed (m/s) a career mission's limits are worked out for: 11 + 0.6 per mission + 0.3 per
// city, lower where measured drives need it. `mission` is the index in the location.
double MissionTargetSpeed(int location, int mission);
constexpr double kStartAllowance = 5.0;

}  // namespace citygen
