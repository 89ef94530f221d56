/*
 * Builds the low-poly meshes of street furniture and trees, and says how each item is drawn and
 * what part of it is solid. MakeMesh picks a builder by kind, and the builder adds boxes, quads
 * and lathed profiles through one MeshWriter, with the foot of the item at the origin. Place
 * derives a tree's variant from its position, and that number indexes the list from TreeForms,
 * which VariantCount and MakeMesh read too, so the three agree. Solids repeats the main sizes by
 * hand, so a changed pole or leg has to be changed there as well.
 */
#include "game/city/FurnitureMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/city/CityMeshTools.h"
#include "platform/engine/Transform.h"

namespace game::cityfurniture {

using citymesh::MeshWriter;

namespace {

constexpr glm::vec4 kLight{1.0f, 0.97f, 0.86f, 1.0f};
constexpr glm::vec4 kTrunk{0.42f, 0.31f, 0.22f, 1.0f};

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
glm::vec4 Grey(float v) { return {v, v, v, 1.0f}; }

// A bar of square section from a to b.
void Bar(MeshWriter& w, const glm::vec3& a, const glm::vec3& b, float thickness, const glm::vec4& c) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Two equal points give no direction to turn towards, so nothing is drawn.
    if (len < 1e-4f) return;
    // The box below has its length on local z, so the rotation has to carry +Z onto d. Within
    // about 18 degrees of vertical (0.95 of the length is height) the up hint changes to +X,
    // because an up vector parallel to the direction leaves the sideways axis undefined.
    const glm::mat4 frame = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) *
                            glm::mat4_cast(engine::LookRotation(d, std::fabs(d.y) > 0.95f * len ? glm::vec3(1, 0, 0)
                                                                                                : glm::vec3(0, 1, 0)));
    w.Box(frame, glm::vec3(0.0f), glm::vec3(0.5f * thickness, 0.5f * thickness, 0.5f * len), c);
}

// A trunk and a soft, rounded crown: few vertices, as there are thousands of trees.
void RoundTree(MeshWriter& w, float trunk, float width, float height, const glm::vec4& leaf) {
    // The stem runs 0.4 above the crown's lowest point, so its open top ends inside the leaves. In
    // form 0 the crown is already about 0.65 wide there, against 0.13 for the stem.
    const std::array<glm::vec2, 2> stem{glm::vec2(0.2f, 0.0f), glm::vec2(0.13f, trunk + 0.4f)};
    w.Lathe({0, 0, 0}, stem, 4, kTrunk);
    const std::array<glm::vec2, 4> crown{glm::vec2(0.0f, trunk), glm::vec2(width, trunk + 0.35f * height),
                                         glm::vec2(0.8f * width, trunk + 0.72f * height), glm::vec2(0.0f, trunk + height)};
    w.Lathe({0, 0, 0}, crown, 6, leaf);
}

void Conifer(MeshWriter& w, float scale, const glm::vec4& c) {
    const std::array<glm::vec2, 2> stem{glm::vec2(0.2f * scale, 0.0f), glm::vec2(0.12f * scale, 1.6f * scale)};
    w.Lathe({0, 0, 0}, stem, 4, kTrunk);
    // Each tier is base height, radius and cone height, before scaling. The tops lie at 4.6, 5.8
    // and 7.1 while the next bases start at 2.8 and 4.3, so the cones overlap and no gap shows the
    // stem.
    const std::array<std::array<float, 3>, 3> tiers{{{1.2f, 2.3f, 3.4f}, {2.8f, 1.8f, 3.0f}, {4.3f, 1.2f, 2.8f}}};
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const auto [y, r, h] = tiers[i];
        // The tiers get lighter upwards: 0.85, 0.93 and 1.01 of the given colour.
        const float shade = 0.85f + 0.08f * static_cast<float>(i);
        // The profile starts on the axis 0.2 above the rim, goes out and down to the rim, then up
        // to the tip. That closes the underside as a shallow hollow instead of leaving it open.
        const std::array<glm::vec2, 3> cone{glm::vec2(0.0f, (y + 0.2f) * scale), glm::vec2(r * scale, y * scale),
                                            glm::vec2(0.0f, (y + h) * scale)};
        w.Lathe({0, 0, 0}, cone, 6, glm::vec4(glm::vec3(c) * shade, 1.0f));
    }
}

