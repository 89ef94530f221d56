#pragma once
// The four cities. Each maker lays out its streets, buildings and dressing in its own
// character and runs the shared stages; the same seed always gives the same city.

#include "tools/citygen/City.h"

#include <cstdint>

namespace citygen {

City MakeDowntown(std::uint64_t seed);   // Location 1: a grid of avenues and towers
City MakeSuburb(std::uint64_t seed);     // Location 2: curved streets, houses and gardens
City MakePort(std::uint64_t seed);       // Location 3: quays, long straights, warehouses, cranes
City MakeHillTown(std::uint64_t seed);   // Location 4: winding roads over a hill, an old town on top

// The seed the committed files were made with, and the maker of location 1 to 4.
constexpr std::uint64_t kDefaultSeed = 2024;
std::uint64_t CitySeed(std::uint64_t baseSeed, int location);
City MakeCity(int location, std::uint64_t baseSeed = kDefaultSeed);

// Shared final stages: points, traffic and missions.
void FinishGamePoints(City& city, Rng& rng, double trafficLoopSize);

}  // namespace citygen
