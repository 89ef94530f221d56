#include "game/gui/MenuBackdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/car/CameraGarageManager.h"
#include "game/car/CarCatalogue.h"
#include "game/car/CarView.h"
#include "game/car/GarageController.h"
#include "game/car/screens/ScreenCars.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "platform/render/CarModel.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace game {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHallRadius = 22.0f;
constexpr float kHallHeight = 9.0f;
constexpr float kStandRadius = 2.3f;
// The show models are scale models: the garage camera keeps 6 units from the stand, and a
// full-size car would fill the picture between the screen's side panels.
constexpr float kModelScale = 0.64f;
// The polished disc round the stand.
constexpr float kGlossRadius = 4.6f;
// The camera circles a point a little below the stand's centre, so the car sits in the middle
// of the picture between the top and bottom bars.
constexpr glm::vec3 kCameraTarget{0.0f, -0.45f, 0.0f};

glm::vec4 Rgb(int hex, float alpha = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// A quad with a colour per corner, turned to face `outward`.
void Quad(render::MeshData& m, std::array<glm::vec3, 4> p, const glm::vec3& outward, std::array<glm::vec4, 4> c) {
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) < 0.0f) {
        std::swap(p[1], p[3]);
        std::swap(c[1], c[3]);
    }
    const auto base = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 n = glm::normalize(outward);
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(n);
        m.colors.push_back(c[i]);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

glm::vec3 OnCircle(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// The floor, lighter in the pool of light round the stand and darker towards the wall. Round
// the stand it is polished: see-through over the mirrored hall and car beneath it, with a soft
// shadow under the car (an ellipse along the car, which always stands at the same yaw). The rest
// is matte and opaque, so the mirrored hall under it costs next to nothing.
render::MeshData Floor(bool polished) {
    render::MeshData m;
    std::vector<float> radii;
    if (polished) {
        for (float r = 0.0f; r < 3.4f; r += 0.24f) radii.push_back(r);
        for (float r : {3.8f, kGlossRadius}) radii.push_back(r);
    } else {
        for (float r : {kGlossRadius, 5.2f, 6.2f, 7.6f, 9.4f, 12.0f, 15.5f, 19.0f, kHallRadius}) radii.push_back(r);
    }
    constexpr int kSegments = 72;
    const float yaw = glm::radians(MenuBackdrop::kCarYaw);
    const auto color = [&](float angle, float radius) {
        const float x = std::sin(angle) * radius;
        const float z = std::cos(angle) * radius;
        // In the car's own axes: across and along.
        const float across = x * std::cos(yaw) - z * std::sin(yaw);
        const float along = x * std::sin(yaw) + z * std::cos(yaw);
        const float a = 1.5f * kModelScale;
        const float b = 3.0f * kModelScale;
        const float e = std::sqrt((across / a) * (across / a) + (along / b) * (along / b));
        const float shadow = polished ? std::pow(std::clamp(1.0f - e, 0.0f, 1.0f), 1.6f) : 0.0f;
        const float pool = std::clamp(1.0f - radius / 11.0f, 0.0f, 1.0f);
        glm::vec3 rgb = glm::mix(glm::vec3(Rgb(0x141821)), glm::vec3(Rgb(0x323a4c)), pool * pool);
        if (!polished) rgb *= 0.86f;  // what the polished part shows over the dark hall beneath
        rgb = glm::mix(rgb, glm::vec3(Rgb(0x040507)), shadow * 0.92f);
        const float alpha = polished ? glm::mix(0.8f, 0.985f, shadow) : 1.0f;
        return glm::vec4(rgb, alpha);
    };
    for (std::size_t ring = 0; ring + 1 < radii.size(); ++ring) {
        const float r0 = radii[ring];
        const float r1 = radii[ring + 1];
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
            const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
            Quad(m, {OnCircle(a0, r0, 0), OnCircle(a1, r0, 0), OnCircle(a1, r1, 0), OnCircle(a0, r1, 0)}, {0, 1, 0},
                 {color(a0, r0), color(a1, r0), color(a1, r1), color(a0, r1)});
        }
    }
    m.RecomputeBounds();
    return m;
}

