// zarvic_mission_limits: drives every career mission of every city headless, as a player who is
// not perfect would (the autopilot held to 85 % of the default car's top speed, braking before
// bends, a second's reaction at each checkpoint), and prints per checkpoint its time limit, the
// driver's time and what is left of the limit. Each checkpoint's countdown starts afresh when
// the one before is reached, so every checkpoint must be beaten on its own.
//
//   zarvic_mission_limits [--city N] [--mission M] [--seeds K] [--jobs N] [--full-pace]
//                         [--trace] [--verbose] [--markdown FILE]
//
// The limits are lifted while driving, so a checkpoint that would be missed still shows how
// long it takes; the spare is worked out against the limits in the city files. Each mission is
// driven with K traffic seeds (default 6) and the slowest time of each checkpoint is kept; N
// drives run at once (default 8), each in a process of its own. It also reports how well the
// car kept to the road: the seconds any corner of the car was off the road surface (on the
// pavement or beyond) and by how much at most, and how often it had to back out of a jam.
// --full-pace drives the autopilot as the demo does; --trace prints the drive twice a second;
// --verbose lets the game's log through. The exit status is 1 when a mission is not won.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/car/Autopilot.h"
#include "game/car/CarController.h"
#include "game/city/LocationData.h"
#include "game/city/LocationSceneBuilder.h"
#include "game/core/GameManager.h"
#include "game/core/GameScenes.h"
#include "game/core/PlatformSystems.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/WaypointCircuit.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/SteeringInput.h"

namespace fs = std::filesystem;

namespace {

// The lifted limit must outlast a drive: 60 * 900 frames are 900 seconds at 60 frames a second,
// well under 3600, so the frame cap ends a stuck drive before a countdown can.
constexpr float kLiftedLimit = 3600.0f;
constexpr int kMaxFrames = 60 * 900;
// 40 m/s is 144 km/h. It only decides which routes the report marks as cut short.
constexpr float kEarlySpeed = 40.0f;  // m/s over a whole leg: no car of the game is that fast

// The path is fixed and not passed along: the parent fills the folder and each drive's process
// works out the same path again.
fs::path LiftedRoot() { return fs::temp_directory_path() / "zarvic-mission-limits" / "data"; }

// A copy of the data folder whose city files have every time limit lifted; everything else is
// linked to the real files.
fs::path LiftedDataRoot(const fs::path& source) {
    // The old copy is removed first because creating a link fails where one already exists.
    const fs::path root = LiftedRoot();
    fs::remove_all(root);
    fs::create_directories(root / "locations");
    for (const auto& entry : fs::directory_iterator(source)) {
        // The link target is made absolute, since a relative one would be resolved from the folder
        // of the link and not from the working directory.
        if (entry.path().filename() != "locations") fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(source / "locations")) {
        const fs::path to = root / "locations" / entry.path().filename();
        if (entry.path().extension() != ".json") {
            fs::create_symlink(fs::absolute(entry.path()), to);
            continue;
        }
        std::ifstream in(entry.path());
        nlohmann::json city = nlohmann::json::parse(in);
        // Only the copy in memory is changed, and it is written under the new root, so the real
        // city files keep their limits.
        for (auto& mission : city["missions"]["career"]) {
            for (auto& cp : mission["checkpoints"]) cp["timeLimit"] = kLiftedLimit;
        }
        std::ofstream(to) << city.dump();
    }
    return root;
}

// Where the car may drive: road ribbons and junction surfaces, looked up through a grid.
class RoadSurface {
public:
    // Files every road segment under each grid cell touched by its bounding box, widened by half
    // the road's width plus 1, and every junction under the cells of its outline's box. Overhang
    // then needs to read one cell only. A segment from (10, 10) to (70, 10) on a road 8 wide
    // reaches 5 further, covers x 5 to 75 and z 5 to 15, and lands in two cells of 40.
    explicit RoadSurface(const game::LocationData& city) : _city(city) {
        for (std::size_t r = 0; r < city.roads.size(); ++r) {
            const auto& pts = city.roads[r].points;
            for (std::size_t i = 1; i < pts.size(); ++i) {
                const glm::vec2 a(pts[i - 1].x, pts[i - 1].z), b(pts[i].x, pts[i].z);
                const float reach = city.roads[r].width * 0.5f + 1.0f;
                // The pair is the road and the index of the segment's end point. As i starts at 1,
                // reading point i - 1 later is valid.
                ForCells(glm::min(a, b) - reach, glm::max(a, b) + reach, [&](long long key) { _segments[key].push_back({r, i}); });
            }
        }
        for (std::size_t k = 0; k < city.intersections.size(); ++k) {
            // An outline without points leaves lo above hi, so it is filed nowhere and Inside is
            // not called with an empty polygon.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const auto& p : city.intersections[k].outline) {
                lo = glm::min(lo, glm::vec2(p.x, p.z));
                hi = glm::max(hi, glm::vec2(p.x, p.z));
            }
            ForCells(lo, hi, [&](long long key) { _junctions[key].push_back(k); });
        }
    }

