#pragma once
// Traffic car templates: catalogue cars driven by the vehicle package's AI along the city's
// routes, tagged "Bot", painted at each placement, and taking part in the object pool.

#include <vector>

#include "game/car/CarCatalogue.h"
#include "game/core/ObjectsPool.h"

namespace game {

inline constexpr const char* kBotTag = "Bot";

// Lets the pool park and reuse a traffic car.
class TrafficPoolObject : public Component, public IPoolObject {
public:
    bool IsPooledObject() const override { return _pooled; }
    void SetIsPooledObject(bool pooled) override { _pooled = pooled; }
    void Deactivate() override;
    void Activate(const engine::TemplatePtr& from) override;

private:
    bool _pooled = false;
};

std::vector<engine::TemplatePtr> MakeTrafficTemplates(const CarsConfig& cars, int layer);

}  // namespace game
