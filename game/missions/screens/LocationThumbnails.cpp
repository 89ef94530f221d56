/*
 * Loads the grey map pictures of the cities and registers them as interface sprites. For each
 * catalogue entry with an icon name, the registration builds the file path, reads the whole file,
 * parses the greymap and hands its pixels to the sprite store. A failure at any of these steps
 * ends in one warning per name, remembered in a set shared by all calls, and the loop goes on with
 * the next city.
 */
#include "game/missions/screens/LocationThumbnails.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "game/core/Engine.h"
#include "game/missions/LocationConfig.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Sprites.h"

namespace game {
namespace {

// Reads the next header number of a greymap, skipping blanks and # comments.
bool HeaderNumber(const std::string& file, std::size_t& at, int& out) {
    // Blanks and comments may alternate. The newline that ends a comment is taken as a blank on
    // the next pass.
    while (at < file.size()) {
        if (file[at] == '#') {
            while (at < file.size() && file[at] != '\n') ++at;
        } else if (std::isspace(static_cast<unsigned char>(file[at]))) {
            ++at;
        } else {
            break;
        }
    }
    long value = 0;
    const std::size_t start = at;
    // Stopping after six digits keeps the value below a million, well inside an int. The rest of a
    // longer run is left for the next read: 1234567 gives 123456, then 7.
    while (at < file.size() && std::isdigit(static_cast<unsigned char>(file[at])) && at - start < 6) {
        value = value * 10 + (file[at] - '0');
        ++at;
    }
    if (at == start) return false;
    out = static_cast<int>(value);
    return true;
}

// Names whose picture could not be had: each is said once per run.
std::set<std::string>& Reported() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

std::string LocationThumbnailFile(const std::string& iconName) {
    return (engine::Resources::DataRoot() / "ui" / (iconName + ".pgm")).string();
}

bool ParseGreymap(const std::string& file, int& width, int& height, std::string& pixels) {
    if (file.size() < 2 || file[0] != 'P' || file[1] != '5') return false;
    std::size_t at = 2;
    int maxValue = 0;
    if (!HeaderNumber(file, at, width) || !HeaderNumber(file, at, height) || !HeaderNumber(file, at, maxValue)) {
        return false;
    }
    if (width <= 0 || height <= 0 || maxValue <= 0 || maxValue > 255) return false;
    if (at >= file.size() || !std::isspace(static_cast<unsigned char>(file[at]))) return false;
    // Only one blank may be skipped, since a pixel can itself have the value of a blank, such as
    // 32.
    ++at;  // the single blank before the pixels
    // Multiplied as size_t, because two six-digit sides would overflow an int.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Too few pixels are refused, while bytes after the last pixel are ignored.
    if (file.size() - at < count) return false;
    pixels = file.substr(at, count);
    if (maxValue != 255) {
        for (char& c : pixels) {
            const int v = static_cast<unsigned char>(c);
            // Stretches the range to 0..255: with a maximum of 15, a 7 becomes 7 * 255 / 15 = 119.
            // Bytes above the stated maximum are capped at 255.
            c = static_cast<char>(std::min(255, v * 255 / maxValue));
        }
    }
    return true;
}

int RegisterLocationThumbnails(const LocationConfig& locations) {
    int registered = 0;
    for (const LocationInformation& info : locations._locationInformations) {
        const std::string& name = info.IconLocationSprite();
        if (name.empty()) continue;
        if (ui::HasCoverageImage(name)) {
            // The result counts entries, not pictures, so two cities sharing one icon name add
            // two.
            ++registered;
            continue;
        }
        const std::string path = LocationThumbnailFile(name);
        std::string problem;
        int width = 0;
        int height = 0;
        std::string pixels;
        if (const auto file = engine::ReadWholeFile(path); !file) {
            problem = "is missing";
        } else if (!ParseGreymap(*file, width, height, pixels)) {
            problem = "is not an 8-bit binary greymap (P5)";
        } else if (!ui::RegisterCoverageImage(name, width, height, std::vector<uint8_t>(pixels.begin(), pixels.end()))) {
            problem = "could not be registered";
        }
        if (problem.empty()) {
            // An empty problem means that every step above succeeded. The insert reports true only
            // the first time a name is added, which keeps later calls quiet.
            ++registered;
        } else if (Reported().insert(name).second) {
            Log::Warning("The map picture " + path + " of " + std::string(EnumName(info.TypeLocation())) + " " + problem +
                         "; its lobby card shows a plain tile");
        }
    }
    return registered;
}

int RegisterLocationThumbnails() {
    const auto locations = LocationConfig::Load();
    return locations ? RegisterLocationThumbnails(*locations) : 0;
}

}  // namespace game
