#pragma once
// The cities' maps seen from above for the lobby cards: grey pictures in data/ui/ (made by
// tools/thumbnails/location_thumbnails.py), registered with the interface under each catalogue
// entry's icon sprite name so that images draw them like any other sprite.

#include <string>

namespace game {

struct LocationConfig;

// The picture file of an icon sprite name: data/ui/<name>.pgm.
std::string LocationThumbnailFile(const std::string& iconName);

// Reads the picture of every catalogue entry and registers it under the entry's icon name;
// returns how many are registered. A missing or unreadable picture is logged once (per name,
// for the run) and left out, so its card shows a plain tile. Safe to call again: pictures
// already registered are not read twice.
int RegisterLocationThumbnails(const LocationConfig& locations);
// The same for the catalogue in data/config/LocationConfig.json.
int RegisterLocationThumbnails();

// Parses a binary greymap (P5, 8 bits) into its size and bytes; false when it is not one.
bool ParseGreymap(const std::string& file, int& width, int& height, std::string& pixels);

}  // namespace game
