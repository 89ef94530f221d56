/*
 * Draws a city as flat coloured shapes for the map camera. The ground, areas, roads, junctions and
 * buildings are each turned into polygons or bands and sorted into the meshes of a square grid,
 * with a small height per kind deciding which covers which. Each mesh that holds anything is then
 * uploaded and put on its own object under one root. A component on that root owns the uploaded
 * meshes and releases them when it is destroyed, so the root must live as long as the tiles are
 * drawn.
 */
#include "game/missions/screens/MinimapCity.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/city/CityMeshTools.h"
#include "game/city/LocationData.h"
#include "platform/render/RenderSystem.h"

namespace game {
namespace {

using citymesh::Flat;

// Side of a grid cell, and also how far the grid extends past the city's ground.
constexpr float kTile = 256.0f;
// Drawing order on the flat map: later layers lie a little higher.
constexpr float kAreaLift = 0.05f;
constexpr float kPavementLift = 0.10f;
constexpr float kCornerLift = 0.12f;
constexpr float kRoadLift = 0.15f;
// Just above the roads, so a junction's surface covers the road ends running into it.
constexpr float kJunctionLift = 0.16f;
constexpr float kBuildingLift = 0.20f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Gives the tiles' meshes back to the renderer with the scene.
class MinimapCityMeshes final : public Component {
public:
    std::vector<render::MeshId> meshes;

    void OnDestroy() override {
        render::RenderSystem* rs = render::RenderSystem::Current();
        if (rs) {
            for (const render::MeshId id : meshes) rs->Renderer().ReleaseMesh(id);
        }
        meshes.clear();
    }
};

// Collects the flat shapes, one mesh per grid cell. A shape is never cut at a cell border: it goes
// whole into the cell of its middle and may stick out of it.
class Tiles {
public:
    // The list gets its full size here and does not grow afterwards, so a writer working on one of
    // its meshes is not left with a moved element.
    Tiles(const citymesh::ChunkGrid& grid, float planeY) : _grid(grid), _y(planeY), _meshes(static_cast<std::size_t>(grid.Count())) {}

    citymesh::MeshWriter At(glm::vec2 p) { return citymesh::MeshWriter(_meshes[static_cast<std::size_t>(_grid.IndexOf(p))]); }
    // The plan's second coordinate becomes the world's z.
    glm::vec3 Lift(glm::vec2 p, float lift) const { return {p.x, _y + lift, p.y}; }

    // A simple polygon (either winding), filled.
    void Polygon(const std::vector<glm::vec2>& corners, const glm::vec4& colour, float lift) {
        if (corners.size() < 3) return;
        // The mean of the corners picks the cell; it need not lie inside the shape.
        glm::vec2 centre(0.0f);
        for (const glm::vec2 c : corners) centre += c;
        centre /= static_cast<float>(corners.size());
        citymesh::MeshWriter w = At(centre);
        const std::vector<std::uint32_t> tris = citymesh::Triangulate(corners);
        for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
            w.Triangle(Lift(corners[tris[k]], lift), Lift(corners[tris[k + 1]], lift), Lift(corners[tris[k + 2]], lift),
                       colour, kUp);
        }
    }

    // A band `width` wide along a centre line, each piece in the tile of its middle.
    void Band(const citymesh::CentreLine& line, float width, const glm::vec4& colour, float lift) {
        // Both edges are indexed together with the centre line below, so each must have a point
        // for each of its points.
        const std::vector<glm::vec2> left = line.Offset(-width * 0.5f);
        const std::vector<glm::vec2> right = line.Offset(width * 0.5f);
        for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
            citymesh::MeshWriter w = At((line.points[i] + line.points[i + 1]) * 0.5f);
            w.Quad(Lift(left[i], lift), Lift(left[i + 1], lift), Lift(right[i + 1], lift), Lift(right[i], lift), colour,
                   kUp);
        }
    }

    std::vector<render::MeshData>& Meshes() { return _meshes; }

private:
    citymesh::ChunkGrid _grid;
    float _y;
    std::vector<render::MeshData> _meshes;
};

std::vector<glm::vec2> FlatAll(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const glm::vec3& p : points) {
        // Points that are not finite are dropped, so the result can be shorter than the input;
        // callers or Polygon check what is left.
        if (std::isfinite(p.x) && std::isfinite(p.z)) out.push_back(Flat(p));
    }
    return out;
}

glm::vec4 AreaColour(const citymesh::CityLook& look, const std::string& kind) {
    if (kind == "park") return look.park;
    if (kind == "garden") return look.garden;
    if (kind == "plaza") return look.plaza;
    if (kind == "water") return look.water;
    if (kind == "pier") return look.pier;
    if (kind == "yard") return look.yard;
    // A kind not listed above is painted like the plain ground.
    return look.ground;
}

}  // namespace