    // How far a point lies beyond the road's edge, 0 on the road.
    float Overhang(glm::vec2 p) const {
        // Junctions are tried first, because a hit there settles the answer at 0. Otherwise the
        // nearest road in the cell counts, with 50 as the upper limit and the answer where the
        // cell holds no road. The margin used when filing guarantees that a road is found while
        // the point is within 1 of its edge.
        const long long key = Key(Cell(p.x), Cell(p.y));
        if (auto it = _junctions.find(key); it != _junctions.end()) {
            for (std::size_t k : it->second) {
                if (Inside(p, _city.intersections[k].outline)) return 0.0f;
            }
        }
        float best = 50.0f;
        if (auto it = _segments.find(key); it != _segments.end()) {
            for (const auto& [r, i] : it->second) {
                const auto& road = _city.roads[r];
                const glm::vec2 a(road.points[i - 1].x, road.points[i - 1].z), b(road.points[i].x, road.points[i].z);
                const glm::vec2 ab = b - a;
                const float l2 = glm::dot(ab, ab);
                // The point is projected onto the segment and held between its ends; a segment of
                // no length counts as its start point. From (0, 0) to (10, 0) with width 8, the
                // point (4, 6) gives t = 0.4 and a distance of 6, so it overhangs by 6 - 4 = 2.
                const float t = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
                best = std::min(best, std::max(glm::length(p - (a + ab * t)) - road.width * 0.5f, 0.0f));
            }
        }
        return best;
    }

private:
    static constexpr float kCell = 40.0f;
    // Floor keeps the cells even across zero: -1 falls in cell -1, where a plain cast would put it
    // in cell 0 with the positive values.
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    // x takes the upper 32 bits and z the lower. The cast to unsigned stops a negative z from
    // spreading its sign bits into the half that belongs to x.
    static long long Key(int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); }
    template <class F>
    static void ForCells(glm::vec2 lo, glm::vec2 hi, F f) {
        for (int x = Cell(lo.x); x <= Cell(hi.x); ++x) {
            for (int z = Cell(lo.y); z <= Cell(hi.y); ++z) f(Key(x, z));
        }
    }
    // Even-odd test: each edge crossed by a ray from the point towards larger x flips the result.
    // The first condition lets through only edges whose ends lie on different sides of the ray, so
    // b.y - a.y is not zero in the division. j trails i by one and starts at the last point, which
    // closes the polygon.
    static bool Inside(glm::vec2 p, const std::vector<glm::vec3>& poly) {
        bool inside = false;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const glm::vec2 a(poly[i].x, poly[i].z), b(poly[j].x, poly[j].z);
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    }

    // Only a reference is kept, so the city must outlive the surface, and Overhang reads widths
    // and points from it on every call.
    const game::LocationData& _city;
    std::map<long long, std::vector<std::pair<std::size_t, std::size_t>>> _segments;
    std::map<long long, std::vector<std::size_t>> _junctions;
};

// The result of one drive, passed from its process to the parent as a line of text. The defaults
// describe a drive that failed, which is what is left when no result arrives.
struct Run {
    bool finished = false;
    std::vector<float> legs;    // seconds per checkpoint
    float offRoadSeconds = 0.0f;
    float maxOverhang = 0.0f;
    int escapes = 0;
};

bool gTrace = false;

