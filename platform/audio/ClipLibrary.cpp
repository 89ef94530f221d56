#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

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
    std::size_t (*frames)();  // songs: the length, without making them
};

constexpr std::array kRecipes{
    Recipe{clips::kClick, false, Keep::Always, &recipes::Click, nullptr},
    Recipe{clips::kBuy, false, Keep::Always, &recipes::Buy, nullptr},
    Recipe{clips::kCoin, false, Keep::Always, &recipes::Coin, nullptr},
    Recipe{clips::kCountdown, false, Keep::Always, &recipes::CountdownBeep, nullptr},
    Recipe{clips::kGo, false, Keep::Always, &recipes::Go, nullptr},
    Recipe{clips::kFuel, false, Keep::Always, &recipes::FuelGlug, nullptr},
    Recipe{clips::kNitro, false, Keep::Always, &recipes::NitroWhoosh, nullptr},
    Recipe{clips::kNitroBurn, true, Keep::Always, &recipes::NitroBurn, nullptr},
    Recipe{clips::kCrash, false, Keep::Always, &recipes::CrashThud, nullptr},
    Recipe{clips::kWin, false, Keep::Always, &recipes::WinJingle, nullptr},
    Recipe{clips::kFail, false, Keep::Always, &recipes::FailSting, nullptr},
    Recipe{clips::kRankUp, false, Keep::Always, &recipes::RankUpFanfare, nullptr},
    Recipe{clips::kEngine, true, Keep::Always, &recipes::EngineHum, nullptr},
    Recipe{clips::kMenuMusic, true, Keep::WhileHeld, &recipes::MenuTheme, &recipes::MenuThemeFrames},
    Recipe{clips::kDriveMusic1, true, Keep::WhileHeld, &recipes::DriveTrack1, &recipes::DriveTrack1Frames},
    Recipe{clips::kDriveMusic2, true, Keep::WhileHeld, &recipes::DriveTrack2, &recipes::DriveTrack2Frames},
    Recipe{clips::kDriveMusic3, true, Keep::WhileHeld, &recipes::DriveTrack3, &recipes::DriveTrack3Frames},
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
    std::set<std::string, std::less<>> making;  // songs some thread is making now
    std::condition_variable songMade;           // one of those is done
    std::set<std::string, std::less<>> reportedUnknown;
    ClipLibrary::SongCounts counts;

    // The worker: requests in the order they came; one whose asker has let go is skipped.
    std::deque<std::weak_ptr<ClipRequest>> queue;
    std::condition_variable queued;
    bool stopping = false;
    std::thread worker;

    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    // At exit the worker finishes the song in hand (if any) and stops; the rest are dropped.
    ~Cache() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        queued.notify_all();
        if (worker.joinable()) worker.join();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The recipe of a known name; an unknown one is logged the first time. Under the lock.
const Recipe* FindKnown(Cache& cache, std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr && cache.reportedUnknown.emplace(name).second)
        engine::Log::Warning("audio: there is no clip named \"" + std::string(name) + "\"");
    return recipe;
}

// The clip if it is made and kept (for a song: held by somebody). Under the lock.
AudioClipPtr FindMade(Cache& cache, std::string_view name) {
    if (const auto found = cache.clips.find(name); found != cache.clips.end()) return found->second;
    if (const auto found = cache.held.find(name); found != cache.held.end()) return found->second.lock();
    return nullptr;
}

