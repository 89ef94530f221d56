#pragma once
// Private to platform/vehicle: the one place the package logs through.

#include <string_view>

namespace vehicle::detail {

void VehicleWarning(std::string_view message);

}  // namespace vehicle::detail
