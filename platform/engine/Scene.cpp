/*
 * Owns root objects: TakeRoot and AddRoot move ownership out and in, and teardown runs
 * DestroyTreeNow on the roots before deleting them.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() { DestroyAllNow(); }

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* go) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& p) { return p.get() == go; });
    if (it == _roots.end()) return nullptr;
    auto out = std::move(*it);
    _roots.erase(it);
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
    // Out-of-range indices append: with 3 roots, both -1 and 7 become 3.
    if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
    _roots.insert(_roots.begin() + index, std::move(go));
}

void Scene::DestroyAllNow() {
    // Hooks may create objects while the scene is torn down; those go too.
    for (int pass = 0; pass < 4 && !_roots.empty(); ++pass) {
        for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->DestroyTreeNow();
        std::vector<std::unique_ptr<GameObject>> doomed;
        // Swapping first leaves _roots empty and valid, so an object added while the old ones are
        // deleted is handled by the next pass.
        doomed.swap(_roots);
        doomed.clear();
    }
    _roots.clear();
}

}  // namespace engine
