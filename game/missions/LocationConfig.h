#pragma once
// The location catalogue (data/config/LocationConfig.json): one entry per city.

#include <memory>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace game {

struct LocationInformation {
    TypeLocationEnum _typeLocation = TypeLocationEnum::None;
    std::string _nameLocation;        // localization key of the city's name
    std::string _iconLocationSprite;  // sprite name of the lobby icon
    std::string _sceneLocation;       // scene name

    TypeLocationEnum TypeLocation() const { return _typeLocation; }
    const std::string& NameLocation() const { return _nameLocation; }
    const std::string& IconLocationSprite() const { return _iconLocationSprite; }
    const std::string& SceneLocation() const { return _sceneLocation; }
};

struct LocationConfig {
    std::vector<LocationInformation> _locationInformations;

    // The first entry for the location, or nothing.
    const LocationInformation* Find(TypeLocationEnum location) const;

    // Reads data/config/LocationConfig.json; bad entries are reported and skipped.
    static std::shared_ptr<const LocationConfig> Load();
};

}  // namespace game
