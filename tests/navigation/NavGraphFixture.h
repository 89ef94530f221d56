#pragma once
// Small hand-made road graphs in a headless scene: points by position with links by index.

#include <string>
#include <vector>

#include "game/navigation/NavPoint.h"
#include "game/navigation/NavPointsBuilder.h"
#include "tests/support/EngineFixture.h"

namespace nav_test {

class NavGraphFixture : public testing_support::EngineFixture {
protected:
    NavGraphFixture() {
        LoadEmptyScene();
        root = engine::GameObject::Create("Navigation");
    }

    // Points named "NavPoint <i>" under the root.
    std::vector<game::NavPoint*> Graph(const std::vector<glm::vec3>& positions,
                                       const std::vector<std::vector<int>>& links) {
        return game::NavPointsBuilder::Build(root->GetTransform(), positions, links);
    }
    engine::GameObject* Marker(const std::string& name, const glm::vec3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
    // The names of the objects, for readable comparisons.
    template <class T>
    static std::vector<std::string> Names(const std::vector<T*>& items) {
        std::vector<std::string> out;
        for (const T* item : items) out.push_back(item ? Object(*item).Name() : "<none>");
        return out;
    }

    engine::GameObject* root = nullptr;

private:
    static const engine::GameObject& Object(const engine::GameObject& go) { return go; }
    static const engine::GameObject& Object(const engine::Component& c) { return c.GetGameObject(); }
};

}  // namespace nav_test
