#pragma once
// Top-down maps of a city for looking at the layout: +X to the right, +Z down (the view from
// above), roads, buildings, navigation points and links, pickups and traffic routes.

#include "tools/citygen/City.h"

#include <string>

namespace citygen {

// The whole city at `metresPerPixel`; `lo`/`hi` pick a window (both zero: everything).
bool WriteMap(const City& city, const std::string& path, double metresPerPixel, Vec2 lo = Vec2(0.0), Vec2 hi = Vec2(0.0));

}  // namespace citygen
