#pragma once
// Read-only game data under data/: texts (the text table) and JSON config records.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
public:
    // Where data/ is: $ZARVIC_DATA, next to the executable, or the source tree's data/.
    static std::filesystem::path DataRoot();
    static void SetDataRoot(std::filesystem::path root);
    // Finds data/ for an executable at `exePath`; falls back to the compiled-in source folder.
    static std::filesystem::path FindDataRoot(const std::filesystem::path& exePath);

    // data/<name> with the extensions .xml, .txt or .json tried in turn.
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::filesystem::path> FindText(std::string_view name);

    // data/config/<name>.json. A missing file returns nothing quietly (callers decide whether
    // that is allowed); a file that cannot be parsed is logged with its path and what is wrong.
    static std::optional<nlohmann::json> LoadConfig(std::string_view name);
    static std::filesystem::path ConfigFile(std::string_view name);
};

}  // namespace engine
