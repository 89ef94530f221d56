/*
 * Builds the location catalogue from its JSON record and looks entries up by location. Loading
 * always hands back a catalogue, empty when the record or its list cannot be used, so callers need
 * no null check on it.
 */
#include "game/missions/LocationConfig.h"

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {

const LocationInformation* LocationConfig::Find(TypeLocationEnum location) const {
    for (const auto& info : _locationInformations) {
        // Duplicates are not rejected on loading, so file order decides which one is found. The
        // pointer refers into the vector and is valid only while the catalogue lives unchanged.
        if (info._typeLocation == location) return &info;
    }
    return nullptr;
}

std::shared_ptr<const LocationConfig> LocationConfig::Load() {
    auto config = std::make_shared<LocationConfig>();
    const auto json = engine::Resources::LoadConfig("LocationConfig");
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile("LocationConfig").string() +
                           " is missing or unreadable; no locations are available");
        return config;
    }
    const auto list = json->find("_locationInformations");
    if (list == json->end() || !list->is_array()) {
        engine::Log::Error("Config record LocationConfig has no \"_locationInformations\" list");
        return config;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ConfigReader r((*list)[i], "LocationConfig");
        int type = -1;
        LocationInformation info;
        r.Read("_typeLocation", type);
        r.Read("_nameLocation", info._nameLocation);
        r.Read("_iconLocationSprite", info._iconLocationSprite);
        r.Read("_sceneLocation", info._sceneLocation);
        // The number is checked before the cast, and zero is refused separately because it names
        // no city. The reported index is the position in the JSON list, counting skipped entries.
        if (!InRange<TypeLocationEnum>(type) || type == 0) {
            engine::Log::Error("Config record LocationConfig: entry " + std::to_string(i) +
                               " has no valid \"_typeLocation\" (1 to 4); it is skipped");
            continue;
        }
        info._typeLocation = static_cast<TypeLocationEnum>(type);
        config->_locationInformations.push_back(std::move(info));
    }
    return config;
}

}  // namespace game
