/*
 * Builds the four pickup templates in code. Each is a function that, run on a root object, adds a
 * trigger box, a pickup component and coloured child meshes, then hands the component the children
 * it later switches on and off. The trigger sits on the root and the moving parts hang under a
 * separate child, so spinning and bobbing do not move the trigger. Without a current RenderSystem
 * the same objects are made, only without renderers.
 */
#include "game/city/PickupTemplates.h"

#include <cmath>

#include "game/city/Pickups.h"
#include "game/core/Layers.h"
#include "game/core/Names.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace game {

class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    float bob = 0.15f;
    void Update() override {
        _t += Time::DeltaTime();
        Transform& t = GetTransform();
        // The remainder keeps the angle below a full turn: after 5 seconds 450 degrees becomes 90.
        t.SetLocalEulerAngles({0.0f, std::fmod(_t * degreesPerSecond, 360.0f), 0.0f});
        t.SetLocalPosition({0.0f, _baseY + std::sin(_t * 2.5f) * bob, 0.0f});
    }
    // The rest height is read once, here; a local height set later is overwritten by Update.
    void Start() override { _baseY = GetTransform().LocalPosition().y; }

private:
    float _t = 0.0f;
    float _baseY = 0.0f;
};

namespace {

// An empty id stands for "no renderer"; Visual tests for it.
render::MeshId Mesh(const std::string& name, const std::function<render::MeshData()>& build) {
    render::RenderSystem* rs = render::RenderSystem::Current();
    return rs ? rs->Mesh(name, build) : render::MeshId{};
}

// The object is made even when the mesh is empty, so the lists and references filled from it keep
// their length and order without a RenderSystem.
GameObject* Visual(Transform& parent, const std::string& name, render::MeshId mesh, const render::Material& material,
                   glm::vec3 position = {}, glm::vec3 euler = {}, uint32_t layers = render::Layers::Default) {
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalEulerAngles(euler);
    if (mesh) {
        auto* r = go->AddComponent<render::MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
        r->layers = layers;
    }
    return go;
}

render::Material Glow(glm::vec4 color) {
    render::Material m(color);
    m.SetEmission(glm::vec3(color) * 0.6f);
    return m;
}

// The centre is relative to the root at ground level, so callers pass half the height to stand the
// box on the ground: height 3 with centre 1.5 spans 0 to 3.
void Trigger(GameObject& root, glm::vec3 size, glm::vec3 center) {
    root.SetLayer(layers::Pickups);
    auto* box = root.AddComponent<physics::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(true);
}

GameObject* GroundRing(Transform& parent, float radius, glm::vec4 color) {
    // The radius in tenths goes into the mesh name, so rings of different size get different
    // names: 1.6 gives 16 and 3.5 gives 35. Radii that differ by less than a tenth could share
    // one.
    const auto ring = Mesh(Numbered("pickup_ring_", static_cast<int>(radius * 10)),
                           [radius] { return render::shapes::Ring(radius - 0.35f, radius, 0.04f, 40); });
    render::Material m = render::Material::Unlit(color, render::BlendMode::Alpha);
    return Visual(parent, "Zone", ring, m, {0.0f, 0.06f, 0.0f});
}

}  // namespace

