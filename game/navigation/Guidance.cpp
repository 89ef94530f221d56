/*
 * Builds the guidance of a location and connects it to the missions, the cars, the map and the HUD
 * through callbacks. The callbacks look up the current mission, task and car tracker each time
 * they are called, so a change of task or car needs no new wiring. A GuidanceSwitch then holds the
 * beacon, the ribbon and the map and turns them on or off together, either on request or by frame
 * count while it collects frame times.
 */
#include "game/navigation/Guidance.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "game/car/CarController.h"
#include "game/city/LocationData.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceFinishZone.h"
#include "game/missions/Task.h"
#include "game/missions/screens/LocationInterface.h"
#include "game/missions/screens/Minimap.h"
#include "game/missions/screens/MinimapCity.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/navigation/RouteRibbon.h"
#include "game/navigation/TargetBeacon.h"
#include "platform/render/RenderSystem.h"

namespace game {
namespace {

constexpr int kAlternateFrames = 60;
constexpr float kUnguidedMapHalfSize = 55.0f;  // the map without guidance: about one block
constexpr float kFogMargin = 20.0f;            // the beacon stays this far inside the clear air
constexpr float kMapPlaneDepth = 20.0f;        // the map's drawing lies this far under the lowest ground

// Takes a copy because nth_element reorders the values. An even count gives the upper of the two
// middle values: 4, 1, 3, 2 gives 3. A median is hardly moved by a few very long frames.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

void GuidanceSwitch::SetOn(bool on) {
    // Without this return a second SetOn(false) would save the small unguided size over the guided
    // one, and the map could not get its size back.
    if (on == _on) return;
    _on = on;
    if (TargetBeacon* b = beacon.Get()) b->GetGameObject().SetActive(on);
    if (RouteRibbon* r = ribbon.Get()) r->GetGameObject().SetActive(on);
    if (Minimap* m = map.Get()) {
        // Must run before the next line overwrites the size it saves.
        if (!on) _mapHalfSize = m->halfSize;
        m->halfSize = on ? _mapHalfSize : kUnguidedMapHalfSize;
        m->drawRoute = on;
        m->UseDrawnCity(on);
    }
}

void GuidanceSwitch::Update() {
    if (alternateFrames <= 0) return;
    const double now = Time::RealtimeSinceStartup();
    // The time since the last call is filed before any switch below, so it counts for the state
    // that was on during that frame. With 60 frames a phase and 5 to settle, counts 6 to 59 are
    // kept, 54 samples a phase. The very first call has no earlier time to measure from.
    if (_last >= 0.0 && _phaseFrames > settleFrames) (_on ? _onMs : _offMs).push_back((now - _last) * 1000.0);
    _last = now;
    if (++_phaseFrames >= alternateFrames) {
        _phaseFrames = 0;
        SetOn(!_on);
    }
}

void GuidanceSwitch::OnApplicationQuit() {
    if (alternateFrames <= 0) return;
    Log::Info("Guidance on: median " + std::to_string(Median(_onMs)) + " ms a frame over " +
              std::to_string(_onMs.size()) + " frames; off: median " + std::to_string(Median(_offMs)) +
              " ms over " + std::to_string(_offMs.size()) + " frames");
}

LocationGuidance AddGuidance(const LocationData& city, MissionController& missions, CarController& cars, GameObject& eye,
                             const LocationInterface& screens, RouteSamples::GroundProbe groundProbe) {
    const char* mode = std::getenv("ZARVIC_GUIDANCE");
    // getenv returns null for an unset variable, and a string must not be built from null.
    const std::string choice = mode ? mode : "";
    // The callbacks below outlive this call, so they hold these Refs and test them before use.
    Ref<MissionController> missionRef(&missions);
    Ref<CarController> carsRef(&cars);
    // Where the current task leads: the pickup in free ride, the checkpoint in a race.
    auto goal = [missionRef]() -> std::optional<glm::vec3> {
        Mission* m = missionRef ? missionRef->CurrentMission() : nullptr;
        Task* task = m ? m->CurrentTask() : nullptr;
        RaceFinishZone* zone = task ? task->_finishZone.Get() : nullptr;
        // The zone is tested first: it is found only through a mission, so m is not null when
        // RaceFinished is called.
        if (!zone || m->RaceFinished()) return std::nullopt;
        return zone->GetTransform().Position();
    };
    auto tracker = [carsRef]() -> ProgressTracker* {
        // The cast gives null when the car's tracker is of another type, so the users of this
        // callback test its result.
        return carsRef ? dynamic_cast<ProgressTracker*>(carsRef->CurrentCarProgressTracker()) : nullptr;
    };
    if (screens.minimap) screens.minimap->targetSource = goal;
    LocationGuidance out;
    // The map already has its target by now. The result keeps its three null pointers, so callers
    // must expect no beacon, ribbon or switch.
    if (choice == "off") {
        if (screens.minimap) screens.minimap->halfSize = kUnguidedMapHalfSize;
        return out;
    }

    out.beacon = TargetBeacon::Create();
    out.beacon->targetSource = goal;
    out.beacon->viewer = &eye;
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        const render::Fog& fog = rs->Renderer().GetEnvironment().fog;
        // Fog that starts at 150 gives 130; fog that starts at 30 would give 10 and is held at 20.
        if (fog.mode == render::FogMode::Linear) out.beacon->nearest = std::max(20.0f, fog.start - kFogMargin);
    }

