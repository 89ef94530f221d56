#pragma once
// Templates: named factories that build an object tree. Instantiate() builds the whole tree
// first and only then runs Awake and OnEnable, so components can rely on their siblings.
// The copy is named after the template with "(Clone)" appended.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using BuildFn = std::function<void(GameObject& root)>;
    Template(std::string name, BuildFn build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    void Build(GameObject& root) const {
        if (_build) _build(root);
    }

private:
    std::string _name;
    BuildFn _build;
};

using TemplatePtr = std::shared_ptr<const Template>;

// Templates stored by name, the engine's "resources" for objects.
class TemplateRegistry {
public:
    static void Register(TemplatePtr t);
    static TemplatePtr Find(std::string_view name);
    static void Clear();
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
