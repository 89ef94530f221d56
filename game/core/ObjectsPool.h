#pragma once
// Reusable copies of object templates (traffic cars in practice): made at scene start, parked
// inactive, handed out and taken back, so play neither creates nor destroys objects.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "game/core/Engine.h"
#include "game/core/Types.h"

namespace game {

// Implemented by objects that take part in the pool (the traffic vehicle model).
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual bool IsPooledObject() const = 0;
    virtual void SetIsPooledObject(bool pooled) = 0;
    virtual void Deactivate() = 0;
    // Told which template it was made from.
    virtual void Activate(const engine::TemplatePtr& from) = 0;
};

struct PoolTypeObjects {
    PoolType poolType = PoolType::NpcVehicle;
    int countPregenerateByTemplate = 0;
    std::vector<engine::TemplatePtr> templatesForPool;
};

struct WaitPoolObject {
    engine::TemplatePtr templateObject;
    Ref<GameObject> lifeObject;
    IPoolObject* poolObject = nullptr;
    bool isUsed = false;
    PoolType poolType = PoolType::NpcVehicle;
};

class ObjectsPool : public Component {
public:
    void Start() override;

    // A free copy of the template placed at the pose, a fresh copy when none is free, or none
    // when real creation is disabled and no copy of the type is free.
    GameObject* InstantiateFromPool(const engine::TemplatePtr& templateObject, const glm::vec3& position,
                                    const glm::quat& rotation, PoolType poolType);
    // Takes a handed-out pooled copy back; anything else is ignored.
    void DestroyFromPool(GameObject* object);

    const std::vector<WaitPoolObject>& PoolObjects() const { return poolObjects; }
    int FreeCount(PoolType type) const;

    std::vector<PoolTypeObjects> poolTypes;
    bool disabledRealInstantiate = false;

private:
    int PickRandomFree(PoolType type);
    static IPoolObject* FindPoolObject(GameObject& go);

    std::vector<WaitPoolObject> poolObjects;
    std::vector<int> processIndicies;  // scratch for the random pick, sized to the pool
};

}  // namespace game