// Form numbers come from TreeForms; 4 and any unlisted number give the larger, darker conifer.
void Tree(MeshWriter& w, int form) {
    switch (form) {
        case 0: RoundTree(w, 2.1f, 2.6f, 4.6f, Rgb(0.31f, 0.52f, 0.22f)); break;  // a round broadleaf
        case 1: RoundTree(w, 1.9f, 2.9f, 4.4f, Rgb(0.35f, 0.55f, 0.24f)); break;  // a wide one
        case 2: RoundTree(w, 1.5f, 1.6f, 7.2f, Rgb(0.28f, 0.50f, 0.22f)); break;  // a poplar
        case 3: Conifer(w, 1.0f, Rgb(0.20f, 0.38f, 0.21f)); break;
        default: Conifer(w, 1.25f, Rgb(0.17f, 0.34f, 0.22f)); break;
    }
}

// Tree forms each city uses, in the order of their variants.
std::vector<int> TreeForms(const std::string& character) {
    // A variant is a position in the returned list, not a form number. The hilltown list holds
    // form 3 twice, so about half of its trees take that form and variants 0 and 2 look alike. No
    // list is empty, which the clamp in MakeMesh relies on.
    if (character == "suburb") return {0, 1, 2, 3};
    if (character == "port") return {0, 1};
    if (character == "hilltown") return {3, 4, 3, 0};
    return {0, 1, 2};
}

// A tapered four-sided post, open at the top unless the top radius is 0.
void Pole(MeshWriter& w, float bottom, float top, float height, const glm::vec4& c) {
    const std::array<glm::vec2, 2> profile{glm::vec2(bottom, 0.0f), glm::vec2(top, height)};
    w.Lathe({0, 0, 0}, profile, 4, c);
}

void Lamp(MeshWriter& w, const std::string& character) {
    if (character == "suburb" || character == "hilltown") {
        // A post-top lantern.
        const glm::vec4 metal = character == "suburb" ? Rgb(0.20f, 0.26f, 0.23f) : Grey(0.16f);
        // The post flares to 0.17 just below 3.96 and closes there, which makes a plate for the
        // lantern; the lantern's open lower ring is only 0.14 wide and stands on it.
        const std::array<glm::vec2, 5> post{glm::vec2(0.13f, 0.0f), glm::vec2(0.07f, 0.5f), glm::vec2(0.05f, 3.9f),
                                            glm::vec2(0.17f, 3.95f), glm::vec2(0.0f, 3.96f)};
        w.Lathe({0, 0, 0}, post, 4, metal);
        const std::array<glm::vec2, 3> lantern{glm::vec2(0.14f, 3.96f), glm::vec2(0.2f, 4.4f), glm::vec2(0.0f, 4.62f)};
        w.Lathe({0, 0, 0}, lantern, 4, kLight);
        return;
    }
    const float height = character == "port" ? 11.0f : 8.0f;
    const float reach = character == "port" ? 1.4f : 2.4f;
    const glm::vec4 metal = Grey(character == "port" ? 0.55f : 0.33f);
    Pole(w, 0.12f, 0.07f, height, metal);
    // Both arms of the conditional must have the same array type, so the single-armed lamp fills
    // its second place with 0, which the loop skips. The first arm points to +Z, over the street.
    for (const float dir : character == "port" ? std::array<float, 2>{1.0f, -1.0f} : std::array<float, 2>{1.0f, 0.0f}) {
        if (dir == 0.0f) continue;
        // The arm and its lamp head as one slim box, the light underneath.
        const float z = dir * (reach + 0.35f);
        // For the arm towards -Z the value of z is negative, so min and max keep the box corners
        // in order: in a port the second arm runs from -1.75 to 0.
        w.Box({-0.13f, height - 0.05f, std::min(0.0f, z)}, {0.13f, height + 0.12f, std::max(0.0f, z)}, metal);
        // The light panel covers the outer end of the arm and stops 0.03 short of it: 2.1 to 2.72
        // on an arm of 2.75. It lies 0.02 below the box so that the two surfaces do not flicker
        // through each other.
        const float z0 = dir * (reach - 0.3f), z1 = dir * (reach + 0.32f);
        w.Quad({-0.11f, height - 0.07f, z0}, {0.11f, height - 0.07f, z0}, {0.11f, height - 0.07f, z1},
               {-0.11f, height - 0.07f, z1}, kLight, {0, -1, 0});
    }
}

