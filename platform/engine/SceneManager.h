#pragma once
// Scene registration in build order, blocking and asynchronous loads, the scene-loaded event,
// and look-ups across every loaded scene (the persistent one included).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous load. The scene is built and activated at the end of the frame
// in which the load completes; `progress` climbs to 0.9 while "loading" and is 1 when done.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string _sceneName;
    float _progress = 0.0f;
    int _framesElapsed = 0;
    bool _done = false;
};

class SceneManager {
public:
    using LoadedCallback = std::function<void(Scene&)>;
    using Token = std::uint64_t;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Get();  // of the running engine

    // Registers a scene; the build index is its position in registration order.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::string SceneNameAt(int buildIndex) const;
    int SceneCount() const { return static_cast<int>(_registered.size()); }

    // Blocking load: the current scenes are unloaded and the new one built at the end of this
    // frame. An unknown name is logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Asynchronous load: takes a few frames, then activates like a blocking load.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    Scene* ActiveScene() const;
    Scene& PersistentScene() { return *_persistent; }
    // Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;

    // Fires after a new scene has been built (its objects' Awake and OnEnable have run).
    Token SubscribeSceneLoaded(LoadedCallback callback);
    void UnsubscribeSceneLoaded(Token token);  // safe from inside the callback

    // Moves the object's root into the persistent scene.
    void DontDestroyOnLoad(GameObject& go);

    // Called by the engine at the end of every frame.
    void ProcessLoads();
    bool HasPendingLoad() const;
    // Unloads everything, persistent scene included (engine shut-down and tests).
    void UnloadAll();

    // Invoked before a scene is torn down, so that services drop scene-bound state.
    std::function<void(Scene&)> onSceneUnloading;

private:
    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    const Registered* Find(std::string_view name) const;
    void DoLoad(const Registered& entry);

    std::vector<Registered> _registered;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _persistent;
    std::optional<std::string> _pendingBlocking;
    std::vector<std::shared_ptr<AsyncOperation>> _pendingAsync;
    struct Subscriber {
        Token token;
        LoadedCallback callback;
        bool removed = false;
    };
    std::vector<Subscriber> _loadedSubscribers;
    Token _nextToken = 1;
    bool _dispatching = false;
};

}  // namespace engine
