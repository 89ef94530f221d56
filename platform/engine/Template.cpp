/*
 * Keeps templates in one map by name and builds object trees from them, with the root marked as
 * constructing until its tree, parent and pose are set.
 */
#include "platform/engine/Template.h"

#include <map>
#include <mutex>

#include "platform/engine/GameObject.h"

namespace engine {
namespace {
std::map<std::string, TemplatePtr, std::less<>>& Registry() {
    // Built on first use, so code that registers a template during static initialisation finds the
    // map ready. std::less<> lets Find search by string_view without making a string.
    static std::map<std::string, TemplatePtr, std::less<>> registry;
    return registry;
}
}  // namespace

void TemplateRegistry::Register(TemplatePtr t) {
    if (!t) return;
    // A second template of the same name replaces the first.
    Registry()[t->Name()] = std::move(t);
}

TemplatePtr TemplateRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void TemplateRegistry::Clear() { Registry().clear(); }

GameObject* Instantiate(const Template& t, Transform* parent) {
    // Build under construction so that nothing wakes up half made.
    GameObject* root = GameObject::Create(t.Name() + "(Clone)", nullptr);
    root->SetConstructing(true);
    t.Build(*root);
    if (parent) root->GetTransform().SetParent(parent, false);
    root->SetConstructing(false);
    return root;
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    GameObject* root = GameObject::Create(t.Name() + "(Clone)", nullptr);
    root->SetConstructing(true);
    t.Build(*root);
    if (parent) root->GetTransform().SetParent(parent, false);
    // Has to follow SetParent: the pose is in world space and is converted with the parent then in
    // place.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    root->SetConstructing(false);
    return root;
}

}  // namespace engine
