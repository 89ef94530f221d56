// zarvic_citygen: makes the four location files, the mission texts and the top-down maps.
//
//   zarvic_citygen [--out data/locations] [--maps docs/maps] [--only N] [--seed S] [--no-maps]
//
// Run from the repository root. The same seed always writes the same files.

#include "tools/citygen/Cities.h"
#include "tools/citygen/Map.h"
#include "tools/citygen/Populate.h"
#include "tools/citygen/Texts.h"
#include "tools/citygen/Writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace citygen;

// Replaces an existing file but does not create folders. Binary mode keeps line ends untranslated,
// so the bytes are the same on every platform. A failed open leaves the stream in a failed state,
// which the result reports as false.
bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

// Prints a summary for judging a generated city; it changes nothing. The byte count is the size of
// the JSON text, passed in because the city itself does not know it.
void PrintStats(const City& city, std::size_t bytes) {
    const LaneGraph& g = city.nav;
    // Speed in metres per second, about 27.8, so dividing metres by it gives seconds: 1000 m takes
    // 36 s.
    const double kmh100 = 100.0 / 3.6;
    const Vec2 size = city.max - city.min;
    // Crossing: the road route between the points nearest to opposite corners.
    auto nearest = [&](Vec2 p) {
        // Plain scan over all nodes; on a tie the lower index wins.
        int best = 0;
        for (std::size_t i = 0; i < g.nodes.size(); ++i) {
            if (glm::length(g.nodes[i].pos - p) < glm::length(g.nodes[static_cast<std::size_t>(best)].pos - p)) best = static_cast<int>(i);
        }
        return best;
    };
    // One search per starting corner gives the distance to every node, from which the opposite
    // corner is read below. If that corner cannot be reached the value is infinite.
    const auto d1 = g.Distances(nearest(city.min), nullptr);
    const auto d2 = g.Distances(nearest({city.min.x, city.max.y}), nullptr);
    const double cross1 = d1[static_cast<std::size_t>(nearest(city.max))];
    const double cross2 = d2[static_cast<std::size_t>(nearest({city.max.x, city.min.y}))];
    // How many traffic route points a player sees in the spawn ring at worst and on average.
    int worst = 1 << 30;
    double sum = 0.0;
    int samples = 0;
    // Takes every seventh node as a viewpoint, which limits the work, since each viewpoint is
    // compared with every traffic point.
    for (std::size_t i = 0; i < g.nodes.size(); i += 7) {
        int count = 0;
        for (const TrafficRoute& r : city.traffic) {
            for (const Vec2& p : r.points) {
                const double d = glm::length(p - g.nodes[i].pos);
                // The ring excludes exactly 100 m and includes exactly 200 m.
                if (d > 100.0 && d <= 200.0) ++count;
            }
        }
        worst = std::min(worst, count);
        sum += count;
        ++samples;
    }
    double maxSlope = 0.0;
    if (city.terrain) {
        for (const Street& st : city.net.streets) {
            // Measures slope over pieces of about 10 m, so a rise of 1.2 m over 10 m counts as
            // 0.12 and prints as 12.0 %.
            const Polyline p = Resample(st.trimmed, 10.0);
            for (std::size_t i = 1; i < p.size(); ++i) {
                const double run = glm::length(p[i] - p[i - 1]);
                // Pieces of 1 m or less are skipped, because dividing by a tiny run would turn a
                // small height difference into a huge slope.
                if (run > 1.0) maxSlope = std::max(maxSlope, std::abs(city.Height(p[i]) - city.Height(p[i - 1])) / run);
            }
        }
    }
    int trafficPoints = 0;
    for (const TrafficRoute& r : city.traffic) trafficPoints += static_cast<int>(r.points.size());
    std::printf("Location%d %s (%s): %.0f x %.0f m, diagonal %.0f s and road crossings %.0f / %.0f s at 100 km/h\n", city.location,
                city.name.c_str(), city.character.c_str(), size.x, size.y, glm::length(size) / kmh100, cross1 / kmh100, cross2 / kmh100);
    std::printf("  %zu junctions, %zu roads, %zu nav points, %zu buildings, %zu furniture\n", city.net.junctions.size(),
                city.net.streets.size(), g.nodes.size(), city.buildings.size(), city.furniture.size());
    std::printf("  %zu start, %zu coin, %zu parking, %zu nitro points, %zu fuel zones, %zu traffic loops (%d points)\n",
                city.startPoints.size(), city.coins.size(), city.parking.size(), city.nitro.size(), city.fuelZones.size(),
                city.traffic.size(), trafficPoints);
    std::printf("  traffic points in the spawn ring: worst %d, mean %.0f", worst, samples ? sum / samples : 0.0);
    if (city.terrain) std::printf("; steepest road %.1f %%", maxSlope * 100.0);
    std::printf("; file %.0f KB\n", bytes / 1024.0);
    for (std::size_t m = 0; m < city.missions.size(); ++m) {
        const Mission& ms = city.missions[m];
        std::printf("  mission %zu: %.1f m/s, reward %d, xp %d, legs", m + 1, ms.targetSpeed, ms.reward, ms.xp);
        for (const Checkpoint& cp : ms.checkpoints) std::printf(" %.0f m/%d s", cp.routeLength, cp.timeLimit);
        std::printf("\n");
    }
}

}  // namespace

