#pragma once
// The city as the map draws it: flat shapes of its ground, parks and water, roads with their
// pavements, junctions and building footprints, in the city's own colours, on the map layer and
// cut into tiles so that the map camera reads only the few under it. Much lighter to draw than
// the streets themselves seen from above (whose towers bring every window), and easier to read.

#include <glm/vec4.hpp>

#include "game/core/Engine.h"

namespace game {

struct LocationData;

struct MinimapCity {
    GameObject* root = nullptr;  // none without a renderer
    glm::vec4 background{0.4f, 0.5f, 0.3f, 1.0f};  // the land beyond the city, for the map's clear colour
};

// Builds the drawing in the active scene, all of it at height `planeY` (below anything the map
// shows on top of it: the route, the icons).
MinimapCity BuildMinimapCity(const LocationData& city, float planeY);

}  // namespace game