// The clip of the recipe, made if need be; `lock` holds the cache's mutex on entry and on
// return. An effect is made under the lock (it takes well under a millisecond); a song is made
// with the lock let go, and a song another thread is making is waited for.
AudioClipPtr Obtain(Cache& cache, const Recipe& recipe, std::unique_lock<std::mutex>& lock, bool onWorker) {
    for (;;) {
        if (AudioClipPtr clip = FindMade(cache, recipe.name)) return clip;
        if (recipe.keep == Keep::Always || !cache.making.contains(recipe.name)) break;
        cache.songMade.wait(lock);
    }
    // Synthesized in float, kept as 16-bit samples: half the memory, and below hearing.
    if (recipe.keep == Keep::Always) {
        AudioClipPtr clip = AudioClip::CreateQuantized(recipe.name, 1, recipe.make());
        cache.clips.emplace(recipe.name, clip);
        return clip;
    }
    cache.making.emplace(recipe.name);
    ++(onWorker ? cache.counts.madeOnWorker : cache.counts.madeByCallers);
    AudioClipPtr clip;
    lock.unlock();
    try {
        // A song that was just let go (the one this replaces) leaves its pages with the C
        // library; they go back first, so making this one does not stack on top of them.
        ReleaseFreeHeap();
        clip = AudioClip::CreateQuantized(recipe.name, 1, recipe.make());
        ReleaseFreeHeap();
    } catch (...) {
        lock.lock();
        cache.making.erase(recipe.name);
        cache.songMade.notify_all();
        throw;
    }
    lock.lock();
    cache.making.erase(recipe.name);
    cache.held.insert_or_assign(recipe.name, clip);
    cache.songMade.notify_all();
    return clip;
}

void RunWorker(Cache& cache) {
    std::unique_lock lock(cache.mutex);
    for (;;) {
        cache.queued.wait(lock, [&cache] { return cache.stopping || !cache.queue.empty(); });
        if (cache.stopping) return;
        const std::weak_ptr<ClipRequest> next = std::move(cache.queue.front());
        cache.queue.pop_front();
        const Recipe* recipe = nullptr;
        if (const std::shared_ptr<ClipRequest> request = next.lock()) recipe = FindRecipe(request->Name());
        if (recipe == nullptr) continue;  // its asker let go before its turn came
        // Only the asker holds the request meanwhile: if it lets go while the song is made,
        // the song goes as soon as it is made.
        AudioClipPtr clip = Obtain(cache, *recipe, lock, true);
        if (const std::shared_ptr<ClipRequest> request = next.lock()) {
            request->Fulfil(std::move(clip));
        } else if (clip.use_count() == 1) {
            lock.unlock();
            clip.reset();
            ReleaseFreeHeap();
            lock.lock();
        }
    }
}

}  // namespace

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    Cache& cache = TheCache();
    std::unique_lock lock(cache.mutex);
    const Recipe* recipe = FindKnown(cache, name);
    return recipe != nullptr ? Obtain(cache, *recipe, lock, false) : nullptr;
}

ClipRequestPtr ClipLibrary::Prepare(std::string_view name) {
    Cache& cache = TheCache();
    std::unique_lock lock(cache.mutex);
    const Recipe* recipe = FindKnown(cache, name);
    if (recipe == nullptr) return nullptr;
    auto request = std::make_shared<ClipRequest>(recipe->name);
    if (AudioClipPtr clip = FindMade(cache, name)) {
        request->Fulfil(std::move(clip));
        return request;
    }
    if (!cache.worker.joinable()) {
        try {
            cache.worker = std::thread(&RunWorker, std::ref(cache));
        } catch (const std::system_error& error) {
            engine::Log::Warning(std::string("audio: no worker thread for the music (") + error.what() +
                                 "); it is made on the asking thread");
            request->Fulfil(Obtain(cache, *recipe, lock, false));
            return request;
        }
    }
    cache.queue.push_back(request);
    lock.unlock();
    cache.queued.notify_one();
    return request;
}

float ClipLibrary::LengthSeconds(std::string_view name) {
    const Recipe* recipe = FindRecipe(name);
    if (recipe == nullptr) return 0.0f;
    if (recipe->frames != nullptr) return static_cast<float>(recipe->frames()) / AudioClip::kSampleRate;
    const AudioClipPtr clip = Get(name);
    return clip ? clip->LengthSeconds() : 0.0f;
}

ClipLibrary::SongCounts ClipLibrary::Songs() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    SongCounts counts = cache.counts;
    counts.held = static_cast<int>(
        std::count_if(cache.held.begin(), cache.held.end(), [](const auto& entry) { return !entry.second.expired(); }));
    return counts;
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