// The round wall, facing in: panels between the light fins, darker at the foot and the top.
render::MeshData Wall() {
    render::MeshData m;
    constexpr int kSegments = 96;
    const float rows[] = {0.0f, 0.45f, 3.2f, 6.0f, kHallHeight};
    const glm::vec4 shade[] = {Rgb(0x1b202c), Rgb(0x2a3245), Rgb(0x313a50), Rgb(0x222938), Rgb(0x141820)};
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
        // Every fourth panel a touch lighter, so the wall reads as panels as the camera turns.
        const float lift = (s / 4) % 2 == 0 ? 1.0f : 1.12f;
        const glm::vec3 inward = -OnCircle((a0 + a1) * 0.5f, 1.0f, 0.0f);
        for (int r = 0; r + 1 < 5; ++r) {
            const glm::vec4 low(glm::vec3(shade[r]) * lift, 1.0f);
            const glm::vec4 high(glm::vec3(shade[r + 1]) * lift, 1.0f);
            Quad(m,
                 {OnCircle(a0, kHallRadius, rows[r]), OnCircle(a1, kHallRadius, rows[r]),
                  OnCircle(a1, kHallRadius, rows[r + 1]), OnCircle(a0, kHallRadius, rows[r + 1])},
                 inward, {low, low, high, high});
        }
    }
    m.RecomputeBounds();
    return m;
}

// The ceiling, facing down, darker towards the wall.
render::MeshData Ceiling() {
    render::MeshData m;
    constexpr int kSegments = 48;
    const float radii[] = {0.0f, 8.0f, 15.0f, kHallRadius};
    const glm::vec4 shade[] = {Rgb(0x262c3a), Rgb(0x1d222e), Rgb(0x151921), Rgb(0x101318)};
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
        for (int r = 0; r + 1 < 4; ++r) {
            Quad(m,
                 {OnCircle(a0, radii[r], kHallHeight), OnCircle(a1, radii[r], kHallHeight),
                  OnCircle(a1, radii[r + 1], kHallHeight), OnCircle(a0, radii[r + 1], kHallHeight)},
                 {0, -1, 0}, {shade[r], shade[r], shade[r + 1], shade[r + 1]});
        }
    }
    m.RecomputeBounds();
    return m;
}

// A band just inside the wall, from y0 to y1, facing in.
void Band(render::MeshData& m, float y0, float y1, float inset, const glm::vec4& c) {
    constexpr int kSegments = 96;
    const float radius = kHallRadius - inset;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
        Quad(m, {OnCircle(a0, radius, y0), OnCircle(a1, radius, y0), OnCircle(a1, radius, y1), OnCircle(a0, radius, y1)},
             -OnCircle((a0 + a1) * 0.5f, 1.0f, 0.0f), {c, c, c, c});
    }
}

