#include "platform/audio/ClipLibrary.h"

#include <array>
#include <map>
#include <mutex>
#include <set>

#include "platform/audio/ClipRecipes.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

struct Recipe {
    const char* name;
    bool loop;
    std::vector<float> (*make)();
};

constexpr std::array kRecipes{
    Recipe{clips::kClick, false, &recipes::Click},
    Recipe{clips::kBuy, false, &recipes::Buy},
    Recipe{clips::kCoin, false, &recipes::Coin},
    Recipe{clips::kCountdown, false, &recipes::CountdownBeep},
    Recipe{clips::kGo, false, &recipes::Go},
    Recipe{clips::kFuel, false, &recipes::FuelGlug},
    Recipe{clips::kNitro, false, &recipes::NitroWhoosh},
    Recipe{clips::kCrash, false, &recipes::CrashThud},
    Recipe{clips::kWin, false, &recipes::WinJingle},
    Recipe{clips::kFail, false, &recipes::FailSting},
    Recipe{clips::kRankUp, false, &recipes::RankUpFanfare},
    Recipe{clips::kEngine, true, &recipes::EngineHum},
    Recipe{clips::kMenuMusic, true, &recipes::MenuTheme},
    Recipe{clips::kDriveMusic1, true, &recipes::DriveTrack1},
    Recipe{clips::kDriveMusic2, true, &recipes::DriveTrack2},
    Recipe{clips::kDriveMusic3, true, &recipes::DriveTrack3},
};

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& recipe : kRecipes)
        if (name == recipe.name) return &recipe;
    return nullptr;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> reportedUnknown;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (const auto found = cache.clips.find(name); found != cache.clips.end()) return found->second;
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr) {
        if (cache.reportedUnknown.emplace(name).second)
            engine::Log::Warning("audio: there is no clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    AudioClipPtr clip = AudioClip::Create(recipe->name, 1, recipe->make());
    cache.clips.emplace(recipe->name, clip);
    return clip;
}

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> names;
    for (const Recipe& recipe : kRecipes) names.emplace_back(recipe.name);
    return names;
}

bool ClipLibrary::IsLoop(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    return recipe != nullptr && recipe->loop;
}

std::vector<AudioClipPtr> ClipLibrary::DriveMusic() {
    return {Get(clips::kDriveMusic1), Get(clips::kDriveMusic2), Get(clips::kDriveMusic3)};
}

}  // namespace audio
