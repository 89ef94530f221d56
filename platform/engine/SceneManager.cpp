/*
 * Keeps scene builders in registration order and replaces the loaded scene on request. LoadScene
 * and LoadSceneAsync just record what is wanted; ProcessLoads later picks up a request, and DoLoad
 * tears down the old scene, runs the builder and notifies the subscribers. A blocking request goes
 * first and ends the asynchronous ones that are queued. The persistent scene is held outside
 * _loaded, so DoLoad leaves it alone, while UnloadAll empties it too.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() { UnloadAll(); }

SceneManager& SceneManager::Get() { return Engine::Get().Scenes(); }

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    if (Find(name)) {
        Log::Warning("Scene \"" + name + "\" is registered twice; the first registration stays");
        return;
    }
    _registered.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) const { return Find(name) != nullptr; }

std::string SceneManager::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_registered.size())) return {};
    return _registered[buildIndex].name;
}

const SceneManager::Registered* SceneManager::Find(std::string_view name) const {
    for (const auto& r : _registered) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!Find(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // A single slot: a second call before ProcessLoads replaces the first, so the last requested
    // scene wins.
    _pendingBlocking = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " does not exist");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = std::string(name);
    if (!Find(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        // The operation is never queued, so it is returned as done; a caller polling IsDone would
        // otherwise wait forever. Its progress stays 0.
        op->_done = true;
        return op;
    }
    _pendingAsync.push_back(op);
    return op;
}

Scene* SceneManager::ActiveScene() const { return _loaded.empty() ? nullptr : _loaded.back().get(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _loaded) out.push_back(s.get());
    out.push_back(_persistent.get());
    return out;
}

// Searches _loaded alone, so the persistent scene is not found by its name.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : _loaded) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

SceneManager::Token SceneManager::SubscribeSceneLoaded(LoadedCallback callback) {
    const Token t = _nextToken++;
    _loadedSubscribers.push_back({t, std::move(callback), false});
    return t;
}

void SceneManager::UnsubscribeSceneLoaded(Token token) {
    for (auto& s : _loadedSubscribers) {
        if (s.token == token) s.removed = true;
    }
    // While DoLoad walks the list by index, erasing would shift the entries under it. The mark is
    // enough to skip the subscriber, and DoLoad erases it after the loop.
    if (!_dispatching) {
        std::erase_if(_loadedSubscribers, [](const Subscriber& s) { return s.removed; });
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go;
    while (root->Parent()) root = root->Parent();
    if (root != &go) Log::Warning("DontDestroyOnLoad only works for root objects: moving the root of " + go.Name());
    root->MoveToScene(*_persistent);
}

bool SceneManager::HasPendingLoad() const { return _pendingBlocking.has_value() || !_pendingAsync.empty(); }

void SceneManager::ProcessLoads() {
    if (_pendingBlocking) {
        // Copied and cleared before DoLoad, so a LoadScene call made by a builder or callback
        // survives as a new request for the next ProcessLoads.
        const std::string name = *_pendingBlocking;
        _pendingBlocking.reset();
        // A blocking load replaces whatever asynchronous load was still on its way.
        for (auto& op : _pendingAsync) {
            op->_done = true;
            op->_progress = 1.0f;
        }
        _pendingAsync.clear();
        if (const Registered* r = Find(name)) DoLoad(*r);
        return;
    }
    if (_pendingAsync.empty()) return;
    // Just the front operation advances; later ones start counting frames once it has left the
    // queue.
    auto op = _pendingAsync.front();
    ++op->_framesElapsed;
    // A few frames of "loading" so that callers can show progress and arm hooks first.
    constexpr int kLoadFrames = 3;
    // Three calls give 0.3, 0.6 and 0.9, and the third may activate the scene. With
    // allowSceneActivation false, progress stays at 0.9 and the check repeats on each call.
    op->_progress = std::min(0.9f, 0.3f * static_cast<float>(op->_framesElapsed));
    if (op->_framesElapsed < kLoadFrames || !op->allowSceneActivation) return;
    _pendingAsync.erase(_pendingAsync.begin());
    if (const Registered* r = Find(op->_sceneName)) DoLoad(*r);
    op->_progress = 1.0f;
    // Set after DoLoad returns, so IsDone is still false while the builder and the scene-loaded
    // callbacks run.
    op->_done = true;
}

void SceneManager::DoLoad(const Registered& entry) {
    // Tear down the current scenes (the persistent one stays).
    while (!_loaded.empty()) {
        std::unique_ptr<Scene> old = std::move(_loaded.back());
        // Removed from the list before the hook and the teardown, so ActiveScene and the look-ups
        // no longer return a scene that is being destroyed.
        _loaded.pop_back();
        if (onSceneUnloading) onSceneUnloading(*old);
        old->DestroyAllNow();
    }
    // The build index comes from the entry's position, so `entry` must be an element of
    // _registered and not a copy.
    const int index = static_cast<int>(&entry - _registered.data());
    // Added before the builder runs, so ActiveScene already returns the new scene during building.
    _loaded.push_back(std::make_unique<Scene>(entry.name, index));
    Scene& scene = *_loaded.back();
    if (entry.builder) entry.builder(scene);

    _dispatching = true;
    // size() is read on each pass, so a subscriber added by a callback is also called for this
    // scene.
    for (std::size_t i = 0; i < _loadedSubscribers.size(); ++i) {
        if (_loadedSubscribers[i].removed) continue;
        auto cb = _loadedSubscribers[i].callback;  // the callback may subscribe more
        cb(scene);
    }
    _dispatching = false;
    std::erase_if(_loadedSubscribers, [](const Subscriber& s) { return s.removed; });
}

void SceneManager::UnloadAll() {
    while (!_loaded.empty()) {
        std::unique_ptr<Scene> old = std::move(_loaded.back());
        _loaded.pop_back();
        if (onSceneUnloading) onSceneUnloading(*old);
        old->DestroyAllNow();
    }
    if (_persistent) _persistent->DestroyAllNow();
}

}  // namespace engine