MinimapCity BuildMinimapCity(const LocationData& city, float planeY) {
    const citymesh::CityLook look = citymesh::LookFor(city.character);
    MinimapCity out;
    out.background = look.outskirts;
    render::RenderSystem* rs = render::RenderSystem::Current();
    // Without a renderer only the background is filled in and there is no root object.
    if (!rs) return out;
    // The extra ring of cells gives a place to shapes whose middle lies a little outside the
    // ground.
    const glm::vec2 margin(kTile);
    const citymesh::ChunkGrid grid = citymesh::ChunkGrid::Covering(city.ground.min - margin, city.ground.max + margin, kTile);
    Tiles tiles(grid, planeY);

    // The ground inside the boundary, tile by tile (the camera's clear colour is the outskirts).
    for (int i = 0; i < grid.Count(); ++i) {
        // Each cell is cut to the ground: one from 0 to 256 with the ground starting at 100 is
        // filled from 100 on. Cells of the outer ring have no overlap and are skipped.
        const glm::vec2 lo = glm::max(grid.Min(i), city.ground.min), hi = glm::min(grid.Max(i), city.ground.max);
        if (lo.x >= hi.x || lo.y >= hi.y) continue;
        tiles.Polygon({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, look.ground, 0.0f);
    }
    for (const AreaData& area : city.areas) tiles.Polygon(FlatAll(area.outline), AreaColour(look, area.kind), kAreaLift);
    for (const RoadData& road : city.roads) {
        const std::vector<glm::vec2> points = FlatAll(road.points);
        // Checked twice, as both dropping bad points and making the centre line can leave too few
        // for a band.
        if (points.size() < 2) continue;
        const citymesh::CentreLine line = citymesh::MakeCentreLine(points);
        if (line.points.size() < 2) continue;
        // The pavement is one wider band beneath the road, showing only at its edges: a road 8
        // wide with pavements of 2 gets a band of 12.
        if (road.pavement > 0.0f) tiles.Band(line, road.width + 2.0f * road.pavement, look.pavement, kPavementLift);
        tiles.Band(line, road.width, look.asphalt, kRoadLift);
    }
    for (const IntersectionData& junction : city.intersections) {
        for (const std::vector<glm::vec3>& corner : junction.corners) tiles.Polygon(FlatAll(corner), look.pavement, kCornerLift);
        tiles.Polygon(FlatAll(junction.outline), look.asphalt, kJunctionLift);
    }
    for (const BuildingData& b : city.buildings) {
        // The rotation runs from +z towards +x: at 90 degrees forward is (1, 0) and right is (0,
        // -1). The size's x lies along right and its y along forward.
        const float h = glm::radians(b.rotation);
        const glm::vec2 forward(std::sin(h), std::cos(h)), right(std::cos(h), -std::sin(h));
        const glm::vec2 c = Flat(b.position), x = right * (b.size.x * 0.5f), z = forward * (b.size.y * 0.5f);
        // An index outside the palette, negative ones included, gives a middle grey.
        const glm::vec3 paint = b.colour >= 0 && b.colour < static_cast<int>(city.palette.size())
                                    ? city.palette[static_cast<std::size_t>(b.colour)]
                                    : glm::vec3(0.6f);
        // Softened towards a light grey: the route and the icons are what should stand out.
        const glm::vec4 colour(glm::mix(paint, glm::vec3(0.72f, 0.71f, 0.69f), 0.55f), 1.0f);
        // The corners go round the footprint in order, as the polygon needs.
        tiles.Polygon({c - x - z, c + x - z, c + x + z, c - x + z}, colour, kBuildingLift);
    }

    GameObject* root = GameObject::Create("MinimapCity");
    auto* owner = root->AddComponent<MinimapCityMeshes>();
    std::vector<render::MeshData>& meshes = tiles.Meshes();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        render::MeshData& mesh = meshes[i];
        if (mesh.indices.empty()) continue;
        // Shapes can reach past their cell, so the bounds come from the mesh itself and not from
        // the grid.
        mesh.RecomputeBounds();
        const render::MeshId id = rs->Renderer().UploadMesh(mesh);
        // A tile that fails to upload is left out and the others are still shown.
        if (!id) continue;
        owner->meshes.push_back(id);
        GameObject* tile = GameObject::Create("Tile " + std::to_string(i), &root->GetTransform());
        auto* r = tile->AddComponent<render::MeshRenderer>();
        // The tile only uses the mesh; the component on the root is what gives it back.
        r->mesh = id;
        // Plain white leaves the colours written into the mesh as they are.
        r->material = render::Material::Unlit({1.0f, 1.0f, 1.0f, 1.0f});
        r->layers = render::Layers::Minimap;
        r->isStatic = true;
    }
    out.root = root;
    return out;
}

}  // namespace game
