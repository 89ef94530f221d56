/*
 * Plans routes over the road graph and follows the player along them. GetPath snaps objects to
 * their nearest points and returns a race route as objects, while StartTracking plans a route and
 * has the points report the player to OnReachedPoint, which shortens or replans it until the
 * destination ends the tracking. Both refresh the path finder's graph and then join the legs in
 * JoinPaths. They share navPoints and currentPath, so planning a route of either kind replaces the
 * one being followed.
 */
#include "game/navigation/NavigationController.h"

#include <limits>

namespace game {

namespace {

template <class T>
std::vector<Ref<T>> ToRefs(const std::vector<T*>& items) {
    return std::vector<Ref<T>>(items.begin(), items.end());
}

}  // namespace

// Leaves out references that no longer lead to a point, so callers can use the result without null
// tests.
std::vector<NavPoint*> NavigationController::LivePoints() const {
    std::vector<NavPoint*> out;
    out.reserve(navPoints.size());
    for (const auto& p : navPoints) {
        if (NavPoint* point = p.Get()) out.push_back(point);
    }
    return out;
}

std::vector<NavPoint*> NavigationController::CurrentPath() const {
    std::vector<NavPoint*> out;
    out.reserve(currentPath.size());
    for (const auto& p : currentPath) {
        if (NavPoint* point = p.Get()) out.push_back(point);
    }
    return out;
}

NavPoint* NavigationController::GetNearPoint(const Transform& currentTransform) {
    return GetNearPoint(currentTransform.Position());
}

NavPoint* NavigationController::GetNearPoint(const glm::vec3& position) {
    // The points already held are used while at least one is alive; otherwise they are gathered
    // anew from this object's children.
    if (LivePoints().empty()) navPoints = ToRefs(GetComponentsInChildren<NavPoint>());
    NavPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& p : navPoints) {
        NavPoint* point = p.Get();
        if (!point) continue;
        const float d = glm::distance(point->GetTransform().Position(), position);
        // Straight-line distance, not distance by road. Of equally near points the first wins, and
        // with no points the result is null.
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

NavPoint* NavigationController::GetNearPointInRace(const Transform& currentTransform) const {
    const glm::vec3 position = currentTransform.Position();
    NavPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Looks only at what is left of the route, which gets shorter during tracking as points are
    // reached.
    for (NavPoint* point : CurrentPath()) {
        const float d = glm::distance(point->GetTransform().Position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

void NavigationController::Init(const std::vector<NavPoint*>& point) {
    navPoints = ToRefs(point);
    pathFounder.RefreshGraph(LivePoints());
}

bool NavigationController::JoinPaths(const std::vector<NavPoint*>& stops) {
    currentPath.clear();
    // Written as k + 1 so that an empty list does not wrap below zero. Fewer than two stops have
    // no leg, so the result is true with an empty path, which callers must allow for.
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        if (!pathFounder.FoundPath(stops[k], stops[k + 1], _legScratch)) {
            // Drops the legs already joined, so a failure leaves no partial route behind.
            currentPath.clear();
            Log::Error(kRouteFailedMessage);
            return false;
        }
        // Consecutive legs share their end point: only the last leg keeps it.
        const bool lastPair = k + 2 == stops.size();
        // Legs A, B, C and C, D, E become A, B, C, D, E: the first gives up its C because the
        // second begins with it.
        const std::size_t keep = lastPair ? _legScratch.size() : _legScratch.size() - 1;
        for (std::size_t i = 0; i < keep; ++i) currentPath.emplace_back(_legScratch[i]);
    }
    return true;
}

std::optional<std::vector<GameObject*>> NavigationController::GetPath(const std::vector<GameObject*>& pathFreePoints,
                                                                      bool isSprint) {
    // An object that snaps to nothing leaves a gap the search reports.
    std::vector<NavPoint*> stops;
    stops.reserve(pathFreePoints.size() + 1);
    for (GameObject* go : pathFreePoints) stops.push_back(go ? GetNearPoint(go->GetTransform()) : nullptr);
    if (stops.empty()) {
        Log::Error(kRouteFailedMessage);
        return std::nullopt;
    }
    // A circuit returns to its first stop, so the last leg closes the loop.
    if (!isSprint) stops.push_back(stops.front());

    navPoints = ToRefs(GetComponentsInChildren<NavPoint>());
    pathFounder.RefreshGraph(LivePoints());
    if (!JoinPaths(stops)) return std::nullopt;
    if (currentPath.empty()) {  // a sprint of a single object has no leg to drive
        Log::Error(kRouteFailedMessage);
        return std::nullopt;
    }

    if (isSprint) {
        // A road point before the start, so the car begins a little way into its route.
        NavPoint* p0 = currentPath.front().Get();
        NavPoint* avoid = currentPath.size() >= 2 ? currentPath[1].Get() : p0;
        // Links are tried from the last to the first, passing over the point the route goes to
        // next: with links A, B, C and a route towards C, B is taken. If there is no other link,
        // the first point itself is put in twice.
        NavPoint* leadIn = p0;
        for (auto it = p0->navLinks.rbegin(); it != p0->navLinks.rend(); ++it) {
            NavPoint* link = it->Get();
            if (link && link != avoid) {
                leadIn = link;
                break;
            }
        }
        currentPath.insert(currentPath.begin(), Ref<NavPoint>(leadIn));
    }

    currentPathRace.clear();
    for (const auto& p : currentPath) {
        if (NavPoint* point = p.Get()) currentPathRace.emplace_back(&point->GetGameObject());
    }
    if (isSprint) {
        // The route runs on from the last road point to the finish object itself, which may stand
        // off the road.
        currentPathRace.emplace_back(pathFreePoints.back());
    } else {
        // The loop ends on the point it began with, so A, B, C, A becomes A, B, C.
        currentPathRace.pop_back();
    }

    std::vector<GameObject*> route;
    route.reserve(currentPathRace.size());
    for (const auto& go : currentPathRace) route.push_back(go.Get());
    return route;
}

void NavigationController::StartTracking(const std::vector<NavPoint*>& pathPoints) {
    // Tracking takes the points of the whole scene, where GetPath takes only this object's
    // children.
    navPoints = ToRefs(engine::FindObjectsOfType<NavPoint>());
    const std::vector<NavPoint*> live = LivePoints();
    pathFounder.RefreshGraph(live);
    // On failure no callbacks are set here, and those left from an earlier route find an empty
    // path and do nothing.
    if (!JoinPaths(pathPoints)) return;
    // Points off the route report too, because reaching one of them is what starts a new plan.
    for (NavPoint* point : live) {
        point->SetPlayerReachedFunction([this](NavPoint& reached) { OnReachedPoint(reached); }, kPlayerTag);
    }
}

void NavigationController::StartTrackingFree(const Transform& startPoint, const Transform& finishPoint) {
    StartTrackingFree(std::vector<const Transform*>{&startPoint, &finishPoint});
}

void NavigationController::StartTrackingFree(const std::vector<const Transform*>& pathFreePoints) {
    std::vector<NavPoint*> stops;
    stops.reserve(pathFreePoints.size());
    for (const Transform* t : pathFreePoints) stops.push_back(t ? GetNearPoint(*t) : nullptr);
    StartTracking(stops);
}

void NavigationController::StartTrackingFree(const std::vector<GameObject*>& pathFreePoints) {
    std::vector<const Transform*> transforms;
    transforms.reserve(pathFreePoints.size());
    for (GameObject* go : pathFreePoints) transforms.push_back(go ? &go->GetTransform() : nullptr);
    StartTrackingFree(transforms);
}

void NavigationController::OnReachedPoint(NavPoint& point) {
    if (currentPath.empty()) return;
    // Tested before the search below, so the destination ends the tracking instead of being cut
    // from the path like a point on the way.
    if (currentPath.back().Get() == &point) {
        Log::Info(kDestinationMessage);
        EndTracking();
        return;
    }
    for (std::size_t k = 0; k < currentPath.size(); ++k) {
        if (currentPath[k].Get() != &point) continue;
        // Removes the reached point and all before it: on A, B, C, D, reaching C leaves D even if
        // B was missed. The destination was dealt with above, so the path does not become empty
        // here.
        if (currentPath.size() > 1) currentPath.erase(currentPath.begin(), currentPath.begin() + static_cast<long>(k) + 1);
        return;
    }
    // Off the route: plan again from here to the same destination.
    std::vector<NavPoint*> replanned;
    if (pathFounder.FoundPath(&point, currentPath.back().Get(), replanned)) {
        // The new path begins with the point just reached, so that one is skipped: X, C, D leaves
        // C, D. If no path is found, the old one stays.
        currentPath.assign(replanned.begin() + 1, replanned.end());
    }
}

void NavigationController::EndTracking() {
    if (GameObject* marker = currentMarker.Get()) engine::Destroy(marker);
    if (GameObject* a = arrow.Get()) engine::Destroy(a);
    currentMarker.Reset();
    arrow.Reset();
    currentPath.clear();
    // This can run inside a point's own callback; NavPoint::OnTriggerEnter calls a copy, so
    // clearing the original here does not destroy the function being run.
    for (NavPoint* point : LivePoints()) point->ClearReachedFunction();
}

}  // namespace game
