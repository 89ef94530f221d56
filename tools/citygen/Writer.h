#pragma once
// Writes a city as a location file (see docs/LOCATION_FORMAT.md).

#include "tools/citygen/City.h"

#include <string>

namespace citygen {

std::string LocationJson(const City& city);

}  // namespace citygen
