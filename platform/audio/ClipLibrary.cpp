#include "platform/audio/ClipLibrary.h"

#include <array>
#include <map>
#include <mutex>
#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/ClipRecipes.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

// Effects are small and wanted again and again: they stay once made. A music track is 2.6 MB
// and only one plays at a time (it takes some 15 ms to make again), so it is kept only while
// somebody holds it.
enum class Keep { Always, WhileHeld };

struct Recipe {
    const char* name;
    bool loop;
    Keep keep;
    std::vector<float> (*make)();
};

constexpr std::array kRecipes{
    Recipe{clips::kClick, false, Keep::Always, &recipes::Click},
    Recipe{clips::kBuy, false, Keep::Always, &recipes::Buy},
    Recipe{clips::kCoin, false, Keep::Always, &recipes::Coin},
    Recipe{clips::kCountdown, false, Keep::Always, &recipes::CountdownBeep},
    Recipe{clips::kGo, false, Keep::Always, &recipes::Go},
    Recipe{clips::kFuel, false, Keep::Always, &recipes::FuelGlug},
    Recipe{clips::kNitro, false, Keep::Always, &recipes::NitroWhoosh},
    Recipe{clips::kCrash, false, Keep::Always, &recipes::CrashThud},
    Recipe{clips::kWin, false, Keep::Always, &recipes::WinJingle},
    Recipe{clips::kFail, false, Keep::Always, &recipes::FailSting},
    Recipe{clips::kRankUp, false, Keep::Always, &recipes::RankUpFanfare},
    Recipe{clips::kEngine, true, Keep::Always, &recipes::EngineHum},
    Recipe{clips::kMenuMusic, true, Keep::WhileHeld, &recipes::MenuTheme},
    Recipe{clips::kDriveMusic1, true, Keep::WhileHeld, &recipes::DriveTrack1},
    Recipe{clips::kDriveMusic2, true, Keep::WhileHeld, &recipes::DriveTrack2},
    Recipe{clips::kDriveMusic3, true, Keep::WhileHeld, &recipes::DriveTrack3},
};

// Making a song takes some 10 MB for a moment, partly on worker threads; the C library would
// keep those pages for allocations that never come, so they go back to the system at once (and
// those of a song let go just before are given back before the next one is made).
void ReleaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& recipe : kRecipes)
        if (name == recipe.name) return &recipe;
    return nullptr;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;              // Keep::Always
    std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> held;  // Keep::WhileHeld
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
    if (const auto found = cache.held.find(name); found != cache.held.end())
        if (AudioClipPtr clip = found->second.lock()) return clip;
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr) {
        if (cache.reportedUnknown.emplace(name).second)
            engine::Log::Warning("audio: there is no clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // A song that was just let go (the one this replaces) leaves its pages with the C library;
    // they go back first, so making this one does not stack on top of them.
    if (recipe->keep == Keep::WhileHeld) ReleaseFreeHeap();
    // Synthesized in float, kept as 16-bit samples: half the memory, and below hearing.
    AudioClipPtr clip = AudioClip::CreateQuantized(recipe->name, 1, recipe->make());
    if (recipe->keep == Keep::Always) {
        cache.clips.emplace(recipe->name, clip);
    } else {
        cache.held.insert_or_assign(recipe->name, clip);
        ReleaseFreeHeap();
    }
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