// The lights that glow: the warm strip along the foot of the wall, the cool line under the
// ceiling, the vertical fins between the panels, the light box over the stand and the ring of
// downlights. Unlit, so they keep their colour; one mesh for all.
render::MeshData Lights() {
    render::MeshData m;
    const glm::vec4 warm = Rgb(0xff8a1f);
    const glm::vec4 cool = Rgb(0xbfe2ff);
    Band(m, 0.5f, 0.62f, 0.04f, warm);
    Band(m, 6.35f, 6.43f, 0.04f, cool);
    constexpr int kFins = 24;
    for (int i = 0; i < kFins; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kFins;
        const float half = 0.045f;
        const float da = half / kHallRadius;
        const glm::vec3 inward = -OnCircle(a, 1.0f, 0.0f);
        const glm::vec4 c = i % 2 == 0 ? cool : glm::vec4(glm::vec3(cool) * 0.65f, 1.0f);
        const float r = kHallRadius - 0.05f;
        Quad(m, {OnCircle(a - da, r, 1.0f), OnCircle(a + da, r, 1.0f), OnCircle(a + da, r, 5.8f), OnCircle(a - da, r, 5.8f)},
             inward, {c, c, c, c});
    }
    // The light box: a soft warm rectangle over the stand, with a brighter frame.
    const float y = kHallHeight - 0.02f;
    const glm::vec4 box = Rgb(0xf6ecdc);
    const glm::vec4 frame = Rgb(0xfffaf2);
    Quad(m, {glm::vec3(-4.2f, y, -3.0f), glm::vec3(4.2f, y, -3.0f), glm::vec3(4.2f, y, 3.0f), glm::vec3(-4.2f, y, 3.0f)},
         {0, -1, 0}, {box, box, box, box});
    const float yf = y - 0.01f;
    for (const auto& [x0, z0, x1, z1] : std::array<std::array<float, 4>, 4>{{{-4.4f, -3.2f, 4.4f, -3.0f},
                                                                             {-4.4f, 3.0f, 4.4f, 3.2f},
                                                                             {-4.4f, -3.0f, -4.2f, 3.0f},
                                                                             {4.2f, -3.0f, 4.4f, 3.0f}}}) {
        Quad(m, {glm::vec3(x0, yf, z0), glm::vec3(x1, yf, z0), glm::vec3(x1, yf, z1), glm::vec3(x0, yf, z1)}, {0, -1, 0},
             {frame, frame, frame, frame});
    }
    // Downlights: small discs in a ring.
    constexpr int kDownlights = 16;
    for (int i = 0; i < kDownlights; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kDownlights;
        const glm::vec3 c = OnCircle(a, 13.5f, y);
        constexpr int kSides = 10;
        for (int k = 0; k < kSides; ++k) {
            const float b0 = 2.0f * kPi * static_cast<float>(k) / kSides;
            const float b1 = 2.0f * kPi * static_cast<float>(k + 1) / kSides;
            Quad(m, {c, c, c + OnCircle(b1, 0.32f, 0.0f), c + OnCircle(b0, 0.32f, 0.0f)}, {0, -1, 0},
                 {frame, frame, frame, frame});
        }
    }
    m.RecomputeBounds();
    return m;
}

// Soft wall washers: tall panels on the wall that glow in their middle and fade into the wall
// at both ends, between the fins.
render::MeshData Washers() {
    render::MeshData m;
    constexpr int kPanels = 8;
    constexpr int kSlices = 6;
    const glm::vec4 edge = Rgb(0x283044);
    const glm::vec4 warm = Rgb(0x8a6a52);
    const glm::vec4 cool = Rgb(0x587aa6);
    const float ys[] = {0.9f, 2.2f, 3.4f, 4.6f, 5.9f};
    for (int i = 0; i < kPanels; ++i) {
        const float centre = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kPanels;
        const glm::vec4 glow = i % 2 == 0 ? cool : warm;
        const float halfWidth = 1.7f / kHallRadius;
        const float r = kHallRadius - 0.03f;
        for (int k = 0; k < kSlices; ++k) {
            const float a0 = centre - halfWidth + 2.0f * halfWidth * static_cast<float>(k) / kSlices;
            const float a1 = centre - halfWidth + 2.0f * halfWidth * static_cast<float>(k + 1) / kSlices;
            const auto across = [&](float a) { return 1.0f - std::abs(a - centre) / halfWidth; };
            for (int j = 0; j + 1 < 5; ++j) {
                const auto at = [&](float a, int row) {
                    const float up = 1.0f - std::abs(static_cast<float>(row) - 2.0f) / 2.0f;
                    return glm::mix(edge, glow, std::sqrt(std::max(across(a), 0.0f)) * up);
                };
                Quad(m, {OnCircle(a0, r, ys[j]), OnCircle(a1, r, ys[j]), OnCircle(a1, r, ys[j + 1]), OnCircle(a0, r, ys[j + 1])},
                     -OnCircle(centre, 1.0f, 0.0f), {at(a0, j), at(a1, j), at(a1, j + 1), at(a0, j + 1)});
            }
        }
    }
    m.RecomputeBounds();
    return m;
}

