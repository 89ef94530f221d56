/*
 * Finds and reads text resources and JSON config records below one data root, kept in a static
 * path. The root is settled on first use unless SetDataRoot has set it before. Missing files give
 * an empty result silently, while files that exist but fail to read or parse are also logged.
 */
#include "platform/engine/Resources.h"

#include <cstdlib>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

std::filesystem::path Resources::FindDataRoot(const std::filesystem::path& exePath) {
    std::error_code ec;
    // The environment wins and is returned without checking that the directory exists; an empty
    // value counts as unset.
    if (const char* env = std::getenv("ZARVIC_DATA"); env && *env) return env;
    const std::filesystem::path dir = exePath.has_parent_path() ? exePath.parent_path() : ".";
    // For /opt/app/bin/game, /opt/app/bin/data is tried first, then the share directory beside
    // bin.
    for (const auto& candidate : {dir / "data", dir / ".." / "share" / "zarvic" / "data"}) {
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
    }
    return ZARVIC_SOURCE_DATA_DIR;
}

std::filesystem::path Resources::DataRoot() {
    // Later changes to the environment have no effect once the root is set. Setting an empty root
    // makes the next call work it out again.
    if (Root().empty()) {
        const char* env = std::getenv("ZARVIC_DATA");
        Root() = (env && *env) ? std::filesystem::path(env) : std::filesystem::path(ZARVIC_SOURCE_DATA_DIR);
    }
    return Root();
}

void Resources::SetDataRoot(std::filesystem::path root) { Root() = std::move(root); }

std::optional<std::filesystem::path> Resources::FindText(std::string_view name) {
    std::error_code ec;
    // The order decides between files of the same name: .xml beats .txt. The empty extension comes
    // last and serves names that already carry one.
    for (const char* ext : {".xml", ".txt", ".json", ""}) {
        std::filesystem::path p = DataRoot() / (std::string(name) + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = FindText(name);
    if (!path) return std::nullopt;
    auto text = ReadWholeFile(*path);
    if (!text) Log::Error("Resource " + path->string() + " cannot be read");
    return text;
}

std::filesystem::path Resources::ConfigFile(std::string_view name) {
    return DataRoot() / "config" / (std::string(name) + ".json");
}

std::optional<nlohmann::json> Resources::LoadConfig(std::string_view name) {
    const std::filesystem::path path = ConfigFile(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto text = ReadWholeFile(path);
    if (!text) {
        Log::Error("Config record " + path.string() + " cannot be read; defaults are used");
        return std::nullopt;
    }
    // A parse error ends here as an empty result, so callers handle broken and missing records
    // alike.
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Config record " + path.string() + " is not valid JSON (" + e.what() + "); defaults are used");
        return std::nullopt;
    }
}

}  // namespace engine
