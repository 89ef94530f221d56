/*
 * Lends out copies of templates and takes them back. A request looks for a free copy of the same
 * template, then either accepts a random free one of the same type or creates a new one, depending
 * on disabledRealInstantiate. Records are never removed from poolObjects; lending and returning
 * only switch isUsed and the object's active state. Start fills the pool through the same request
 * path.
 */
#include "game/core/ObjectsPool.h"

#include "platform/engine/Random.h"

namespace game {

IPoolObject* ObjectsPool::FindPoolObject(GameObject& go) {
    for (const auto& c : go.Components()) {
        if (auto* p = dynamic_cast<IPoolObject*>(c.get())) return p;
    }
    return nullptr;
}

void ObjectsPool::Start() {
    // Creation must be allowed while the pool is filled, or the empty pool would yield nothing;
    // the chosen setting is put back at the end.
    const bool disabled = disabledRealInstantiate;
    disabledRealInstantiate = false;
    for (const PoolTypeObjects& type : poolTypes) {
        for (const auto& t : type.templatesForPool) {
            if (!t) continue;
            for (int i = 0; i < type.countPregenerateByTemplate; ++i) {
                // Each new copy is recorded as used, so the next round cannot find it again: a
                // count of 2 really makes two copies. They are parked together afterwards.
                InstantiateFromPool(t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), type.poolType);
            }
        }
    }
    for (std::size_t i = 0; i < poolObjects.size(); ++i) DestroyFromPool(poolObjects[i].lifeObject.Get());
    disabledRealInstantiate = disabled;
}

int ObjectsPool::FreeCount(PoolType type) const {
    int n = 0;
    for (const auto& p : poolObjects) n += (!p.isUsed && p.poolType == type && p.lifeObject) ? 1 : 0;
    return n;
}

int ObjectsPool::PickRandomFree(PoolType type) {
    processIndicies.clear();
    processIndicies.reserve(poolObjects.size());
    for (std::size_t i = 0; i < poolObjects.size(); ++i) {
        const WaitPoolObject& p = poolObjects[i];
        // Records whose object is gone are passed over, here and in the other searches.
        if (p.poolType == type && !p.isUsed && p.lifeObject) processIndicies.push_back(static_cast<int>(i));
    }
    if (processIndicies.empty()) return -1;
    return processIndicies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(processIndicies.size())))];
}

GameObject* ObjectsPool::InstantiateFromPool(const engine::TemplatePtr& templateObject, const glm::vec3& position,
                                             const glm::quat& rotation, PoolType poolType) {
    if (!templateObject) return nullptr;
    int found = -1;
    for (std::size_t i = 0; i < poolObjects.size(); ++i) {
        const WaitPoolObject& p = poolObjects[i];
        if (p.templateObject == templateObject && !p.isUsed && p.lifeObject) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0 && disabledRealInstantiate) {
        found = PickRandomFree(poolType);
        if (found < 0) return nullptr;
    }
    if (found < 0) {
        GameObject* copy = engine::Instantiate(*templateObject);
        IPoolObject* po = FindPoolObject(*copy);
        if (!po) {
            Log::Warning("Instantiate without pull! Object " + templateObject->Name() +
                         " didn't contain IPoolObject interface!");
            copy->GetTransform().SetPositionAndRotation(position, rotation);
            // This copy is not recorded, so DestroyFromPool will ignore it.
            return copy;
        }
        copy->GetTransform().SetParent(&GetTransform(), true);
        po->SetIsPooledObject(true);
        poolObjects.push_back({templateObject, copy, po, true, poolType});
        return copy;
    }
    WaitPoolObject& p = poolObjects[static_cast<std::size_t>(found)];
    GameObject* go = p.lifeObject.Get();
    go->SetActive(true);
    p.isUsed = true;
    go->GetTransform().SetPositionAndRotation(position, rotation);
    // Passes the record's own template, which after a random pick can differ from the one
    // requested.
    if (p.poolObject) p.poolObject->Activate(p.templateObject);
    return go;
}

void ObjectsPool::DestroyFromPool(GameObject* object) {
    if (!object) return;
    for (WaitPoolObject& p : poolObjects) {
        if (p.lifeObject.Get() != object) continue;
        // A second return of the same copy stops here, so Deactivate runs once per loan.
        if (!p.isUsed) return;
        if (p.poolObject) p.poolObject->Deactivate();
        object->SetActive(false);
        p.isUsed = false;
        return;
    }
}

}  // namespace game