// The joints of the matte floor's tiles, a shade lighter, in a square grid cut at the wall and
// at the polished disc.
render::MeshData Joints() {
    render::MeshData m;
    constexpr float kTile = 2.4f;
    constexpr float kHalf = 0.012f;
    const glm::vec4 c = Rgb(0x2a3243);
    const float reach = kHallRadius - 0.2f;
    const float inner = kGlossRadius + 0.15f;
    const auto line = [&](float u, float v0, float v1, bool alongZ) {
        if (alongZ) {
            Quad(m, {glm::vec3(u - kHalf, 0, v0), glm::vec3(u + kHalf, 0, v0), glm::vec3(u + kHalf, 0, v1), glm::vec3(u - kHalf, 0, v1)},
                 {0, 1, 0}, {c, c, c, c});
        } else {
            Quad(m, {glm::vec3(v0, 0, u - kHalf), glm::vec3(v1, 0, u - kHalf), glm::vec3(v1, 0, u + kHalf), glm::vec3(v0, 0, u + kHalf)},
                 {0, 1, 0}, {c, c, c, c});
        }
    };
    for (int i = -9; i <= 9; ++i) {
        const float u = static_cast<float>(i) * kTile + kTile * 0.5f;
        if (std::abs(u) >= reach) continue;
        const float v = std::sqrt(reach * reach - u * u);
        for (const bool alongZ : {true, false}) {
            if (std::abs(u) >= inner) {
                line(u, -v, v, alongZ);
            } else {
                const float w = std::sqrt(inner * inner - u * u);
                line(u, -v, -w, alongZ);
                line(u, w, v, alongZ);
            }
        }
    }
    m.RecomputeBounds();
    return m;
}

// A flat ring on the floor.
render::MeshData FloorRing(float inner, float outer, int segments, const glm::vec4& c) {
    render::MeshData m;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        Quad(m, {OnCircle(a0, inner, 0), OnCircle(a1, inner, 0), OnCircle(a1, outer, 0), OnCircle(a0, outer, 0)}, {0, 1, 0},
             {c, c, c, c});
    }
    m.RecomputeBounds();
    return m;
}

// The row's slot marks: a dim ring where each car of the row stands, so a slide reads as the
// row gliding past the lit stand. One mesh for the whole row; it moves with the row.
render::MeshData SlotRings(int count) {
    render::MeshData m;
    for (int i = 0; i < count; ++i) {
        render::MeshData ring = FloorRing(kStandRadius - 0.3f, kStandRadius - 0.24f, 48, Rgb(0x7a4a1c));
        glm::mat4 at(1.0f);
        at[3] = glm::vec4(-MenuBackdrop::kRowStep * static_cast<float>(i) + glm::vec3(0, 0.004f, 0), 1.0f);
        m.Append(ring, at);
    }
    m.RecomputeBounds();
    return m;
}