void TrafficLight(MeshWriter& w) {
    const glm::vec4 pole = Grey(0.30f);
    Pole(w, 0.11f, 0.09f, 6.0f, pole);
    // The arm reaches out along +Z, so the item's heading decides which road the signal hangs
    // over.
    w.Box({-0.06f, 5.62f, 0.0f}, {0.06f, 5.76f, 4.6f}, pole);
    // The signal hangs over the road with lamps on both faces along the street.
    const glm::vec3 c(0.0f, 4.95f, 4.2f);
    w.Box(c - glm::vec3(0.17f, 0.55f, 0.15f), c + glm::vec3(0.17f, 0.55f, 0.15f), Grey(0.12f));
    const std::array<glm::vec4, 3> lamps{Rgb(1.0f, 0.18f, 0.12f), Rgb(1.0f, 0.72f, 0.12f), Rgb(0.25f, 0.95f, 0.45f)};
    for (int k = 0; k < 3; ++k) {
        // Red, amber and green stand at heights 5.28, 4.95 and 4.62, each 0.22 tall.
        const float y = c.y + 0.33f - 0.33f * static_cast<float>(k);
        for (const float side : {1.0f, -1.0f}) {
            // The lamps sit 0.005 outside the housing, whose faces are at 0.17, so they stay
            // visible in front of it.
            const float x = side * 0.175f;
            w.Quad({x, y - 0.11f, c.z - 0.11f}, {x, y - 0.11f, c.z + 0.11f}, {x, y + 0.11f, c.z + 0.11f},
                   {x, y + 0.11f, c.z - 0.11f}, lamps[static_cast<std::size_t>(k)], {side, 0, 0});
        }
    }
    // A small signal for people on foot, on the pole.
    w.Box({-0.14f, 2.4f, 0.1f}, {0.14f, 3.0f, 0.32f}, Grey(0.14f));
}

void Crane(MeshWriter& w) {
    const glm::vec4 steel = Rgb(0.17f, 0.36f, 0.64f);
    const glm::vec4 white = Grey(0.92f);
    // Half the distance between the legs. Solids repeats this number for the leg colliders.
    const float s = 5.4f;
    for (const float x : {-s, s}) {
        for (const float z : {-s, s}) w.Box({x - 0.45f, 0.0f, z - 0.45f}, {x + 0.45f, 25.0f, z + 0.45f}, steel);
        w.Box({x - 0.5f, 0.0f, -s - 0.9f}, {x + 0.5f, 1.0f, s + 0.9f}, Grey(0.25f));
        // One diagonal brace on each side, running from the rear leg low down to the front leg
        // near the top.
        Bar(w, {x, 4.0f, -s}, {x, 22.0f, s}, 0.35f, steel);
    }
    // These beams start at 23.5, below the leg tops at 25, so the frame closes without gaps; the
    // white housing rests on them at 25.5.
    for (const float z : {-s, s}) w.Box({-s - 0.5f, 23.5f, z - 0.5f}, {s + 0.5f, 25.5f, z + 0.5f}, steel);
    for (const float x : {-s, s}) w.Box({x - 0.5f, 23.5f, -s - 0.5f}, {x + 0.5f, 25.5f, s + 0.5f}, steel);
    w.Box({-4.0f, 25.5f, -6.0f}, {4.0f, 29.5f, 2.5f}, white);
    w.Box({-1.3f, 29.5f, -16.0f}, {1.3f, 31.3f, 38.0f}, steel);
    for (const float x : {-s, s}) {
        Bar(w, {x * 0.8f, 25.5f, -s}, {0.0f, 41.0f, -2.0f}, 0.5f, steel);
        Bar(w, {x * 0.8f, 25.5f, s}, {0.0f, 41.0f, -2.0f}, 0.5f, steel);
    }
    // Both stays run from the peak at 41 down to 31.3, the top of the boom, so they have to follow
    // if the boom's height or reach changes.
    Bar(w, {0.0f, 41.0f, -2.0f}, {0.0f, 31.3f, 36.0f}, 0.18f, white);
    Bar(w, {0.0f, 41.0f, -2.0f}, {0.0f, 31.3f, -15.0f}, 0.18f, white);
    w.Box({-1.6f, 27.5f, 20.0f}, {1.6f, 29.5f, 23.0f}, Grey(0.85f));
    w.Box({-2.5f, 26.0f, -15.5f}, {2.5f, 29.5f, -11.0f}, Grey(0.4f));
}

}  // namespace

