/*
 * Draws the route ahead of the car with a fixed pool of pieces that are reused as the car
 * advances. Create builds the pool, and LateUpdate does the rest each frame: it lets the samples
 * follow the tracker's circuit, locates the car along them, then assigns every piece a slot, a
 * whole multiple of the spacing along the route. A piece is placed only when its slot changes,
 * while its opacity is refreshed every frame. The car's distance carries over between frames as
 * the search hint and also feeds RemainingDistance.
 */
#include "game/navigation/RouteRibbon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/missions/ProgressTracker.h"
#include "game/navigation/GuidanceSettings.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderSystem.h"

namespace game {
namespace {

constexpr float kFadeIn = 6.0f;         // metres over which the nearest chevrons appear
constexpr float kFadeOutStart = 0.35f;  // share of the reach from where they fade away

constexpr float kBandAlpha = 0.35f;  // the band under the chevrons, as a share of their opacity

// One piece of the ribbon, `length` long along +Z: a lane-wide translucent band and on it a flat
// chevron pointing +Z (two arms of even width meeting at the tip). Pieces laid end to end make
// the ribbon.
render::MeshData PieceMesh(float length) {
    constexpr float bandHalfWidth = 1.3f;
    constexpr float halfWidth = 1.5f, tipZ = 1.4f, drop = 1.7f, arm = 1.1f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    render::MeshBuilder builder;
    builder.SetColor({1.0f, 1.0f, 1.0f, kBandAlpha});
    const float half = length * 0.5f;
    builder.AddQuad({-bandHalfWidth, 0.0f, -half}, {-bandHalfWidth, 0.0f, half}, {bandHalfWidth, 0.0f, half},
                    {bandHalfWidth, 0.0f, -half}, up);
    builder.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The chevron spans z from -1.4 to 1.4, centred on the piece: the outer edge runs from the tip
    // at 1.4 to the wings at -0.3, and the inner edge is the same line moved back by 1.1.
    const glm::vec3 tip(0.0f, 0.0f, tipZ), tipInner(0.0f, 0.0f, tipZ - arm);
    const glm::vec3 right(halfWidth, 0.0f, tipZ - drop), rightInner(halfWidth, 0.0f, tipZ - drop - arm);
    const glm::vec3 left(-halfWidth, 0.0f, tipZ - drop), leftInner(-halfWidth, 0.0f, tipZ - drop - arm);
    builder.AddQuad(tip, right, rightInner, tipInner, up);
    // The corners run in mirrored order so that the left arm winds the same way as the right arm
    // and the band.
    builder.AddQuad(tip, tipInner, leftInner, left, up);
    return builder.Build();
}

}  // namespace

RouteRibbon* RouteRibbon::Create() {
    GameObject* go = GameObject::Create("RouteRibbon");
    auto* ribbon = go->AddComponent<RouteRibbon>();
    GameObject* root = GameObject::Create("Chevrons", &go->GetTransform());
    ribbon->_chevronsRoot = root;
    render::RenderSystem* rs = render::RenderSystem::Current();
    const float length = ribbon->spacing;
    // The name carries the length in hundredths, 500 for a spacing of 5, so pieces of clearly
    // different lengths get different names. Without a render system the pieces get no renderer
    // but are still placed and reported.
    const render::MeshId mesh =
        rs ? rs->Mesh("route_piece_" + std::to_string(std::lround(length * 100.0f)), [length] { return PieceMesh(length); })
           : render::MeshId{};
    // Defaults give ceil(146 / 5) + 1 = 31 pieces, enough for every slot between startAhead and
    // reach. Spacing, reach and startAhead are read here once for the pool, so changing them later
    // resizes neither the pool nor the mesh.
    const int count = static_cast<int>(std::ceil((ribbon->reach - ribbon->startAhead) / ribbon->spacing)) + 1;
    for (int i = 0; i < count; ++i) {
        GameObject* chevron = GameObject::Create("Chevron", &root->GetTransform());
        render::MeshRenderer* look = nullptr;
        if (mesh) {
            look = chevron->AddComponent<render::MeshRenderer>();
            look->mesh = mesh;
            look->material = render::Material::Unlit(ribbon->color, render::BlendMode::Alpha);
            look->layers = GuidanceRenderLayer;
        }
        chevron->SetActive(false);
        ribbon->_chevrons.push_back({chevron, look, -1});
    }
    root->SetActive(false);
    return ribbon;
}

// Opacity factor for a piece `ahead` metres from the car. With the defaults it climbs from 0 at 4
// m to 1 at 10 m, holds until 52.5 m, then eases down along a smoothstep to 0 at 150 m; halfway,
// at 101.25 m, it is 0.5.
float RouteRibbon::Fade(float ahead) const {
    const float in = std::clamp((ahead - startAhead) / kFadeIn, 0.0f, 1.0f);
    const float outStart = reach * kFadeOutStart;
    const float out = std::clamp((reach - ahead) / std::max(reach - outStart, 1.0f), 0.0f, 1.0f);
    return in * out * out * (3.0f - 2.0f * out);
}

void RouteRibbon::Hide() {
    _showing = false;
    if (GameObject* root = _chevronsRoot.Get(); root && root->ActiveSelf()) root->SetActive(false);
}

float RouteRibbon::RemainingDistance() const { return std::max(_samples.Length() - _carDistance, 0.0f); }

void RouteRibbon::LateUpdate() {
    ProgressTracker* tracker = trackerSource ? trackerSource() : nullptr;
    WaypointCircuit* circuit = tracker && tracker->IsInit() ? tracker->Circuit() : nullptr;
    _samples.groundProbe = groundProbe;
    // On a new route the old hint means nothing, and equal slot numbers now mark other places, so
    // both are reset to force a fresh search and fresh placement.
    if (_samples.Follow(circuit)) {
        _located = false;
        for (Chevron& c : _chevrons) c.slot = -1;
    }
    if (_samples.Empty()) {
        Hide();
        return;
    }
    // Samples exist only when a circuit came from the tracker, so the tracker is not null here.
    // The car is located before the visibility checks, which keeps RemainingDistance current while
    // the ribbon is hidden.
    _carPosition = tracker->GetTransform().Position();
    _carDistance = _samples.Locate(_carPosition, _located ? _carDistance : 0.0f);
    _located = true;
    if (!GuidanceSettings::RouteRibbon() || (shownWhen && !shownWhen())) {
        Hide();
        return;
    }
    GameObject* root = _chevronsRoot.Get();
    if (!root) return;
    if (!root->ActiveSelf()) root->SetActive(true);
    _showing = true;

    const int pool = static_cast<int>(_chevrons.size());
    const int first = static_cast<int>(std::ceil((_carDistance + startAhead) / spacing));
    const float end = std::min(_carDistance + reach, _samples.Length() - endGap);
    // With the car at 12 m on a long route, first is ceil(16 / 5) = 4 and last is floor(162 / 5) =
    // 32. Near the end of the route, endGap lowers last instead.
    const int last = std::min(static_cast<int>(std::floor(end / spacing)), first + pool - 1);
    // Every slot keeps its chevron (slot modulo the pool) until the car has passed it.
    for (int i = 0; i < pool; ++i) {
        Chevron& c = _chevrons[static_cast<std::size_t>(i)];
        GameObject* go = c.object.Get();
        if (!go) continue;
        // Picks the one slot in first to first + pool - 1 that equals i modulo the pool; the added
        // pool keeps the remainder from going negative. With 31 pieces and first 4, piece 4 marks
        // slot 4; when first becomes 5, it moves to slot 35.
        int slot = first + ((i - first) % pool + pool) % pool;
        if (slot > last) slot = -1;
        if (slot < 0) {
            if (go->ActiveSelf()) go->SetActive(false);
            c.slot = -1;
            continue;
        }
        const float at = static_cast<float>(slot) * spacing;
        if (c.slot != slot) {
            c.slot = slot;
            const glm::vec3 direction = _samples.Direction(at);
            go->GetTransform().SetPositionAndRotation(_samples.At(at) + glm::vec3(0.0f, lift, 0.0f),
                                                      engine::LookRotation(direction));
        }
        if (!go->ActiveSelf()) go->SetActive(true);
        if (render::MeshRenderer* r = c.look.Get()) {
            r->material.SetColor(glm::vec4(glm::vec3(color), color.a * Fade(at - _carDistance)));
        }
    }
}

std::vector<glm::vec3> RouteRibbon::VisibleChevrons() const {
    std::vector<std::pair<int, glm::vec3>> drawn;
    // Hide switches off only the root, so the pieces keep their own active flags and slots;
    // _showing has to be checked separately.
    if (!_showing) return {};
    for (const Chevron& c : _chevrons) {
        const GameObject* go = c.object.Get();
        if (go && go->ActiveSelf() && c.slot >= 0) drawn.emplace_back(c.slot, go->GetTransform().Position());
    }
    // Pool order is not route order once pieces have wrapped around, hence the sort by slot.
    std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<glm::vec3> out;
    out.reserve(drawn.size());
    for (const auto& d : drawn) out.push_back(d.second);
    return out;
}

}  // namespace game
