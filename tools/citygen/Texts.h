#pragma once
// English and Russian texts for the location names, free ride and career missions, written as
// rows of the game's text table: <key EN="..." RU="..."/>.

#include <string>

namespace citygen {

std::string MissionTextsXml();

}  // namespace citygen