void TraceNewRoute(game::MissionTimeAttack& attack, game::CarController& cars) {
    const engine::Transform* car = cars.CurrentCarTransform();
    const game::WaypointCircuit* circuit = attack.GetWaypointCircuit();
    if (!car || !circuit) return;
    const glm::vec3 p = car->Position();
    const glm::vec3 f = car->Forward();
    std::printf("new route of %zu points, car at %.1f %.1f facing %.2f %.2f:", circuit->points.size(), static_cast<double>(p.x),
                static_cast<double>(p.z), static_cast<double>(f.x), static_cast<double>(f.z));
    for (std::size_t i = 0; i < std::min<std::size_t>(circuit->points.size(), 5); ++i) {
        std::printf(" (%.1f %.1f)", static_cast<double>(circuit->points[i].x), static_cast<double>(circuit->points[i].z));
    }
    std::printf("\n");
}

// The caller must have made sure that there is a current car. The autopilot may be missing, and
// its figures then print as 0. The position is printed as x, z and then height.
void TraceFrame(float now, int leg, game::CarController& cars, const game::Autopilot* autopilot, float overhang) {
    const glm::vec3 p = cars.CurrentCarTransform()->Position();
    const vehicle::SteeringInput& in = vehicle::SteeringInput::Get();
    const float along = autopilot ? autopilot->LaneProgress() : 0.0f;
    std::printf("t %6.1f leg %d pos %8.1f %8.1f %6.1f v %5.1f along %6.1f of %6.1f off-lane %5.2f overhang %5.2f"
                " steer %+.2f thr %.2f brk %.2f esc %d\n",
                static_cast<double>(now), leg, static_cast<double>(p.x), static_cast<double>(p.z), static_cast<double>(p.y),
                static_cast<double>(cars.CurrentCarPhysics()->SpeedKmh()), static_cast<double>(along),
                static_cast<double>(autopilot ? autopilot->Lane().Length() : 0.0f),
                static_cast<double>(autopilot ? autopilot->Lane().DistanceTo(p, along) : 0.0f), static_cast<double>(overhang),
                static_cast<double>(in.steer), static_cast<double>(in.throttle), static_cast<double>(in.brake),
                autopilot ? autopilot->StuckEscapes() : 0);
}

