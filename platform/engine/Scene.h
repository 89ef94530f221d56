#pragma once
// A scene: a named set of root objects. Scenes are built by builder functions registered with
// the SceneManager in build order; the persistent scene holds objects that survive loads.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }  // -1 for the persistent scene
    bool IsPersistent() const { return _buildIndex < 0; }
    std::vector<GameObject*> RootObjects() const;
    std::size_t RootCount() const { return _roots.size(); }

    // Runs OnDisable/OnDestroy for every object, then deletes them.
    void DestroyAllNow();

private:
    friend class GameObject;
    friend class Engine;
    std::unique_ptr<GameObject> TakeRoot(GameObject* go);
    void AddRoot(std::unique_ptr<GameObject> go, int index = -1);

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