render::MeshRenderer* AddMesh(GameObject& parent, const std::string& name, render::MeshId mesh,
                              const render::Material& material, bool isStatic, const glm::vec3& position = {},
                              const glm::vec3& scale = glm::vec3(1.0f)) {
    GameObject* go = GameObject::Create(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalScale(scale);
    auto* r = go->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->material = material;
    r->isStatic = isStatic;
    r->Refresh();
    return r;
}

// The car's body at the show models' scale.
render::CarShape ShapeOf(const CarBodyShape& b) {
    render::CarShape s;
    const float k = kModelScale;
    s.length = b.length * k;
    s.width = b.width * k;
    s.height = b.height * k;
    s.groundClearance = b.groundClearance * k;
    s.beltHeight = b.beltHeight * k;
    s.noseHeight = b.noseHeight * k;
    s.tailHeight = b.tailHeight * k;
    s.roofLength = b.roofLength * k;
    s.cabinOffset = b.cabinOffset * k;
    s.windshieldRun = b.windshieldRun * k;
    s.rearWindowRun = b.rearWindowRun * k;
    s.wheelRadius = b.wheelRadius * k;
    s.wheelWidth = b.wheelWidth * k;
    s.wheelbase = b.wheelbase * k;
    s.shoulder *= k;
    s.archGap *= k;
    return s;
}

// What a show model's template needs once its meshes are made.
struct ShowMeshes {
    render::MeshId body;
    render::MeshId trim;
    render::MeshId wheel;
    std::array<glm::vec3, 4> wheelCenters{};
};

// The body, trim and wheels of one car under `parent`; the body's renderer is returned.
render::MeshRenderer* AddCar(GameObject& parent, const ShowMeshes& meshes, const glm::vec4& paint) {
    render::MeshRenderer* body = AddMesh(parent, "Body", meshes.body, render::Material(paint), false);
    AddMesh(parent, "Trim", meshes.trim, render::Material(glm::vec4(1.0f)), false);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at = meshes.wheelCenters[static_cast<std::size_t>(i)];
        AddMesh(parent, "Wheel" + std::to_string(i), meshes.wheel, render::Material(glm::vec4(1.0f)), false, at,
                {at.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
    }
    return body;
}

}  // namespace

engine::TemplatePtr MakeShowModelTemplate(const CarMainParameters& car) {
    const std::string name = "ShowCar" + std::string(EnumName(car.TypeCar()));
    ShowMeshes meshes;
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        // Uploaded at most once per car and renderer; every copy shares them.
        const render::CarModelData model = render::BuildCarModel(ShapeOf(car.shape));
        meshes.body = rs->Mesh(name + "_body", [&] { return model.body; });
        meshes.trim = rs->Mesh(name + "_trim", [&] { return model.trim; });
        meshes.wheel = rs->Mesh(name + "_wheel", [&] { return model.wheel; });
        meshes.wheelCenters = model.wheelCenters;
    }
    return std::make_shared<engine::Template>(name, [meshes](GameObject& root) {
        auto* modelCar = root.AddComponent<ModelCar>();
        GameObject* model = GameObject::Create("Model", &root.GetTransform());
        modelCar->_modelTransform = model;
        if (!meshes.body.value) return;
        // The model transform stands at the garage's shown height; the car's wheels stay on the floor.
        const glm::vec3 down(0.0f, -GarageController::kShownModelHeight, 0.0f);
        GameObject* body = GameObject::Create("Car", &model->GetTransform());
        body->GetTransform().SetLocalPosition(down);
        modelCar->_colorMeshList.emplace_back(AddCar(*body, meshes, glm::vec4(1.0f)));
        GameObject* mirror = GameObject::Create("Reflection", &model->GetTransform());
        mirror->GetTransform().SetLocalPosition(down);
        mirror->GetTransform().SetLocalScale({1.0f, -1.0f, 1.0f});
        modelCar->_colorMeshList.emplace_back(AddCar(*mirror, meshes, glm::vec4(1.0f)));
    });
}