// Plays one mission in a complete game without a display and measures it from outside, frame by
// frame. It waits for the mission object to appear, then for the race to start, then notes the
// time at each change of checkpoint and checks the car's corners against the road. The drive ends
// when the race does or at the frame cap, and the cap leaves it unfinished.
Run DriveMission(int location, int mission, unsigned seed, bool fullPace, const game::LocationData& city,
                 const RoadSurface& surface) {
    // The process id keeps drives that run at the same time from sharing settings and saved data.
    const fs::path dir = fs::temp_directory_path() / "zarvic-mission-limits" / ("profile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir / "data");
    engine::SettingsStore settings(dir / "settings.json");
    // The store is made current before the engine exists and is taken back after the inner block,
    // so the game can use it from start to shutdown and no pointer to a dead local remains.
    engine::SettingsStore::SetCurrent(&settings);
    Run run;
    {
        engine::Engine eng;
        game::PlatformSystems systems(eng, true);
        render::RenderSystem renderSystem(eng, std::make_unique<render::NullRenderer>());
        game::GameSceneOptions options;
        options.playLocation = "Location" + std::to_string(location);
        options.playMode = game::TypeModeEnum::Career;
        options.playMission = mission;
        options.demo = true;
        // Seeding comes before the first scene is loaded, so that random choices made while
        // loading depend on the seed as well.
        engine::Random::InitState(seed);
        if (gTrace) std::printf("run Location%d mission %d seed %u\n", location, mission + 1, seed);
        game::RegisterGameScenes(eng.Scenes(), options);
        eng.Scenes().LoadScene(0);
        eng.Scenes().ProcessLoads();

        game::MissionTimeAttack* attack = nullptr;
        game::Autopilot* autopilot = nullptr;
        game::ZarvicGame* root = nullptr;
        int index = 0;
        float lastMark = 0.0f;
        // Half the width and half the length of the car, used until the real car's shape is known.
        glm::vec2 half(0.86f, 1.95f);
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            eng.Frame();
            // Runs each frame until a time attack mission exists; these frames count towards the
            // cap too. The driver and the car's size are then set up once, and measuring begins
            // with the next frame.
            if (!attack) {
                root = engine::FindObjectOfType<game::ZarvicGame>();
                if (root && root->GetMissionController()) {
                    attack = dynamic_cast<game::MissionTimeAttack*>(root->GetMissionController()->CurrentMission());
                }
                if (!attack) continue;
                autopilot = engine::FindObjectOfType<game::Autopilot>();
                if (autopilot && !fullPace) autopilot->UseImperfectDriver();
                if (const auto& car = game::GameManager::Instance()->CurrentCarParameters()) {
                    half = {car->shape.width * 0.5f, car->shape.length * 0.5f};
                }
                continue;
            }
            if (!attack->RaceStarted()) continue;
            const float now = attack->PlayerTimer() ? attack->PlayerTimer()->GetTime() : 0.0f;
            if (gTrace && attack->IndexTask() != index) TraceNewRoute(*attack, *root->GetCarController());
            // A leg ends when the checkpoint index moves on or the race ends, and its length is
            // the time since the last mark. Timer readings of 31.5 and 58.0 give legs of 31.5 and
            // 26.5 seconds. The trace line above has to run first, as it compares with the old
            // index.
            if (attack->IndexTask() != index || attack->RaceFinished()) {
                run.legs.push_back(now - lastMark);
                lastMark = now;
                index = attack->IndexTask();
            }
            if (attack->RaceFinished()) {
                // The end of the race alone is not a win: the index must also have passed the last
                // checkpoint of the mission.
                run.finished = attack->IndexTask() >= static_cast<int>(city.missions[static_cast<std::size_t>(mission)].checkpoints.size());
                break;
            }
            if (const engine::Transform* t = root->GetCarController()->CurrentCarTransform()) {
                const glm::vec3 p = t->Position();
                const glm::vec3 f = t->Forward();
                // Direction on the ground only, scaled back to length 1 so that a car on a slope
                // keeps its full size in the corner test.
                const glm::vec2 fwd = glm::normalize(glm::vec2(f.x, f.z));
                const glm::vec2 side(fwd.y, -fwd.x);
                float worst = 0.0f;
                for (float sx : {-1.0f, 1.0f}) {
                    for (float sz : {-1.0f, 1.0f}) {
                        // Tests the four corners, half a width to either side and half a length
                        // ahead and behind, and keeps the worst. A car at (100, 50) facing +Z with
                        // the default size has its corners at x 99.14 and 100.86 and z 48.05 and
                        // 51.95.
                        worst = std::max(worst, surface.Overhang(glm::vec2(p.x, p.z) + side * (sx * half.x) + fwd * (sz * half.y)));
                    }
                }
                // Up to 5 cm is let pass. A frame counts once however many corners are out, so 90
                // such frames make 1.5 seconds.
                if (worst > 0.05f) run.offRoadSeconds += 1.0f / 60.0f;
                if (gTrace && frame % 30 == 0) TraceFrame(now, index, *root->GetCarController(), autopilot, worst);
                run.maxOverhang = std::max(run.maxOverhang, worst);
            }
        }
        // The count has to be read before the shutdown, while the autopilot still exists.
        if (autopilot) run.escapes = autopilot->StuckEscapes();
        eng.Shutdown();
    }
    engine::SettingsStore::SetCurrent(nullptr);
    return run;
}

// Reads a drive's result line from its process; the rest of its output (the trace) is passed on.
Run ReadChild(FILE* pipe) {
    // A pipe that could not be opened, or a process that ends without a result line, gives the
    // default Run and so counts as not finished.
    Run run;
    if (!pipe) return run;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        if (std::string(line).rfind("result ", 0) != 0) {
            std::fputs(line, stdout);
            continue;
        }
        // Skips the 7 characters of "result " and reads the fields in the order main prints them.
        // "result 1 0.350 0.120 0 31.500 26.500" is a finished drive with 0.35 seconds off the
        // road, 0.12 m at most, no escapes and two legs.
        std::istringstream in(line + 7);
        int finished = 0;
        in >> finished >> run.offRoadSeconds >> run.maxOverhang >> run.escapes;
        run.finished = finished != 0;
        for (float leg; in >> leg;) run.legs.push_back(leg);
    }
    // Also waits for the process to end, so a batch is over once all its pipes have been read.
    pclose(pipe);
    return run;
}