// The text becomes part of mesh names through MeshName. Without a default case, compilers can warn
// when a new kind is missing here; the last return covers values outside the enum.
const char* KindName(FurnitureKind kind) {
    switch (kind) {
        case FurnitureKind::Lamp: return "Lamp";
        case FurnitureKind::Tree: return "Tree";
        case FurnitureKind::Bush: return "Bush";
        case FurnitureKind::Bench: return "Bench";
        case FurnitureKind::Bin: return "Bin";
        case FurnitureKind::Hydrant: return "Hydrant";
        case FurnitureKind::Bollard: return "Bollard";
        case FurnitureKind::TrafficLight: return "TrafficLight";
        case FurnitureKind::Crane: return "Crane";
    }
    return "Furniture";
}

int VariantCount(FurnitureKind kind, const std::string& character) {
    if (kind == FurnitureKind::Tree) return static_cast<int>(TreeForms(character).size());
    return 1;
}

// The city's character is added just for the kinds whose mesh depends on it, such as
// city.furniture.Tree.1.port; a bench is city.furniture.Bench.0 in every city and can be shared. A
// kind that starts to look at the character in MakeMesh must be added to this test, or different
// meshes would carry one name.
std::string MeshName(FurnitureKind kind, int variant, const std::string& character) {
    std::string name = std::string("city.furniture.") + KindName(kind);
    name += '.';
    name += std::to_string(variant);
    if (kind == FurnitureKind::Lamp || kind == FurnitureKind::Tree || kind == FurnitureKind::Bollard) {
        name += '.';
        name += character;
    }
    return name;
}

render::MeshData MakeMesh(FurnitureKind kind, int variant, const std::string& character) {
    render::MeshData mesh;
    MeshWriter w(mesh);
    switch (kind) {
        case FurnitureKind::Lamp: Lamp(w, character); break;
        case FurnitureKind::Tree: {
            const std::vector<int> forms = TreeForms(character);
            // An out-of-range variant is pulled to the nearest valid one: 7 in a port gives
            // variant 1.
            Tree(w, forms[static_cast<std::size_t>(std::clamp(variant, 0, static_cast<int>(forms.size()) - 1))]);
            break;
        }
        case FurnitureKind::Bush: {
            const std::array<glm::vec2, 4> blob{glm::vec2(0.0f, 0.0f), glm::vec2(1.05f, 0.4f), glm::vec2(0.8f, 0.95f),
                                                glm::vec2(0.0f, 1.2f)};
            w.Lathe({0, 0, 0}, blob, 6, Rgb(0.27f, 0.45f, 0.20f));
            break;
        }
        case FurnitureKind::Bench: {
            const glm::vec4 wood = Rgb(0.58f, 0.40f, 0.25f), iron = Grey(0.2f);
            // The seat lies in front of the back panel on the +Z side, so someone sitting there
            // faces the street.
            w.Box({-0.9f, 0.3f, -0.2f}, {0.9f, 0.48f, 0.25f}, wood);
            w.Box({-0.9f, 0.0f, -0.26f}, {0.9f, 0.95f, -0.2f}, iron);
            break;
        }
        case FurnitureKind::Bin: {
            const std::array<glm::vec2, 3> bin{glm::vec2(0.27f, 0.0f), glm::vec2(0.32f, 0.95f), glm::vec2(0.0f, 1.0f)};
            w.Lathe({0, 0, 0}, bin, 5, Rgb(0.18f, 0.32f, 0.25f));
            break;
        }
        case FurnitureKind::Hydrant: {
            const std::array<glm::vec2, 4> body{glm::vec2(0.16f, 0.0f), glm::vec2(0.11f, 0.15f), glm::vec2(0.12f, 0.62f),
                                                glm::vec2(0.0f, 0.76f)};
            w.Lathe({0, 0, 0}, body, 5, Rgb(0.80f, 0.14f, 0.11f));
            break;
        }
        case FurnitureKind::Bollard:
            if (character == "port") {
                // A mooring bollard on the quay.
                const std::array<glm::vec2, 6> post{glm::vec2(0.36f, 0.0f), glm::vec2(0.24f, 0.15f), glm::vec2(0.22f, 0.6f),
                                                    glm::vec2(0.34f, 0.62f), glm::vec2(0.3f, 0.72f), glm::vec2(0.0f, 0.74f)};
                w.Lathe({0, 0, 0}, post, 7, Grey(0.2f));
            } else {
                const std::array<glm::vec2, 3> post{glm::vec2(0.1f, 0.0f), glm::vec2(0.09f, 0.95f), glm::vec2(0.0f, 1.0f)};
                w.Lathe({0, 0, 0}, post, 6, Grey(0.3f));
            }
            break;
        case FurnitureKind::TrafficLight: TrafficLight(w); break;
        case FurnitureKind::Crane: Crane(w); break;
    }
    // Bounds are computed last, as they have to cover every part added above.
    mesh.RecomputeBounds();
    return mesh;
}

