/*
 * Forwards warnings to the engine log, each prefixed with "[vehicle] ".
 */
#include "platform/vehicle/detail/VehicleLog.h"

#include <string>

#include "platform/engine/Log.h"

namespace vehicle::detail {

void VehicleWarning(std::string_view message) { engine::Log::Warning("[vehicle] " + std::string(message)); }

}  // namespace vehicle::detail