// One mission over all its seeds. Limits and lengths have an entry for each checkpoint, but worst
// is only as long as the furthest drive got, so code using it must check its size.
struct MissionReport {
    int location = 0;
    int mission = 0;
    std::vector<float> limits;
    std::vector<float> lengths;
    std::vector<float> worst;   // slowest time per checkpoint over the seeds
    bool allFinished = true;
    float offRoadSeconds = 0.0f;
    float maxOverhang = 0.0f;
    int escapes = 0;
    float MinSpare() const {
        // The smallest spare of all checkpoints: limits of 40 and 35 against times of 31.5 and 30
        // leave 8.5 and 5, so 5. A checkpoint that no drive reached counts as taking 1e9 seconds,
        // which makes the spare hugely negative and fails the mission.
        float m = 1e9f;
        for (std::size_t k = 0; k < limits.size(); ++k) m = std::min(m, limits[k] - (k < worst.size() ? worst[k] : 1e9f));
        return m;
    }
};

std::string Fixed(float v, int decimals = 1) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(v));
    return b;
}

// Expects the reports grouped by city, since a new heading, and a new row in the summary, starts
// wherever the city changes from one report to the next.
std::string Markdown(const std::vector<MissionReport>& reports, int seeds) {
    std::ostringstream o;
    o << "# Career time limits against a player who is not perfect\n\n"
         "Every career mission of every city, driven headless by the autopilot as a player who is not\n"
         "perfect: in the default car (Car1, \"Sprout\", 140 km/h), held to 85 % of its top speed,\n"
         "braking before bends, keeping to its lane through junctions, and off the throttle for a second\n"
         "after each checkpoint while taking the next way in. Each checkpoint has its own countdown,\n"
         "which starts afresh when the checkpoint before it is reached (the first when the start\n"
         "countdown ends): nothing left over carries on, so every checkpoint is beaten on its own.\n\n"
         "Each mission was driven with " << seeds << " traffic seeds; the time shown is the slowest of them.\n"
         "Spare = limit − time. The limits come from `tools/citygen` (see docs/LOCATION_FORMAT.md,\n"
         "\"Time limits\"); route m is the shortest road route from the checkpoint before. A route\n"
         "marked * is cut short in play: the checkpoint's zone spans the whole street, and the route\n"
         "to it passes through the zone on the other side of the street first. Made with\n"
         "`zarvic_mission_limits --seeds " << seeds << " --markdown docs/MISSION_LIMITS.md`.\n\n";
    int city = 0;
    for (const MissionReport& r : reports) {
        if (r.location != city) {
            city = r.location;
            o << "## Location" << city << "\n\n"
              << "| mission | checkpoint | route m | limit s | time s | spare s |\n"
              << "|---|---|---|---|---|---|\n";
        }
        for (std::size_t k = 0; k < r.limits.size(); ++k) {
            // Faster than the car can go: the zone was reached before the route's end.
            const bool early = k < r.worst.size() && r.lengths[k] / std::max(r.worst[k], 0.1f) > kEarlySpeed;
            // The mission number appears on its first row only, and a checkpoint without a time
            // gets dashes. A 900 m route done in 20 seconds would mean 45 m/s, over the 40
            // allowed, and gets the star.
            o << "| " << (k == 0 ? std::to_string(r.mission + 1) : std::string()) << " | " << (k + 1) << " | "
              << Fixed(r.lengths[k], 0) << (early ? " *" : "") << " | " << Fixed(r.limits[k], 0) << " | "
              << (k < r.worst.size() ? Fixed(r.worst[k]) : std::string("—")) << " | "
              << (k < r.worst.size() ? Fixed(r.limits[k] - r.worst[k]) : std::string("—")) << " |\n";
        }
        // Looking at the next report through its address works because the reports lie side by
        // side in a vector; the test for the last one comes first and keeps it from reading past
        // the end.
        if (&r == &reports.back() || (&r + 1)->location != city) o << "\n";
    }
    o << "## Least spare per mission\n\n| city | 1 | 2 | 3 | 4 | 5 | 6 |\n|---|---|---|---|---|---|---|\n";
    city = 0;
    for (const MissionReport& r : reports) {
        if (r.location != city) {
            if (city != 0) o << "\n";
            city = r.location;
            o << "| Location" << city << " |";
        }
        o << " " << Fixed(r.MinSpare()) << " |";
    }
    o << "\n";
    return o.str();
}

}  // namespace

