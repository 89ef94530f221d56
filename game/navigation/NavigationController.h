#pragma once
// The in-game root's navigation: builds task routes over the road graph (snap each route object
// to its nearest point, join the shortest paths, add a lead-in point before a sprint's start),
// answers nearest-point questions, and tracks a route as the player passes its points.

#include <optional>
#include <vector>

#include "game/core/Engine.h"
#include "game/navigation/NavPoint.h"
#include "game/navigation/PathFounder.h"

namespace game {

enum class ArrowMode { CurrentCheckpoint = 0, FinishCheckpoint = 1 };

class NavigationController : public Component {
public:
    static constexpr const char* kRouteFailedMessage =
        "Navigation tracking not avaliable! Read debug logs for more info.";
    static constexpr const char* kDestinationMessage = "Reached to destination point! End tracking.";
    static constexpr const char* kPlayerTag = "Player";

    std::vector<Ref<NavPoint>> navPoints;     // the points of the last refresh or lookup
    PathFounder pathFounder;
    std::vector<Ref<NavPoint>> currentPath;   // the tracked or last built route; empty when none
    std::vector<Ref<GameObject>> currentPathRace;  // the last built task route
    Ref<GameObject> currentMarker;            // destination marker while tracking
    Ref<GameObject> arrow;                    // pointing arrow while tracking
    // Designer-set looks of tracking; nothing in the game instantiates them yet.
    engine::TemplatePtr markerTemplate;
    engine::TemplatePtr arrowTemplate;
    ArrowMode arrowMode = ArrowMode::CurrentCheckpoint;

    // The route objects for a waypoint circuit through `pathFreePoints` in order (start,
    // helpers, goal). A sprint begins with a lead-in point and ends with the goal object itself;
    // a lap route is a closed loop without its repeated start. Nothing when a leg has no route.
    std::optional<std::vector<GameObject*>> GetPath(const std::vector<GameObject*>& pathFreePoints, bool isSprint);

    // The navigation point nearest to a position; the earlier point wins a tie. Without known
    // points, the points under this object are taken. None when there are none.
    NavPoint* GetNearPoint(const Transform& currentTransform);
    NavPoint* GetNearPoint(const glm::vec3& position);
    // The point of the current route nearest to a position.
    NavPoint* GetNearPointInRace(const Transform& currentTransform) const;

    void Init(const std::vector<NavPoint*>& point);

    // Tracking: plans a route through the points in order and follows the player along it.
    void StartTracking(const std::vector<NavPoint*>& pathPoints);
    void StartTrackingFree(const Transform& startPoint, const Transform& finishPoint);
    void StartTrackingFree(const std::vector<const Transform*>& pathFreePoints);
    void StartTrackingFree(const std::vector<GameObject*>& pathFreePoints);
    void EndTracking();
    void OnReachedPoint(NavPoint& point);
    void UpdateHelper() {}
    void UpdateArrow() {}

    // The points of the current route that are still alive.
    std::vector<NavPoint*> CurrentPath() const;

private:
    // Joins the shortest paths of consecutive pairs into currentPath; false (and an empty
    // route) when a pair has none.
    bool JoinPaths(const std::vector<NavPoint*>& stops);
    std::vector<NavPoint*> LivePoints() const;
    std::vector<NavPoint*> _legScratch;
};

}  // namespace game
