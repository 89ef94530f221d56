#pragma once
// Command-line options of the game.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    std::string configDir;
    bool development = false;
    bool freshProfile = false;
    std::optional<unsigned> seed;
    std::string screenshot;  // PNG of the last frame
    std::string openScreen;
    std::string drive;  // LocationN
    std::string play;   // LocationN
    bool career = false;
    int mission = 0;
    bool demo = false;
    int view = 0;
    bool stats = false;
    int width = 1280;
    int height = 720;
    bool help = false;
    bool listNotifications = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
void PrintUsage(std::ostream& out);

}  // namespace app