// Reads the options, then makes, writes and reports one city at a time. Returns 2 for wrong
// arguments and 1 when a city or a text file fails; files written before a failure stay in place.
int main(int argc, char** argv) {
    std::filesystem::path out = "data/locations";
    std::filesystem::path maps = "docs/maps";
    int only = 0;
    std::uint64_t seed = kDefaultSeed;
    bool writeMaps = true;
    bool zoom = false;
    Vec2 zoomAt{0.0};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option. A missing value ends the program with code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "citygen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") {
            out = value();
        } else if (a == "--maps") {
            maps = value();
        } else if (a == "--only") {
            // Zero stands for all cities, and atoi also returns zero for text that is not a
            // number.
            only = std::atoi(value().c_str());
        } else if (a == "--seed") {
            seed = std::strtoull(value().c_str(), nullptr, 10);
        } else if (a == "--zoom") {
            // A close-up map round x,z (for looking at one place while working on a city).
            const std::string v = value();
            // The close-up is switched on only when both numbers are read, as in 120,-45;
            // otherwise the option has no effect.
            zoom = std::sscanf(v.c_str(), "%lf,%lf", &zoomAt.x, &zoomAt.y) == 2;
        } else if (a == "--no-maps") {
            writeMaps = false;
        } else {
            std::fprintf(stderr, "usage: zarvic_citygen [--out DIR] [--maps DIR] [--only 1-4] [--seed N] [--no-maps]\n");
            return 2;
        }
    }
    // Must come before the first write, because WriteText does not create folders.
    std::filesystem::create_directories(out);
    if (writeMaps) std::filesystem::create_directories(maps);

    for (int loc = 1; loc <= 4; ++loc) {
        if (only != 0 && only != loc) continue;
        City city;
        try {
            // An exception stops the whole run instead of moving on to the next city.
            city = MakeCity(loc, seed);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "citygen: Location%d failed: %s\n", loc, e.what());
            return 1;
        }
        const std::string json = LocationJson(city);
        const std::filesystem::path file = out / ("Location" + std::to_string(loc) + ".json");
        if (!WriteText(file, json)) {
            std::fprintf(stderr, "citygen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        PrintStats(city, json.size());
        if (writeMaps) {
            const std::string base = (maps / ("location" + std::to_string(loc))).string();
            const Vec2 size = city.max - city.min;
            // Scales the longer side to 1600 pixels: a city 2400 m long gets 1.5 m per pixel.
            // Below 1600 m the scale drops under 1, and WriteMap then adds its fine detail.
            WriteMap(city, base + ".png", std::max(size.x, size.y) / 1600.0);
            // The close-up shows the junction nearest the middle of the city.
            Vec2 mid = (city.min + city.max) * 0.5;
            double best = 1e18;
            Vec2 pick = mid;
            for (const Junction& j : city.net.junctions) {
                // Three arms or more rules out dead ends and plain bends. If no junction
                // qualifies, pick keeps the geometric middle.
                if (j.arms.size() >= 3 && glm::length(j.pos - mid) < best) {
                    best = glm::length(j.pos - mid);
                    pick = j.pos;
                }
            }
            mid = pick;
            // A square of 220 m at 0.2 m per pixel gives 1100 pixels a side.
            WriteMap(city, base + "_detail.png", 0.2, mid - Vec2(110.0), mid + Vec2(110.0));
            // Here 250 m at 0.25 m per pixel gives 1000 pixels a side. The same spot is used for
            // every city made in this run.
            if (zoom) WriteMap(city, base + "_zoom.png", 0.25, zoomAt - Vec2(125.0), zoomAt + Vec2(125.0));
        }
    }
    // The mission texts are one file for all cities, so a run limited to one city leaves them
    // alone.
    if (only == 0 && !WriteText(out / "mission_texts.xml", MissionTextsXml())) {
        std::fprintf(stderr, "citygen: cannot write the mission texts\n");
        return 1;
    }
    return 0;
}