void MenuBackdrop::Awake() {
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        render::Environment env;
        // A key light from above the stand, a cool fill from the hall, no sky to speak of.
        env.sun.direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
        env.sun.color = {1.0f, 0.95f, 0.88f};
        env.sun.intensity = 0.95f;
        env.sun.wrap = 0.5f;
        env.ambient.skyColor = {0.62f, 0.7f, 0.86f};
        env.ambient.groundColor = {0.3f, 0.3f, 0.34f};
        env.ambient.intensity = 0.62f;
        env.fog.mode = render::FogMode::Linear;
        env.fog.color = {0.07f, 0.08f, 0.11f};
        env.fog.start = 24.0f;
        env.fog.end = 90.0f;
        env.sky.zenith = {0.06f, 0.07f, 0.1f};
        env.sky.horizon = {0.08f, 0.09f, 0.12f};
        env.sky.ground = {0.05f, 0.06f, 0.08f};
        env.sky.sunGlow = 0.0f;
        rs->Renderer().SetEnvironment(env);
        BuildHall();
    } else {
        Log::Warning("The menu backdrop needs a renderer; the showroom stays empty");
    }
    BuildCamera();
    if (MainMenuGame::IsAwake()) {
        MainMenuGame* root = MainMenuGame::Instance();
        if (GarageController* garage = root->GetGarageController(); garage && root->_carsConfig) {
            BuildRow(*garage, *root->_carsConfig);
        }
    }
}

void MenuBackdrop::Start() {
    if (_row) return;
    // No garage to fill (a preview of other screens): the catalogue's first car on the stand.
    const auto cars = CarsConfig::Load();
    if (cars->InformationCars().empty() || !cars->InformationCars().front().CarMainParameters()) return;
    const CarMainParameters& car = *cars->InformationCars().front().CarMainParameters();
    const engine::TemplatePtr show = MakeShowModelTemplate(car);
    GameObject* copy = GameObject::Create(show->Name(), &GetTransform());
    copy->GetTransform().SetLocalEulerAngles({0.0f, kCarYaw, 0.0f});
    show->Build(*copy);
    if (auto* model = copy->GetComponent<ModelCar>()) {
        model->SetColor(Rgb(0xd7263d));
        if (Transform* t = model->ModelTransform()) t->SetLocalPosition({0.0f, GarageController::kShownModelHeight, 0.0f});
    }
}

void MenuBackdrop::BuildHall() {
    render::RenderSystem* rs = render::RenderSystem::Current();
    GameObject& root = GetGameObject();
    // The matte floor first: drawn before the mirrored hall, it hides most of it cheaply.
    const auto floor = rs->Mesh("garage_floor", [] { return Floor(false); });
    const auto gloss = rs->Mesh("garage_floor_polished", [] { return Floor(true); });
    const auto rim = rs->Mesh("garage_floor_rim", [] { return FloorRing(kGlossRadius - 0.02f, kGlossRadius + 0.1f, 96, Rgb(0x3a4256)); });
    const auto wall = rs->Mesh("garage_wall", [] { return Wall(); });
    const auto ceiling = rs->Mesh("garage_ceiling", [] { return Ceiling(); });
    const auto lights = rs->Mesh("garage_lights", [] { return Lights(); });
    const auto washers = rs->Mesh("garage_washers", [] { return Washers(); });
    const auto joints = rs->Mesh("garage_joints", [] { return Joints(); });
    const auto stand = rs->Mesh("garage_stand_ring", [] { return FloorRing(kStandRadius, kStandRadius + 0.1f, 96, Rgb(0xff8a1f)); });
    const auto halo = rs->Mesh("garage_stand_halo", [] { return FloorRing(kStandRadius + 0.32f, kStandRadius + 0.35f, 96, Rgb(0xbfe2ff)); });

    const render::Material plain(glm::vec4(1.0f));
    AddMesh(root, "Floor", floor, plain, true);
    render::Material polished(glm::vec4(1.0f));
    polished.SetBlend(render::BlendMode::Alpha);
    // The one see-through surface: drawn after everything else, over the mirrored hall and car.
    AddMesh(root, "PolishedFloor", gloss, polished, false);
    AddMesh(root, "FloorRim", rim, plain, true, {0.0f, 0.002f, 0.0f});
    const render::Material glow = render::Material::Unlit(glm::vec4(1.0f));
    AddMesh(root, "Wall", wall, plain, true);
    AddMesh(root, "Ceiling", ceiling, plain, true);
    // The lights mirror in the polished floor, under it: the dark wall and ceiling would show
    // as little there and cost the software renderer a good part of a frame.
    for (const bool mirrored : {false, true}) {
        const glm::vec3 scale(1.0f, mirrored ? -1.0f : 1.0f, 1.0f);
        const std::string suffix = mirrored ? "Reflection" : "";
        AddMesh(root, "Lights" + suffix, lights, glow, true, {}, scale);
        AddMesh(root, "Washers" + suffix, washers, glow, true, {}, scale);
    }
    AddMesh(root, "Joints", joints, plain, true, {0.0f, 0.002f, 0.0f});
    AddMesh(root, "Stand", stand, glow, true, {0.0f, 0.003f, 0.0f});
    AddMesh(root, "StandHalo", halo, glow, true, {0.0f, 0.003f, 0.0f});
}