PickupTemplates MakePickupTemplates() {
    PickupTemplates t;
    t.coin = std::make_shared<engine::Template>("Coin", [](GameObject& root) {
        Trigger(root, {3.0f, 3.0f, 3.0f}, {0.0f, 1.5f, 0.0f});
        auto* coin = root.AddComponent<CoinObject>();
        coin->_pickUpAudioClip = "coin";
        const glm::vec4 colours[3] = {{0.80f, 0.50f, 0.25f, 1}, {0.80f, 0.82f, 0.86f, 1}, {1.0f, 0.80f, 0.20f, 1}};
        const auto disc = Mesh("coin_disc", [] { return render::shapes::Cylinder(0.7f, 0.16f, 24); });
        const auto dot = Mesh("map_dot", [] { return render::shapes::Cylinder(3.0f, 0.2f, 12); });
        GameObject* spin = GameObject::Create("Spin", &root.GetTransform());
        spin->GetTransform().SetLocalPosition({0.0f, 1.4f, 0.0f});
        spin->AddComponent<Spinner>();
        // All three variants are made here, and CoinObject::Init leaves one active. The position
        // in both lists must match the colour and the entry in _addMoneyList: index 2 is the gold
        // colour and pays 25.
        for (int i = 0; i < 3; ++i) {
            GameObject* v = Visual(spin->GetTransform(), Numbered("Coin", i), disc, Glow(colours[i]), {},
                                   {90.0f, 0.0f, 0.0f});
            coin->_objList.emplace_back(v);
            GameObject* icon = Visual(root.GetTransform(), Numbered("Icon", i), dot,
                                      render::Material::Unlit(colours[i]), {0.0f, 2.0f, 0.0f}, {},
                                      render::Layers::Minimap);
            coin->_iconObjList.emplace_back(icon);
        }
        coin->_zoneTransform = GroundRing(root.GetTransform(), 1.6f, {1.0f, 0.82f, 0.2f, 0.7f});
    });
    t.nitro = std::make_shared<engine::Template>("Nitro", [](GameObject& root) {
        Trigger(root, {3.0f, 3.0f, 3.0f}, {0.0f, 1.5f, 0.0f});
        auto* nos = root.AddComponent<NosObject>();
        nos->_pickUpAudioClip = "nitro";
        GameObject* spin = GameObject::Create("Spin", &root.GetTransform());
        spin->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        spin->AddComponent<Spinner>();
        const auto body = Mesh("nitro_body", [] { return render::shapes::Cylinder(0.32f, 1.1f, 16); });
        const auto cap = Mesh("nitro_cap", [] { return render::shapes::Cylinder(0.14f, 0.3f, 10); });
        Visual(spin->GetTransform(), "Bottle", body, Glow({0.2f, 0.55f, 1.0f, 1.0f}));
        // The bottle is 1.1 high about its centre, so it ends at 0.55; the cap spans 0.5 to 0.8
        // and overlaps it slightly, leaving no gap.
        Visual(spin->GetTransform(), "Cap", cap, render::Material({0.9f, 0.9f, 0.95f, 1.0f}), {0.0f, 0.65f, 0.0f});
        const auto dot = Mesh("map_dot", [] { return render::shapes::Cylinder(3.0f, 0.2f, 12); });
        Visual(root.GetTransform(), "Icon", dot, render::Material::Unlit({0.2f, 0.55f, 1.0f, 1.0f}), {0.0f, 2.0f, 0.0f},
               {}, render::Layers::Minimap);
    });
    t.parking = std::make_shared<engine::Template>("Parking", [](GameObject& root) {
        Trigger(root, {3.6f, 3.0f, 6.0f}, {0.0f, 1.5f, 0.0f});
        auto* parking = root.AddComponent<ParkingObject>();
        GameObject* zone = GameObject::Create("Zone", &root.GetTransform());
        const auto side = Mesh("parking_side", [] { return render::shapes::Box({0.2f, 0.05f, 6.0f}); });
        const auto end = Mesh("parking_end", [] { return render::shapes::Box({3.6f, 0.05f, 0.2f}); });
        const render::Material white = render::Material::Unlit({0.95f, 0.95f, 1.0f, 1.0f});
        // The lines lie just inside the trigger's footprint: 1.7 plus half of 0.2 is 1.8, half the
        // 3.6 width. The front (+Z) has no line.
        Visual(zone->GetTransform(), "Left", side, white, {-1.7f, 0.05f, 0.0f});
        Visual(zone->GetTransform(), "Right", side, white, {1.7f, 0.05f, 0.0f});
        Visual(zone->GetTransform(), "Back", end, white, {0.0f, 0.05f, -2.9f});
        const auto sign = Mesh("parking_sign", [] { return render::shapes::Box({1.2f, 1.2f, 0.1f}); });
        const auto pole = Mesh("parking_pole", [] { return render::shapes::Cylinder(0.06f, 2.4f, 8); });
        Visual(zone->GetTransform(), "Pole", pole, render::Material({0.6f, 0.6f, 0.65f, 1.0f}), {2.4f, 1.2f, -2.9f});
        Visual(zone->GetTransform(), "Sign", sign, Glow({0.15f, 0.4f, 0.95f, 1.0f}), {2.4f, 2.6f, -2.9f});
        // Lines, pole and sign share this parent, so ShowMarker switches them together.
        parking->_zoneTransform = zone;
        const auto dot = Mesh("map_dot", [] { return render::shapes::Cylinder(3.0f, 0.2f, 12); });
        Visual(root.GetTransform(), "Icon", dot, render::Material::Unlit({0.2f, 0.85f, 0.4f, 1.0f}), {0.0f, 2.0f, 0.0f},
               {}, render::Layers::Minimap);
    });
    t.station = std::make_shared<engine::Template>("FuelStation", [](GameObject& root) {
        Trigger(root, {5.0f, 4.0f, 14.0f}, {0.0f, 2.0f, 0.0f});
        auto* station = root.AddComponent<StationRepairObject>();
        station->_zoneTransform = GroundRing(root.GetTransform(), 3.5f, {1.0f, 0.3f, 0.25f, 0.7f});
        const auto dot = Mesh("map_station", [] { return render::shapes::Cylinder(5.0f, 0.2f, 12); });
        Visual(root.GetTransform(), "Icon", dot, render::Material::Unlit({1.0f, 0.3f, 0.25f, 1.0f}), {0.0f, 2.0f, 0.0f},
               {}, render::Layers::Minimap);
    });
    return t;
}

}  // namespace game