// The result depends only on the item and the city's character, so a city looks the same each time
// it is loaded.
Placement Place(const FurnitureData& item, const std::string& character) {
    Placement p;
    const glm::vec2 at(item.position.x, item.position.z);
    // Three salts give three separate numbers for one spot. Changing a salt, or moving an item
    // slightly, changes its look.
    const float a = citymesh::Hash01(at, 41), b = citymesh::Hash01(at, 42), c = citymesh::Hash01(at, 43);
    p.heading = item.rotation;
    switch (item.kind) {
        case FurnitureKind::Tree: {
            const int n = VariantCount(item.kind, character);
            // With a = 0.7 and four variants, 2.8 is cut down to variant 2. The min guards against
            // the product rounding up to n.
            p.variant = std::min(static_cast<int>(a * static_cast<float>(n)), n - 1);
            p.scale = 0.8f + 0.5f * b;
            // Trees and bushes ignore the rotation from the file and take a hashed one.
            p.heading = 360.0f * c;
            // Red spans 0.86 to 1.10, green 0.90 to 1.06 and blue 0.85 to 1.05, so some trees come
            // out lighter than their mesh colours.
            p.tint = {0.86f + 0.24f * c, 0.9f + 0.16f * b, 0.85f + 0.2f * a, 1.0f};
            break;
        }
        case FurnitureKind::Bush:
            p.scale = 0.75f + 0.5f * b;
            p.heading = 360.0f * c;
            p.tint = {0.9f + 0.2f * a, 0.92f + 0.14f * c, 0.9f, 1.0f};
            break;
        // Other kinds keep the file's rotation, scale 1 and a white tint.
        default: break;
    }
    return p;
}

std::vector<SolidPart> Solids(FurnitureKind kind, int variant, const std::string& character) {
    (void)variant;
    switch (kind) {
        case FurnitureKind::Lamp: {
            // These heights repeat the ones in Lamp. The box is centred at half of h because the
            // item stands on its origin.
            const float h = (character == "suburb" || character == "hilltown") ? 4.4f : character == "port" ? 11.0f : 8.0f;
            return {{{0.0f, 0.5f * h, 0.0f}, {0.3f, h, 0.3f}}};
        }
        // Just the lower trunk is solid, with the same box for each variant; the crown lets things
        // pass.
        case FurnitureKind::Tree: return {{{0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 0.5f}}};
        case FurnitureKind::TrafficLight: return {{{0.0f, 3.0f, 0.0f}, {0.3f, 6.0f, 0.3f}}};
        case FurnitureKind::Bollard: return {{{0.0f, 0.4f, 0.0f}, {0.6f, 0.8f, 0.6f}}};
        case FurnitureKind::Crane: {
            std::vector<SolidPart> legs;
            // One box per leg, slightly thicker than the drawn 0.9. The space between the legs
            // stays free to drive through.
            for (const float x : {-5.4f, 5.4f}) {
                for (const float z : {-5.4f, 5.4f}) legs.push_back({{x, 12.5f, z}, {1.0f, 25.0f, 1.0f}});
            }
            return legs;
        }
        default: return {};
    }
}

}  // namespace game::cityfurniture
