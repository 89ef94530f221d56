#pragma once
// Route guidance of a location, in every mode: a beacon of light over the current goal, the
// route drawn on the road ahead of the car in a time attack with the checkpoint's distance
// beside the timer, and in free ride the map's route to the target and its marker.
//
// The development switch ZARVIC_GUIDANCE leaves it all out ("off": the map as small as it was,
// without a route) or turns it on and off every 60 frames and logs the median frame time of
// each at the end ("ab"), to measure what it costs in the same run.

#include <vector>

#include "game/core/Engine.h"
#include "game/navigation/RouteSamples.h"

namespace game {

class CarController;
class Minimap;
struct LocationData;
class MissionController;
class RouteRibbon;
class TargetBeacon;
struct LocationInterface;

// Turns all of the guidance on or off at once; with `alternateFrames` set it does so by itself
// and measures the frames of each kind.
class GuidanceSwitch : public Component {
public:
    void SetOn(bool on);
    bool On() const { return _on; }

    void Update() override;
    void OnApplicationQuit() override;

    Ref<TargetBeacon> beacon;
    Ref<RouteRibbon> ribbon;
    Ref<Minimap> map;
    int alternateFrames = 0;  // 0: stays as set
    int settleFrames = 5;     // frames after each switch that are not measured

private:
    bool _on = true;
    float _mapHalfSize = 0.0f;  // the map's guided size, kept while it is off
    int _phaseFrames = 0;
    double _last = -1.0;
    std::vector<double> _onMs, _offMs;
};

struct LocationGuidance {
    TargetBeacon* beacon = nullptr;
    RouteRibbon* ribbon = nullptr;
    GuidanceSwitch* toggle = nullptr;
};

// Makes the guidance of a location scene: `eye` is the main camera, `groundProbe` finds the
// road under a point. Hands the map (with the city drawn for it) and the HUD what they show.
LocationGuidance AddGuidance(const LocationData& city, MissionController& missions, CarController& cars, GameObject& eye,
                             const LocationInterface& screens, RouteSamples::GroundProbe groundProbe);

}  // namespace game
