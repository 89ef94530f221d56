#pragma once
// A headless engine with a loaded empty scene and a physics system, for component tests.
// Frames advance 1/60 s and run one fixed step each (the first frame runs none).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace physics_test {

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        engine::Log::SetConsoleEnabled(false);
        _log = std::make_unique<engine::ScopedLogCapture>();
        _engine = std::make_unique<engine::Engine>();
        _engine->Scenes().RegisterScene("Test", nullptr);
        _engine->Scenes().LoadScene("Test");
        _engine->Scenes().ProcessLoads();
        _physics = std::make_unique<physics::PhysicsSystem>(*_engine);
        _engine->Frame();  // the first frame has no time step
    }
    ~PhysicsScene() override {
        _engine.reset();  // the scene goes first: components give their bodies back
        _physics.reset();
    }

    engine::Engine& Eng() { return *_engine; }
    physics::PhysicsSystem& Physics() { return *_physics; }
    void Frames(int n) { _engine->RunFrames(n); }
    void Seconds(float s) { _engine->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    int Warnings(std::string_view fragment) const { return _log->CountContaining(fragment); }

    // A static slab whose top is the plane y = 0.
    engine::GameObject* AddGround(float halfSize = 500.0f, const std::string& tag = "street") {
        engine::GameObject* go = engine::GameObject::Create("Ground");
        go->SetTag(tag);
        go->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        go->AddComponent<physics::BoxCollider>()->SetSize({2.0f * halfSize, 1.0f, 2.0f * halfSize});
        return go;
    }

private:
    std::unique_ptr<engine::ScopedLogCapture> _log;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<physics::PhysicsSystem> _physics;
};

}  // namespace physics_test