void MenuBackdrop::BuildCamera() {
    GameObject* target = GameObject::Create("CameraTarget", &GetTransform());
    target->GetTransform().SetLocalPosition(kCameraTarget);
    _target = target;
    // The start view until the camera's first step.
    GameObject* cam = GameObject::Create("MenuCamera", &GetTransform());
    const glm::quat start = engine::EulerToQuat({CameraGarageManager::kAutoPitch, 0.0f, 0.0f});
    cam->GetTransform().SetPositionAndRotation(
        kCameraTarget + start * glm::vec3(0.0f, 1.0f, -CameraGarageManager::kStartDistance), start);
    auto* c = cam->AddComponent<render::CameraComponent>();
    c->camera.fieldOfView = 46.0f;
    c->camera.nearPlane = 0.2f;
    c->camera.farPlane = 120.0f;
    auto* orbit = cam->AddComponent<CameraGarageManager>();
    orbit->Target = target;
    orbit->keyOrbitAllowed = [] {
        if (!GUIController::IsAwake()) return false;
        const ScreenCars* cars = GUIController::Instance()->FoundScreen<ScreenCars>();
        return cars && cars->HasInputFocus();
    };
    _camera = cam;
}

CameraGarageManager* MenuBackdrop::GarageCamera() const {
    GameObject* cam = _camera.Get();
    return cam ? cam->GetComponent<CameraGarageManager>() : nullptr;
}

void MenuBackdrop::BuildRow(GarageController& garage, const CarsConfig& cars) {
    GameObject* row = GameObject::Create("ShowRow", &GetTransform());
    _row = row;
    garage._carsTransform = row;
    garage._carsIndentation = kRowStep;
    garage._modelCarInfos.clear();
    int index = 0;
    for (const CarInfoConfig& entry : cars.InformationCars()) {
        const auto& car = entry.CarMainParameters();
        if (!car) continue;
        GarageController::ModelCarInfo info;
        info._typeCar = car->TypeCar();
        info._template = MakeShowModelTemplate(*car);
        // The hidden source: built into an inactive object, so nothing of it ever draws.
        GameObject* source = GameObject::Create(info._template->Name(), &row->GetTransform());
        source->SetActive(false);
        source->GetTransform().SetLocalPosition(-kRowStep * static_cast<float>(index));
        source->GetTransform().SetLocalEulerAngles({0.0f, kCarYaw, 0.0f});
        info._template->Build(*source);
        info._model = source->GetComponent<ModelCar>();
        garage._modelCarInfos.push_back(std::move(info));
        ++index;
    }
    if (render::RenderSystem* rs = render::RenderSystem::Current(); rs && index > 0) {
        const auto slots = rs->Mesh("garage_slots_" + std::to_string(index), [index] { return SlotRings(index); });
        AddMesh(*row, "SlotMarks", slots, render::Material::Unlit(glm::vec4(1.0f)), false);
    }
}

}  // namespace game