// Plays two parts. Started normally it prepares the data, launches the drives and sums them up;
// started with --run by itself it does a single drive and prints the result line that ReadChild
// takes apart.
int main(int argc, char** argv) {
    int onlyCity = 0;
    int onlyMission = -1;
    int seeds = 6;
    int jobs = 8;
    bool fullPace = false;
    bool verbose = false;
    std::string markdown;
    int runLocation = 0;
    int runMission = 0;
    unsigned runSeed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the argument it returns, so the loop does not meet the value again as an
        // option. A missing value ends the program with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mission_limits: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--city") {
            onlyCity = std::atoi(value().c_str());
        } else if (a == "--mission") {
            // Missions count from 1 on the command line and from 0 inside, so 3 becomes 2, and -1
            // stands for all of them. The mission number after --run already counts from 0.
            onlyMission = std::atoi(value().c_str()) - 1;
        } else if (a == "--seeds") {
            seeds = std::max(1, std::atoi(value().c_str()));
        } else if (a == "--jobs") {
            jobs = std::max(1, std::atoi(value().c_str()));
        } else if (a == "--full-pace") {
            fullPace = true;
        } else if (a == "--run") {
            // Three separate statements, because the order of the calls decides which argument
            // becomes which number.
            runLocation = std::atoi(value().c_str());
            runMission = std::atoi(value().c_str());
            runSeed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (a == "--trace") {
            gTrace = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--markdown") {
            markdown = value();
        } else {
            std::fprintf(stderr, "usage: zarvic_mission_limits [--city 1-4] [--mission 1-6] [--seeds K] [--jobs N] [--full-pace] [--trace] [--verbose] [--markdown FILE]\n");
            return 2;
        }
    }
    engine::Log::SetConsoleEnabled(verbose);
    // Remembered before a drive switches the data root: the game then plays from the lifted copy,
    // while the roads and checkpoints used for measuring are read from the real file.
    const fs::path source = engine::Resources::DataRoot();
    if (runLocation > 0) {
        // One drive in this process, the lifted data prepared by the parent.
        engine::Resources::SetDataRoot(LiftedRoot());
        auto loaded = game::LoadLocationFile((source / "locations" / ("Location" + std::to_string(runLocation) + ".json")).string());
        if (!loaded) return 1;
        // The mirroring must come before the surface is built, as the grid is filled once from the
        // points as they are then and has to match the car's coordinates.
        game::MirrorLocationX(*loaded);
        const RoadSurface surface(*loaded);
        const Run run = DriveMission(runLocation, runMission, runSeed, fullPace, *loaded, surface);
        std::printf("result %d %.3f %.3f %d", run.finished ? 1 : 0, static_cast<double>(run.offRoadSeconds),
                    static_cast<double>(run.maxOverhang), run.escapes);
        for (float leg : run.legs) std::printf(" %.3f", static_cast<double>(leg));
        std::printf("\n");
        // An unfinished drive also ends with 0 here; whether it was won travels in the result
        // line.
        return 0;
    }
    // Done once, before any drive starts, as all of them read this copy.
    LiftedDataRoot(source);

    // Every drive in a process of its own, so that nothing one leaves behind (the game's
    // run-wide state) changes the next; several run at once.
    std::vector<MissionReport> reports;
    std::vector<std::string> commands;
    std::vector<std::size_t> owner;  // report of each command
    // The drives run this same executable. Its path is put in quotes below because popen hands the
    // command to a shell, which would split it at spaces.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (int loc = 1; loc <= 4; ++loc) {
        if (onlyCity != 0 && onlyCity != loc) continue;
        const std::string file = (source / "locations" / ("Location" + std::to_string(loc) + ".json")).string();
        const auto city = game::LoadLocationFile(file);
        if (!city) {
            std::fprintf(stderr, "mission_limits: cannot read %s\n", file.c_str());
            return 1;
        }
        for (std::size_t m = 0; m < city->missions.size(); ++m) {
            if (onlyMission >= 0 && onlyMission != static_cast<int>(m)) continue;
            MissionReport r;
            r.location = loc;
            r.mission = static_cast<int>(m);
            for (const auto& cp : city->missions[m].checkpoints) {
                r.limits.push_back(cp.timeLimit);
                r.lengths.push_back(cp.routeLength);
            }
            for (int k = 0; k < seeds; ++k) {
                // Seeds go up in steps of 7919 from a fixed base, so the third drive adds 15838.
                // Every mission gets the same seeds, and a repeated run uses them again.
                std::string command = "'" + self + "' --run " + std::to_string(loc) + " " + std::to_string(m) + " " +
                                      std::to_string(20261223u + 7919u * static_cast<unsigned>(k));
                if (fullPace) command += " --full-pace";
                if (gTrace) command += " --trace";
                commands.push_back(command);
                // The report is added only after this loop, so the present size is the index it is
                // going to have.
                owner.push_back(reports.size());
            }
            reports.push_back(std::move(r));
        }
    }
    std::vector<Run> runs(commands.size());
    // Drives start in batches of `jobs`, and the next batch waits until the whole one has been
    // read. All 24 missions of four cities with six each, at 6 seeds, make 144 drives, or 18
    // batches of 8.
    for (std::size_t first = 0; first < commands.size(); first += static_cast<std::size_t>(jobs)) {
        const std::size_t last = std::min(commands.size(), first + static_cast<std::size_t>(jobs));
        std::vector<FILE*> pipes;
        for (std::size_t i = first; i < last; ++i) pipes.push_back(popen(commands[i].c_str(), "r"));
        // All pipes of the batch are already open, so the drives run side by side while their
        // output is read one after another, which keeps the traces from mixing.
        for (std::size_t i = first; i < last; ++i) runs[i] = ReadChild(pipes[i - first]);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        MissionReport& r = reports[owner[i]];
        const Run& run = runs[i];
        r.allFinished = r.allFinished && run.finished;
        for (std::size_t k = 0; k < run.legs.size(); ++k) {
            // Drives may have got to different checkpoints, so the list grows as needed and then
            // keeps the slowest time: 31.5 and 33.2 leave 33.2.
            if (r.worst.size() <= k) r.worst.push_back(0.0f);
            r.worst[k] = std::max(r.worst[k], run.legs[k]);
        }
        // Each figure is the worst of the seeds and not a sum, so the figures of one mission may
        // come from different drives.
        r.offRoadSeconds = std::max(r.offRoadSeconds, run.offRoadSeconds);
        r.maxOverhang = std::max(r.maxOverhang, run.maxOverhang);
        r.escapes = std::max(r.escapes, run.escapes);
    }
    bool allGood = true;
    for (const MissionReport& r : reports) {
        std::printf("Location%d mission %d%s:", r.location, r.mission + 1, r.allFinished ? "" : " (NOT FINISHED)");
        for (std::size_t k = 0; k < r.limits.size(); ++k) {
            // A checkpoint without a time prints as 0.0 here; the NOT FINISHED mark and the least
            // spare show that it was not reached.
            const float time = k < r.worst.size() ? r.worst[k] : 0.0f;
            std::printf("  %.0fm %.0fs/%.1fs (%+.1f)", static_cast<double>(r.lengths[k]), static_cast<double>(r.limits[k]),
                        static_cast<double>(time), static_cast<double>(r.limits[k] - time));
        }
        std::printf("\n    least spare %.1f s; off the road %.1f s, at most %.2f m; %d escapes\n", static_cast<double>(r.MinSpare()),
                    static_cast<double>(r.offRoadSeconds), static_cast<double>(r.maxOverhang), r.escapes);
        // Success asks for both: every seed finished the mission, and the slowest time of each
        // checkpoint fits its limit.
        allGood = allGood && r.allFinished && r.MinSpare() >= 0.0f;
    }
    if (!markdown.empty()) {
        std::ofstream out(markdown);
        out << Markdown(reports, seeds);
        if (!out) {
            std::fprintf(stderr, "mission_limits: cannot write %s\n", markdown.c_str());
            return 1;
        }
    }
    // Every drive has ended by now, so the lifted copy and the profiles the drives made beside it
    // can go together.
    fs::remove_all(fs::temp_directory_path() / "zarvic-mission-limits");
    return allGood ? 0 : 1;
}