    out.ribbon = RouteRibbon::Create();
    out.ribbon->trackerSource = tracker;
    out.ribbon->groundProbe = groundProbe;
    out.ribbon->shownWhen = [missionRef] {
        Mission* m = missionRef ? missionRef->CurrentMission() : nullptr;
        Task* task = m ? m->CurrentTask() : nullptr;
        return task && task->TypeRace() == TypeRaceEnum::TimeAttack && !m->RaceFinished();
    };

    if (screens.minimap) {
        // Under everything the map shows over it, the lowest hills included.
        float lowest = 0.0f;
        if (city.ground.heightField) {
            for (const float h : city.ground.heightField->heights) lowest = std::min(lowest, h);
        }
        const MinimapCity drawn = BuildMinimapCity(city, lowest - kMapPlaneDepth);
        screens.minimap->SetDrawnCity(drawn.root, drawn.background);
        screens.minimap->groundProbe = groundProbe;
        screens.minimap->routeSource = [tracker]() -> WaypointCircuit* {
            ProgressTracker* t = tracker();
            return t && t->IsInit() ? t->Circuit() : nullptr;
        };
    }
    if (screens.hud) {
        Ref<RouteRibbon> ribbonRef(out.ribbon);
        // Switching the guidance off deactivates the ribbon, so this gives no distance then. With
        // 120 m of route left but the goal 200 m away in a straight line, it gives 200.
        screens.hud->targetDistance = [ribbonRef, goal, tracker]() -> std::optional<float> {
            const RouteRibbon* r = ribbonRef.Get();
            const ProgressTracker* t = tracker();
            const std::optional<glm::vec3> at = goal();
            if (!r || !r->IsActiveAndEnabled() || !t || !at || r->Samples().Empty()) return std::nullopt;
            // Along the route; never less than the straight line (a car off its route).
            return std::max(r->RemainingDistance(), glm::distance(t->GetTransform().Position(), *at));
        };
    }

    GameObject* holder = GameObject::Create("Guidance");
    out.toggle = holder->AddComponent<GuidanceSwitch>();
    out.toggle->beacon = out.beacon;
    out.toggle->ribbon = out.ribbon;
    out.toggle->map = screens.minimap;
    // Other values of the variable leave the count at 0, so the guidance stays on until SetOn is
    // called.
    if (choice == "ab") out.toggle->alternateFrames = kAlternateFrames;
    return out;
}

}  // namespace game
