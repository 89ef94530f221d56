/*
 * Searches the loaded scenes root by root for an object by name, giving null when none matches.
 */
#include "platform/engine/Find.h"

namespace engine {

GameObject* FindGameObject(std::string_view name) {
    GameObject* found = nullptr;
    for (Scene* scene : Engine::Get().Scenes().LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            root->ForEachInHierarchy(
                [&](GameObject& go) {
                    // The callback cannot end the walk, so later matches are ignored here.
                    if (!found && go.Name() == name) found = &go;
                },
                false);
            if (found) return found;
        }
    }
    return found;
}

}  // namespace engine
