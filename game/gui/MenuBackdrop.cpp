#include "game/gui/MenuBackdrop.h"

#include <cmath>
#include <random>

#include "platform/render/CarModel.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace game {
namespace {

render::MeshRenderer* AddMesh(GameObject& parent, const std::string& name, render::MeshId mesh, glm::vec4 color,
                              glm::vec3 position, glm::vec3 euler = {}, bool isStatic = false) {
    GameObject* go = GameObject::Create(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->material = render::Material(color);
    r->isStatic = isStatic;
    r->Refresh();
    return r;
}

glm::vec4 Rgb(int hex) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1.0f};
}

}  // namespace

void MenuBackdrop::Awake() {
    render::RenderSystem* rs = render::RenderSystem::Current();
    if (!rs) {
        Log::Warning("The menu backdrop needs a renderer; it stays empty");
        return;
    }
    render::Environment env;
    env.sun.direction = glm::normalize(glm::vec3(-0.6f, -0.55f, 0.55f));
    env.sun.color = {1.0f, 0.86f, 0.7f};
    env.sky.zenith = {0.22f, 0.36f, 0.66f};
    env.sky.horizon = {0.98f, 0.72f, 0.52f};
    env.fog.color = {0.9f, 0.7f, 0.58f};
    env.fog.start = 40.0f;
    env.fog.end = 260.0f;
    rs->Renderer().SetEnvironment(env);

    GameObject& root = GetGameObject();
    const auto ground = rs->Mesh("menu_ground", [] { return render::shapes::Plane(600.0f, 600.0f); });
    const auto plaza = rs->Mesh("menu_plaza", [] { return render::shapes::Cylinder(7.0f, 0.12f, 48); });
    const auto ring = rs->Mesh("menu_ring", [] { return render::shapes::Ring(7.0f, 7.6f, 0.16f, 48); });
    const auto block = rs->Mesh("unit_box", [] { return render::shapes::Box(glm::vec3(1.0f)); });
    AddMesh(root, "Ground", ground, Rgb(0x5b6b4f), {0, 0, 0}, {}, true);
    AddMesh(root, "Plaza", plaza, Rgb(0x3a3d45), {0, 0.06f, 0}, {}, true);
    AddMesh(root, "PlazaRing", ring, Rgb(0xffb347), {0, 0.08f, 0}, {}, true);
    const auto road = rs->Mesh("menu_road", [] { return render::shapes::Box({12.0f, 0.05f, 400.0f}); });
    AddMesh(root, "Road", road, Rgb(0x2b2d33), {0, 0.02f, 30.0f}, {}, true);

    // A skyline around the plaza: a few rows of towers, warm windows facing the sunset.
    // Its own generator: the same skyline every time, and the game's random sequence (which
    // a --seed run relies on) left alone.
    std::mt19937 skyline(20261223);
    const auto range = [&skyline](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(skyline); };
    const int palette[] = {0xd9cbb8, 0xb9c4cf, 0x9aa7b8, 0xe3b58f, 0x8b95a6, 0xc9d1c2};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        const float radius = 48.0f + row * 24.0f;
        const int count = 14 + row * 6;
        for (int i = 0; i < count; ++i) {
            const float a = (i + 0.5f * row) / count * 6.2831853f;
            const glm::vec3 p(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
            if (p.z > 10.0f && std::fabs(p.x) < 14.0f) continue;  // keep the road open
            const float w = range(8.0f, 14.0f);
            const float h = range(10.0f, 34.0f) + row * 10.0f;
            GameObject* b = GameObject::Create("Tower" + std::to_string(n++), &root.GetTransform());
            b->GetTransform().SetLocalPosition({p.x, h * 0.5f, p.z});
            b->GetTransform().SetLocalScale({w, h, range(8.0f, 14.0f)});
            b->GetTransform().SetLocalEulerAngles({0, glm::degrees(a), 0});
            auto* r = b->AddComponent<render::MeshRenderer>();
            r->mesh = block;
            r->material = render::Material(Rgb(palette[std::uniform_int_distribution<int>(0, 5)(skyline)]));
            r->isStatic = true;
            r->Refresh();
        }
    }

    // The car on its turntable.
    GameObject* table = GameObject::Create("Turntable", &root.GetTransform());
    table->GetTransform().SetLocalPosition({0, 0.12f, 0});
    _turntable = table;
    const render::CarModelData car = render::BuildCarModel(render::CarShape{});
    const auto body = rs->Mesh("menu_car_body", [&] { return car.body; });
    const auto trim = rs->Mesh("menu_car_trim", [&] { return car.trim; });
    const auto wheel = rs->Mesh("menu_car_wheel", [&] { return car.wheel; });
    AddMesh(*table, "Body", body, Rgb(0xd7263d), {0, 0, 0});
    AddMesh(*table, "Trim", trim, glm::vec4(1.0f), {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        auto* w = AddMesh(*table, "Wheel" + std::to_string(i), wheel, glm::vec4(1.0f), car.wheelCenters[i]);
        if (car.wheelCenters[i].x < 0) {
            w->GetTransform().SetLocalScale({-1, 1, 1});
        }
    }

    GameObject* cam = GameObject::Create("MenuCamera", &root.GetTransform());
    auto* c = cam->AddComponent<render::CameraComponent>();
    c->camera.fieldOfView = 38.0f;
    c->camera.farPlane = 800.0f;
    _camera = cam;
    Update();
}

void MenuBackdrop::Update() {
    _time += Time::UnscaledDeltaTime();
    if (GameObject* t = _turntable.Get()) t->GetTransform().SetLocalEulerAngles({0, 150.0f + _time * turnSpeed, 0});
    if (GameObject* cam = _camera.Get()) {
        const float a = 0.35f + std::sin(_time * 0.07f) * 0.12f;
        const glm::vec3 eye(std::sin(a) * 8.5f, 1.7f + std::sin(_time * 0.11f) * 0.2f, -std::cos(a) * 8.5f);
        cam->GetTransform().SetLocalPosition(eye);
        cam->GetTransform().LookAt({-1.6f, 0.9f, 0.0f});
    }
}

}  // namespace game
