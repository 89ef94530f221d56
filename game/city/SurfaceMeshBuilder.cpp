/*
 * Turns the city's ground, areas, roads, junctions, barriers and fuel canopies into one visual
 * mesh and one triangle collider per square chunk, plus a list of solid boxes for barriers and
 * pillars. Every build step writes into the same chunk array, choosing the chunk by the centre of
 * the piece, and takes its heights from the ground plus a small lift that layers the surfaces. The
 * junction corner and asphalt indexes must be filled before the roads are built, because road ends
 * snap to the one and pavements are cut by the other. BuildSurface runs the steps in order and
 * then moves the filled chunks into the result.
 */
#include "game/city/SurfaceMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "game/city/LocationData.h"
#include "platform/engine/Transform.h"

namespace game::citysurface {

using namespace citymesh;

namespace {

// Points on the ground are handled as vec2 with x as world X and y as world Z.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Heights of the coloured areas, below the roads and above the open ground. The files lay
// ponds over parks and piers over the sea, so those kinds lie higher.
float AreaLift(const std::string& kind) {
    // A higher value covers a lower one where areas overlap: water at -0.05 hides a park at
    // -0.075, and a pier at -0.035 hides the water. All stay below 0, the level of the asphalt. An
    // unknown kind gets the lowest level.
    if (kind == "park" || kind == "garden") return -0.075f;
    if (kind == "yard" || kind == "plaza") return -0.06f;
    if (kind == "water") return -0.05f;
    if (kind == "pier") return -0.035f;
    return -0.075f;
}

// Positive when v is turned anticlockwise from u, seen from above with +X right and +Z up. The
// winding tests below rest on this sign.
float Cross2(glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; }

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Walks the corners and compares the direction of each turn. Nearly straight corners are skipped,
// since rounding could give them either sign; without that, extra points along an edge could make
// a convex outline look concave.
bool IsConvex(std::span<const glm::vec2> pts) {
    int sign = 0;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const float c = Cross2(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
        if (std::fabs(c) < 1e-6f) continue;
        const int s = c > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Only the colour is scaled and clamped to 0..1; alpha is kept.
glm::vec4 Shade(const glm::vec4& c, float f) { return {glm::clamp(glm::vec3(c) * f, 0.0f, 1.0f), c.a}; }

// Grid lines across [lo, hi] every `inner` metres (from `anchor`), both ends exactly, then
// outward every `outer` metres as far as `margin` beyond.
std::vector<float> GridLines(float lo, float hi, float anchor, float inner, float margin, float outer) {
    std::vector<float> v{lo, hi};
    const float first = anchor + std::ceil((lo - anchor) / inner) * inner;
    for (float x = first; x < hi; x += inner) v.push_back(x);
    for (float x = lo - outer; x > lo - margin - 0.5f * outer; x -= outer) v.push_back(x);
    for (float x = hi + outer; x < hi + margin + 0.5f * outer; x += outer) v.push_back(x);
    std::sort(v.begin(), v.end());
    std::vector<float> out;
    for (const float x : v) {
        // Lines closer than 1 m are merged, which also removes the duplicate when a grid line
        // falls on lo or hi. The boundary wins: with hi at 96.5 the grid line at 96 is replaced by
        // 96.5.
        if (!out.empty() && x - out.back() < 1.0f) {
            // Keep the exact boundary line rather than a grid line next to it.
            if (x == lo || x == hi) out.back() = x;
            continue;
        }
        out.push_back(x);
    }
    return out;
}

// Drawn mesh and collider are filled separately, because much of what is drawn (areas, markings,
// outskirts) has no collision of its own.
struct Chunk {
    render::MeshData mesh;
    TriangleSoup collider;
};

// Working state for one build. It keeps references to the city, look, options and result, so all
// four must outlive it. Only problems and solids go straight into the result; the geometry stays
// in chunks until BuildSurface moves it out.
class Surface {
public:
    Surface(const LocationData& c, const CityLook& l, const SurfaceOptions& o, SurfaceBuild& b)
        : city(c), look(l), options(o), out(b), hilly(c.ground.heightField.has_value()) {
        // The grid includes the outskirts, as ground and sea are drawn out there too. The chunk
        // array gets its full size here and is not resized later, so a Chunk reference stays valid
        // during a step.
        grid = ChunkGrid::Covering(c.ground.min - glm::vec2(o.outskirts), c.ground.max + glm::vec2(o.outskirts),
                                   o.chunkSize);
        chunks.resize(static_cast<std::size_t>(grid.Count()));
    }

    void Problem(const std::string& text) { out.problems.push_back(text); }

    float H(glm::vec2 p) const { return city.ground.HeightAt(p.x, p.y); }
    glm::vec3 At(glm::vec2 p, float lift) const { return {p.x, H(p) + lift, p.y}; }
    // The slope is measured between points 1 m to either side, so 2 m apart. Ground rising 1 m per
    // metre along X gives dx = 2 and the vector (-2, 2, 0), which normalizes to about (-0.71,
    // 0.71, 0).
    glm::vec3 Normal(glm::vec2 p) const {
        if (!hilly) return kUp;
        const float e = 1.0f;
        const float dx = H(p + glm::vec2(e, 0.0f)) - H(p - glm::vec2(e, 0.0f));
        const float dz = H(p + glm::vec2(0.0f, e)) - H(p - glm::vec2(0.0f, e));
        return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
    }
    // Unlike the overload with a lift, which gives a point in space, this gives the chunk that a
    // ground position falls in.
    Chunk& At(glm::vec2 p) { return chunks[static_cast<std::size_t>(grid.IndexOf(p))]; }

    // The variation depends on position and salt alone, so vertices made separately at the same
    // spot with the same colour match and no seam shows. With amount 0.06 a hash of 0.5 keeps the
    // colour and a hash of 1 brightens it by 6 percent.
    glm::vec4 Noisy(const glm::vec4& colour, glm::vec2 p, float amount, std::uint32_t salt) const {
        return amount > 0.0f ? Shade(colour, 1.0f + amount * (2.0f * Hash01(p, salt) - 1.0f)) : colour;
    }

    // A quad lying on the ground `lift` above it, facing up; corners in order round it.
    void GroundQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float lift, const glm::vec4& colour,
                    bool collide, float noise = 0.0f) {
        // The whole quad goes to the chunk of its centre, even where it sticks out over the
        // chunk's border. Nothing is split here.
        Chunk& ch = At((a + b + c + d) * 0.25f);
        MeshWriter w(ch.mesh);
        const glm::vec2 q[4] = {a, b, c, d};
        std::uint32_t i[4];
        for (int k = 0; k < 4; ++k) i[k] = w.Vertex(At(q[k], lift), Normal(q[k]), Noisy(colour, q[k], noise, 7));
        // A face looks up when its corners run clockwise on the ground (from +Z toward +X).
        if (Cross2(c - a, d - b) > 0.0f) {
            w.Indices(i[0], i[2], i[1]);
            w.Indices(i[0], i[3], i[2]);
        } else {
            w.Indices(i[0], i[1], i[2]);
            w.Indices(i[0], i[2], i[3]);
        }
        if (collide) ch.collider.AddQuad(At(a, lift), At(b, lift), At(c, lift), At(d, lift));
    }

    void GroundPolygon(std::span<const glm::vec2> pts, float lift, const glm::vec4& colour, bool collide,
                       float noise = 0.0f) {
        // An outline that cannot be triangulated draws nothing and is not reported here; callers
        // test the area first.
        const std::vector<std::uint32_t> tris = Triangulate(pts);
        if (tris.empty()) return;
        glm::vec2 centre(0.0f);
        for (const glm::vec2 p : pts) centre += p;
        centre /= static_cast<float>(pts.size());
        Chunk& ch = At(centre);
        MeshWriter w(ch.mesh);
        // The triangle indices count from the first corner of this polygon, so the vertices
        // already in the chunk must be added. This has to be read before the new vertices are
        // written.
        const auto base = static_cast<std::uint32_t>(ch.mesh.positions.size());
        for (const glm::vec2 p : pts) w.Vertex(At(p, lift), Normal(p), Noisy(colour, p, noise, 11));
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // Each triangle is turned to face up by itself, so the outline may run either way
            // round.
            if (Cross2(pts[b] - pts[a], pts[c] - pts[a]) > 0.0f) std::swap(b, c);
            w.Indices(base + a, base + b, base + c);
            if (collide) ch.collider.Add(At(pts[a], lift), At(pts[b], lift), At(pts[c], lift));
        }
    }

    // An upright face along a -> b between two lifts, facing `outward`.
    void Skirt(glm::vec2 a, glm::vec2 b, float lift0, float lift1, const glm::vec4& colour, glm::vec2 outward,
               bool collide) {
        if (glm::distance(a, b) < 1e-3f) return;
        Chunk& ch = At((a + b) * 0.5f);
        MeshWriter w(ch.mesh);
        const float ha = H(a), hb = H(b);
        w.Wall(a, b, ha + lift0, ha + lift1, hb + lift0, hb + lift1, colour, outward);
        if (collide) {
            ch.collider.AddQuad({a.x, ha + lift0, a.y}, {b.x, hb + lift0, b.y}, {b.x, hb + lift1, b.y},
                                {a.x, ha + lift1, a.y});
        }
    }

    // A flat strip between two lines on the ground (same number of points).
    void Strip(std::span<const glm::vec2> l, std::span<const glm::vec2> r, float lift, const glm::vec4& colour,
               bool collide) {
        // Lines of n points give n - 1 quads. With fewer than two points nothing is drawn, and
        // unequal lengths stop at the shorter line.
        for (std::size_t i = 0; i + 1 < l.size() && i + 1 < r.size(); ++i) {
            GroundQuad(l[i], r[i], r[i + 1], l[i + 1], lift, colour, collide);
        }
    }

    // Junction corners by position, so that road and pavement ends meet them exactly.
    void IndexJunctionCorners();
    // Road centre lines and junction outlines by position, for "is this on some other asphalt".
    void IndexAsphalt();
    bool OnOtherSurface(glm::vec2 p, int road) const;
    glm::vec2 Snap(glm::vec2 p) const;

    void BuildGround();
    void BuildAreas();
    void BuildRoads();
    void BuildJunctions();
    void BuildBarriers();
    void BuildFuelStations();

    // Offsets count to the right of the line's direction, negative to the left. Start and end are
    // the metres left free at either end, and a dash of 0 means one unbroken line.
    void PaintLine(const CentreLine& line, float offset, float halfWidth, float dash, float gap, float start,
                   float end, const glm::vec4& colour);
    // Draws a bar across the road at distance s along the line, from offset o0 to o1, with depth
    // measured along the road.
    void PaintBar(const CentreLine& line, float s, float o0, float o1, float depth, const glm::vec4& colour);

    const LocationData& city;
    const CityLook& look;
    const SurfaceOptions& options;
    SurfaceBuild& out;
    bool hilly;
    ChunkGrid grid;
    std::vector<Chunk> chunks;
    // Keyed by the 4 m cell of each corner; used by Snap.
    std::unordered_map<std::int64_t, std::vector<glm::vec2>> corners;
    // One straight piece of a road's centre line. The road id lets a road ignore its own asphalt.
    struct Segment {
        glm::vec2 a, b;
        float halfWidth;
        int road;
    };
    std::unordered_map<std::int64_t, std::vector<Segment>> segments;
    // Holds pointers into the city's intersections, so that vector must not change while the build
    // runs.
    std::unordered_map<std::int64_t, std::vector<const IntersectionData*>> junctions;
};

constexpr float kSnapCell = 4.0f;
// The reach must stay below the cell size, because Snap looks no further than the neighbouring
// cells.
constexpr float kSnapReach = 0.3f;

// Puts x in the upper and z in the lower 32 bits. The unsigned cast stops a negative z from
// spreading its sign into the x half: (1, -1) gives 0x1FFFFFFFF.
std::int64_t SnapKey(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }

void Surface::IndexJunctionCorners() {
    const auto add = [&](const glm::vec3& p) {
        // A position that is not finite has no cell, and converting it to int would be undefined.
        // Height is not tested because matching uses the ground plan only.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
        const glm::vec2 q = Flat(p);
        // Rounding down rather than toward zero keeps the cells on either side of 0 apart: -0.5
        // belongs to cell -1, not to cell 0.
        corners[SnapKey(static_cast<int>(std::floor(q.x / kSnapCell)), static_cast<int>(std::floor(q.y / kSnapCell)))]
            .push_back(q);
    };
    for (const IntersectionData& x : city.intersections) {
        for (const glm::vec3& p : x.outline) add(p);
        for (const auto& piece : x.corners) {
            for (const glm::vec3& p : piece) add(p);
        }
    }
}

constexpr float kAsphaltCell = 32.0f;

// Shares the key layout of SnapKey but with 32 m cells; the two kinds of key live in different
// maps and do not mix.
std::int64_t AsphaltKey(glm::vec2 p) {
    return SnapKey(static_cast<int>(std::floor(p.x / kAsphaltCell)), static_cast<int>(std::floor(p.y / kAsphaltCell)));
}

// Counts how many edges lie to the +X side of the point; an odd count means inside. For (1, 1) in
// a square from 0 to 4 only the edge at x = 4 counts. The paired height tests count a shared
// corner once and drop level edges, so the division is never by zero. An empty outline gives
// false.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec3>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = Flat(poly[i]), b = Flat(poly[j]);
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void Surface::IndexAsphalt() {
    for (const RoadData& r : city.roads) {
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
            const glm::vec2 a = Flat(r.points[i]), b = Flat(r.points[i + 1]);
            // One sum is enough for the test: a single infinite or NaN value makes the whole sum
            // not finite.
            if (!std::isfinite(a.x + a.y + b.x + b.y)) continue;
            const Segment seg{a, b, 0.5f * r.width, r.id};
            // Listed in every cell the segment's box (grown by its half width) touches.
            const glm::vec2 lo = glm::min(a, b) - glm::vec2(seg.halfWidth), hi = glm::max(a, b) + glm::vec2(seg.halfWidth);
            // A box from x = 20 to 70 is listed in the columns starting at 0, 32 and 64. A lookup
            // then needs only the cell of its own point, however long or wide the road piece is.
            for (float z = std::floor(lo.y / kAsphaltCell) * kAsphaltCell; z <= hi.y; z += kAsphaltCell) {
                for (float x = std::floor(lo.x / kAsphaltCell) * kAsphaltCell; x <= hi.x; x += kAsphaltCell) {
                    // Half a metre inside the cell, so that rounding at the border cannot select
                    // the neighbour.
                    segments[AsphaltKey({x + 0.5f, z + 0.5f})].push_back(seg);
                }
            }
        }
    }
    for (const IntersectionData& x : city.intersections) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec3& p : x.outline) {
            lo = glm::min(lo, Flat(p));
            hi = glm::max(hi, Flat(p));
        }
        // An empty outline leaves lo above hi and is skipped here; writing the test as a negation
        // also rejects NaN.
        if (!(lo.x <= hi.x) || !std::isfinite(lo.x + lo.y + hi.x + hi.y)) continue;
        for (float z = std::floor(lo.y / kAsphaltCell) * kAsphaltCell; z <= hi.y; z += kAsphaltCell) {
            for (float x0 = std::floor(lo.x / kAsphaltCell) * kAsphaltCell; x0 <= hi.x; x0 += kAsphaltCell) {
                junctions[AsphaltKey({x0 + 0.5f, z + 0.5f})].push_back(&x);
            }
        }
    }
}

// Tells whether a point lies on the asphalt of another road or of any junction. The test is in
// plan and ignores height. A point exactly on a road's edge does not count as on it.
bool Surface::OnOtherSurface(glm::vec2 p, int road) const {
    if (const auto it = segments.find(AsphaltKey(p)); it != segments.end()) {
        for (const Segment& s : it->second) {
            if (s.road == road) continue;
            const glm::vec2 ab = s.b - s.a;
            // Finds the nearest point on the segment as a share from 0 to 1. The clamp keeps it
            // between the ends, and the small minimum avoids dividing by zero on a segment without
            // length.
            const float t = std::clamp(glm::dot(p - s.a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            if (glm::distance(p, s.a + ab * t) < s.halfWidth) return true;
        }
    }
    if (const auto it = junctions.find(AsphaltKey(p)); it != junctions.end()) {
        for (const IntersectionData* x : it->second) {
            if (InPolygon(p, x->outline)) return true;
        }
    }
    return false;
}

// Gives the nearest junction corner closer than 0.3 m, or the point itself when there is none.
glm::vec2 Surface::Snap(glm::vec2 p) const {
    glm::vec2 best = p;
    float bestD = kSnapReach;
    const int cx = static_cast<int>(std::floor(p.x / kSnapCell)), cz = static_cast<int>(std::floor(p.y / kSnapCell));
    // A corner in reach can lie across a cell border: a point at x = 3.9 is in cell 0 while a
    // corner at 4.1 is in cell 1. So all nine cells around are searched.
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const auto it = corners.find(SnapKey(cx + dx, cz + dz));
            if (it == corners.end()) continue;
            for (const glm::vec2 q : it->second) {
                const float d = glm::distance(p, q);
                if (d < bestD) {
                    bestD = d;
                    best = q;
                }
            }
        }
    }
    return best;
}

void Surface::BuildGround() {
    const GroundData& g = city.ground;
    const float margin = options.outskirts;
    // On flat ground the lines only need to carry the colour variation. On hills they follow the
    // height field's own grid, so that the vertices meet its samples; the 2 m minimum limits the
    // number of cells.
    glm::vec2 anchor = g.min;
    float inner = 32.0f;
    if (hilly) {
        anchor = g.heightField->origin;
        inner = std::max(g.heightField->cell, 2.0f);
    }
    const std::vector<float> xs = GridLines(g.min.x, g.max.x, anchor.x, inner, margin, 64.0f);
    const std::vector<float> zs = GridLines(g.min.y, g.max.y, anchor.y, inner, margin, 64.0f);
    float lowest = 0.0f, highest = 1.0f;
    if (hilly && !g.heightField->heights.empty()) {
        const auto [lo, hi] = std::minmax_element(g.heightField->heights.begin(), g.heightField->heights.end());
        lowest = *lo;
        // At least 1 m of range keeps the division in colourAt valid when all the heights are
        // equal.
        highest = std::max(*hi, lowest + 1.0f);
    }
    const auto colourAt = [&](glm::vec2 p) {
        // The centimetre of tolerance makes vertices on the boundary line count as inside, so the
        // change to the outskirts colour is blended across the first cell beyond it.
        const bool inside = p.x >= g.min.x - 0.01f && p.x <= g.max.x + 0.01f && p.y >= g.min.y - 0.01f &&
                            p.y <= g.max.y + 0.01f;
        glm::vec4 c = inside ? look.ground : look.outskirts;
        // Height tints the ground from 0.84 of the colour at the lowest sample to 1.14 at the
        // highest.
        if (hilly) c = Shade(c, 0.84f + 0.3f * (H(p) - lowest) / (highest - lowest));
        return Noisy(c, p, look.groundNoise, 3);
    };

    // Cells go to the chunk of their centre; each chunk shares the vertices of its cells.
    const auto cellsIn = [&](const std::vector<float>& lines, float lo, float hi) {
        std::pair<int, int> range{-1, -1};
        for (int i = 0; i + 1 < static_cast<int>(lines.size()); ++i) {
            const float mid = 0.5f * (lines[static_cast<std::size_t>(i)] + lines[static_cast<std::size_t>(i) + 1]);
            if (mid < lo || mid >= hi) continue;
            if (range.first < 0) range.first = i;
            range.second = i + 1;
        }
        return range;
    };
    for (int idx = 0; idx < grid.Count(); ++idx) {
        const glm::vec2 cmin = grid.Min(idx), cmax = grid.Max(idx);
        const auto [i0, i1] = cellsIn(xs, cmin.x, cmax.x);
        const auto [j0, j1] = cellsIn(zs, cmin.y, cmax.y);
        if (i0 < 0 || j0 < 0) continue;
        Chunk& ch = chunks[static_cast<std::size_t>(idx)];
        MeshWriter w(ch.mesh);
        const auto base = static_cast<std::uint32_t>(ch.mesh.positions.size());
        // Counts lines, not cells: 8 cells need 9 vertices per row. The index function v depends
        // on the vertices being written row by row in this order.
        const int nx = i1 - i0 + 1;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const glm::vec2 p(xs[static_cast<std::size_t>(i)], zs[static_cast<std::size_t>(j)]);
                // Vertices on a border between chunks are written once for each chunk. Their
                // height, normal and colour come from the position alone, so the copies agree.
                w.Vertex(At(p, -kGroundDrop), Normal(p), colourAt(p));
            }
        }
        const auto v = [&](int i, int j) { return base + static_cast<std::uint32_t>((j - j0) * nx + (i - i0)); };
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                // Corners (i, j), (i, j+1), (i+1, j+1) run clockwise on the ground: up.
                w.Indices(v(i, j), v(i, j + 1), v(i + 1, j + 1));
                w.Indices(v(i, j), v(i + 1, j + 1), v(i + 1, j));
            }
        }
        // The collider: the open ground inside the boundary. Flat ground needs one quad a chunk.
        const glm::vec2 lo = glm::max(cmin, g.min), hi = glm::min(cmax, g.max);
        if (lo.x >= hi.x || lo.y >= hi.y) continue;
        if (!hilly) {
            const float y = -kGroundDrop;
            ch.collider.AddQuad({lo.x, y, lo.y}, {lo.x, y, hi.y}, {hi.x, y, hi.y}, {hi.x, y, lo.y});
            continue;
        }
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                const glm::vec2 a(xs[static_cast<std::size_t>(i)], zs[static_cast<std::size_t>(j)]);
                const glm::vec2 b(xs[static_cast<std::size_t>(i) + 1], zs[static_cast<std::size_t>(j) + 1]);
                const glm::vec2 mid = (a + b) * 0.5f;
                // The bounds of the ground are themselves grid lines, so a cell lies on one side
                // of them and its middle speaks for all of it.
                if (mid.x < g.min.x || mid.x > g.max.x || mid.y < g.min.y || mid.y > g.max.y) continue;
                // Uses the same diagonal as the drawn cell above. With the other one, wheels would
                // float over or sink into the drawn ground on uneven cells.
                ch.collider.Add(At(a, -kGroundDrop), At({a.x, b.y}, -kGroundDrop), At(b, -kGroundDrop));
                ch.collider.Add(At(a, -kGroundDrop), At(b, -kGroundDrop), At({b.x, a.y}, -kGroundDrop));
            }
        }
    }
}

// Areas are drawn only; collision there comes from the ground underneath. The outline is checked,
// given a colour by its kind and then drawn whole or cut into cells.
void Surface::BuildAreas() {
    const GroundData& g = city.ground;
    for (std::size_t n = 0; n < city.areas.size(); ++n) {
        const AreaData& area = city.areas[n];
        std::vector<glm::vec2> pts;
        bool finite = true;
        for (const glm::vec3& p : area.outline) {
            finite = finite && Finite(p);
            pts.push_back(Flat(p));
        }
        if (!finite || pts.size() < 3 || std::fabs(SignedArea(pts)) < 0.01f) {
            Problem("area " + std::to_string(n) + " (" + area.kind + "): outline has no area; left out");
            continue;
        }
        glm::vec4 colour = look.ground;
        float noise = 0.03f;
        if (area.kind == "park") {
            colour = look.park;
            noise = 0.06f;
        } else if (area.kind == "garden") {
            colour = look.garden;
            noise = 0.05f;
        } else if (area.kind == "plaza") {
            colour = look.plaza;
        } else if (area.kind == "water") {
            colour = look.water;
            noise = 0.05f;
            // The sea runs on past the boundary, into the outskirts.
            for (glm::vec2& p : pts) {
                // Corners within half a metre of a bound are pushed out. With the bound at 1000
                // and outskirts of 400, a corner at 999.8 moves to 1399.8. A corner of the map
                // moves along both axes, so the sea also fills the diagonal beyond it.
                if (std::fabs(p.x - g.min.x) < 0.5f) p.x -= options.outskirts;
                if (std::fabs(p.x - g.max.x) < 0.5f) p.x += options.outskirts;
                if (std::fabs(p.y - g.min.y) < 0.5f) p.y -= options.outskirts;
                if (std::fabs(p.y - g.max.y) < 0.5f) p.y += options.outskirts;
            }
        } else if (area.kind == "pier") {
            colour = look.pier;
        } else if (area.kind == "yard") {
            colour = look.yard;
        }
        const float lift = AreaLift(area.kind);
        // Big areas are cut along a grid: into chunks for culling, into terrain cells on hills
        // so they follow the ground, and finer on water so its colour can wander.
        float cell = options.chunkSize;
        // A polygon takes its heights from its corners alone, so one larger than a terrain cell
        // would cut through the hills.
        if (hilly) cell = std::max(g.heightField->cell, 2.0f);
        if (area.kind == "water") cell = std::min(cell, 64.0f);
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec2 p : pts) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // On flat ground the cuts start at the chunk grid's origin, so with full-size cells each
        // piece fits one chunk.
        const glm::vec2 anchor = hilly ? g.heightField->origin : grid.origin;
        // The start is the grid line at or below the area's low corner. With anchor 0, cell 64 and
        // an area from 100 to 200 it is 64, and the columns start at 64, 128 and 192.
        const glm::vec2 c0 = anchor + glm::floor((lo - anchor) / cell) * cell;
        const bool single = (hi.x - c0.x) <= cell && (hi.y - c0.y) <= cell;
        // A concave outline on flat ground is kept whole instead of being cut, and all of it goes
        // to one chunk. On hills it is cut in any case, to follow the terrain.
        if (single || (!hilly && !IsConvex(pts))) {
            GroundPolygon(pts, lift, colour, false, noise);
            continue;
        }
        for (float z = c0.y; z < hi.y; z += cell) {
            for (float x = c0.x; x < hi.x; x += cell) {
                const std::vector<glm::vec2> piece = ClipToRect(pts, {x, z}, {x + cell, z + cell});
                if (piece.size() >= 3) GroundPolygon(piece, lift, colour, false, noise);
            }
        }
    }
}

void Surface::PaintLine(const CentreLine& line, float offset, float halfWidth, float dash, float gap, float start,
                        float end, const glm::vec4& colour) {
    // Distances are measured on the shifted line, not on the centre line, so dashes keep their
    // length on the inside and outside of a bend.
    const std::vector<glm::vec2> off = line.Offset(offset);
    const std::vector<float> dist = Distances(off);
    if (dist.empty()) return;
    const float s1 = dist.back() - end;
    // Example: length 30, start and end 1.2, dash 3 and gap 6 give dashes at 1.2, 10.2 and 19.2
    // and a short one from 28.2 to 28.8. For a solid line the step is s1, which ends the loop
    // after one pass. Nothing is drawn when the two free ends meet.
    for (float a = start; a < s1 - 0.05f; a += dash > 0.0f ? dash + gap : s1) {
        const float b = dash > 0.0f ? std::min(a + dash, s1) : s1;
        const std::vector<glm::vec2> piece = Slice(off, dist, a, b);
        // A very short slice can shrink to a single point, which has no direction to widen across;
        // the second test catches the same after the line is rebuilt.
        if (piece.size() < 2) continue;
        const CentreLine c = MakeCentreLine(piece);
        if (c.points.size() < 2) continue;
        const std::vector<glm::vec2> l = c.Offset(-halfWidth), r = c.Offset(halfWidth);
        Strip(l, r, kMarkingLift, colour, false);
    }
}

void Surface::PaintBar(const CentreLine& line, float s, float o0, float o1, float depth, const glm::vec4& colour) {
    const glm::vec2 c = line.PointAt(s);
    const glm::vec2 d = line.DirectionAt(s) * (0.5f * depth);
    const glm::vec2 side = RightOf(line.DirectionAt(s));
    // A single quad with its height taken at the four corners, lifted above the asphalt and left
    // out of the collider.
    GroundQuad(c + side * o0 - d, c + side * o1 - d, c + side * o1 + d, c + side * o0 + d, kMarkingLift, colour, false);
}

void Surface::BuildRoads() {
    // Counts the road ends at each junction. Three or more mean that traffic meets there; two are
    // just one road going on, where the markings run through. A road that starts and ends at the
    // same junction counts twice.
    std::unordered_map<int, int> degree;
    for (const RoadData& r : city.roads) {
        ++degree[r.from];
        ++degree[r.to];
    }
    for (const RoadData& road : city.roads) {
        const std::string name = "road " + std::to_string(road.id);
        std::vector<glm::vec2> pts;
        bool finite = true;
        for (const glm::vec3& p : road.points) {
            finite = finite && Finite(p);
            pts.push_back(Flat(p));
        }
        const CentreLine line = MakeCentreLine(pts);
        if (!finite || line.points.size() < 2 || line.Length() < 0.5f) {
            Problem(name + ": fewer than two distinct points; left out");
            continue;
        }
        // Written as a negation so that a NaN width is rejected as well.
        if (!(road.width > 0.5f) || !std::isfinite(road.width)) {
            Problem(name + ": width " + std::to_string(road.width) + " is not a road; left out");
            continue;
        }
        const float w = road.width;
        const float hw = 0.5f * w;
        // Each road gets one shade, picked by its first point, so neighbouring roads differ a
        // little.
        const glm::vec4 asphalt = Shade(look.asphalt, 0.97f + 0.06f * Hash01(line.points.front(), 5));
        // The ends of every edge line meet the junction's outline and pavement corners exactly:
        // no slit for a wheel (or a ray) to fall through.
        const auto edge = [&](float offset) {
            std::vector<glm::vec2> e = line.Offset(offset);
            e.front() = Snap(e.front());
            e.back() = Snap(e.back());
            return e;
        };
        // Edge to edge in one strip, so the road's end is the same single edge as the
        // junction outline's.
        const std::vector<glm::vec2> left = edge(-hw), right = edge(hw);
        Strip(left, right, 0.0f, asphalt, true);

        if (road.pavement > 0.05f) {
            const std::size_t last = line.points.size() - 1;
            // Runs for the left side (-1), then the right. The lines o0, o1 and o2 are the road
            // edge, the outer side of the kerb stone and the outer side of the pavement. A
            // pavement narrower than a kerb stone is all kerb.
            for (const float s : {-1.0f, 1.0f}) {
                const float kerbOut = std::min(kKerbStone, road.pavement);
                const std::vector<glm::vec2> o0 = edge(s * hw);
                const std::vector<glm::vec2> o1 = line.Offset(s * (hw + kerbOut));
                const std::vector<glm::vec2> o2 = edge(s * (hw + road.pavement));
                // Where roads leave a junction side by side (a hairpin), one road's pavement
                // would cover the other's lanes: it stops there.
                std::vector<bool> drawn(last, true);
                for (std::size_t i = 0; i < last; ++i) {
                    // The middle of each pavement piece decides for the whole piece. Testing the
                    // edge line o0 instead could count asphalt that the pavement merely touches.
                    const glm::vec2 mid = 0.25f * (o0[i] + o0[i + 1] + o2[i] + o2[i + 1]);
                    drawn[i] = !OnOtherSurface(mid, road.id);
                }
                for (std::size_t i = 0; i < last; ++i) {
                    if (!drawn[i]) continue;
                    GroundQuad(o0[i], o1[i], o1[i + 1], o0[i + 1], kKerbHeight, look.kerb, false);
                    GroundQuad(o1[i], o2[i], o2[i + 1], o1[i + 1], kKerbHeight, look.pavement, false);
                    // One collider face for the kerb stones and the slabs: they lie in one plane.
                    At((o0[i] + o2[i + 1]) * 0.5f)
                        .collider.AddQuad(At(o0[i], kKerbHeight), At(o2[i], kKerbHeight), At(o2[i + 1], kKerbHeight),
                                          At(o0[i + 1], kKerbHeight));
                    const glm::vec2 d = glm::normalize(line.points[i + 1] - line.points[i]);
                    const glm::vec2 side = RightOf(d) * s;
                    // One face looks at the road and one away from it. Both collide, since the
                    // flat top alone would leave the step open to a wheel from the side.
                    Skirt(o0[i], o0[i + 1], -kGroundDrop, kKerbHeight, look.kerb, -side, true);
                    Skirt(o2[i], o2[i + 1], -kGroundDrop, kKerbHeight, look.pavement, side, true);
                    // Each unbroken run of drawn pieces is closed at both ends. With the pieces
                    // drawn, drawn, left out, drawn, end faces stand before the first, after the
                    // second, and on both sides of the last.
                    if (i == 0 || !drawn[i - 1]) Skirt(o0[i], o2[i], -kGroundDrop, kKerbHeight, look.pavement, -d, false);
                    if (i + 1 == last || !drawn[i + 1]) {
                        Skirt(o0[i + 1], o2[i + 1], -kGroundDrop, kKerbHeight, look.pavement, d, false);
                    }
                }
            }
        }

        // Everything below is paint, so this setting also drops stop lines and crossings.
        if (road.markings == RoadMarking::None) continue;
        const int lanes = std::max(road.lanes, 1);
        const float lw = w / static_cast<float>(lanes);
        const bool junctionFrom = degree[road.from] >= 3, junctionTo = degree[road.to] >= 3;
        const auto gapAt = [&](bool junction) { return road.crossings ? 4.6f : (junction ? 1.2f : 0.0f); };
        const float g0 = gapAt(junctionFrom), g1 = gapAt(junctionTo);
        const glm::vec4& white = look.lineWhite;
        if (!road.oneWay) {
            switch (road.markings) {
                case RoadMarking::Dashed: PaintLine(line, 0.0f, 0.075f, 3.0f, 6.0f, g0, g1, look.centreLine); break;
                case RoadMarking::Solid: PaintLine(line, 0.0f, 0.075f, 0.0f, 0.0f, g0, g1, look.centreLine); break;
                case RoadMarking::Double:
                    PaintLine(line, -0.14f, 0.065f, 0.0f, 0.0f, g0, g1, look.centreLine);
                    PaintLine(line, 0.14f, 0.065f, 0.0f, 0.0f, g0, g1, look.centreLine);
                    break;
                default: break;
            }
            // The centre line is already handled, so this adds only the lines between lanes of the
            // same direction. Four lanes on 14 m give 3.5 m lanes and lines at 3.5 and -3.5; two
            // lanes give none.
            for (int j = 1; j < lanes / 2; ++j) {
                const float o = lw * static_cast<float>(j);
                PaintLine(line, o, 0.06f, 3.0f, 5.0f, g0, g1, white);
                PaintLine(line, -o, 0.06f, 3.0f, 5.0f, g0, g1, white);
            }
        } else {
            // Counts from the left edge: three lanes on 10.5 m put lines at -1.75 and 1.75.
            for (int j = 1; j < lanes; ++j) PaintLine(line, -hw + lw * static_cast<float>(j), 0.06f, 3.0f, 5.0f, g0, g1, white);
        }
        const bool edges = lanes >= 4 || road.markings == RoadMarking::Lanes || look.character == "port" ||
                           look.character == "hilltown";
        // Edge lines run the full length without gaps, 0.3 m inside the asphalt. Roads narrower
        // than 7 m get none.
        if (edges && w >= 7.0f) {
            PaintLine(line, hw - 0.3f, 0.06f, 0.0f, 0.0f, 0.0f, 0.0f, white);
            PaintLine(line, -hw + 0.3f, 0.06f, 0.0f, 0.0f, 0.0f, 0.0f, white);
        }
        // Stop lines where traffic meets a junction, before the crossing when there is one.
        const float len = line.Length();
        const float stopAt = road.crossings ? 4.3f : 0.7f;
        // A road too short for both stop lines with 2 m between them gets neither: the limit is
        // 10.6 m with crossings and 3.4 m without.
        if (len > 2.0f * stopAt + 2.0f) {
            // Traffic toward the far end uses the right half, so the bar covers only that half, or
            // the full width on a one-way road.
            if (junctionTo) PaintBar(line, len - stopAt, road.oneWay ? -hw + 0.3f : 0.1f, hw - 0.3f, 0.4f, white);
            // Traffic toward the near end drives against the line's direction, so its lane lies on
            // the negative side. On a one-way road nobody arrives here.
            if (junctionFrom && !road.oneWay) PaintBar(line, stopAt, -hw + 0.3f, -0.1f, 0.4f, white);
        }
        if (road.crossings && len > 10.0f) {
            // Stripes are 0.56 m wide and 1.1 m apart, centre to centre. On a 7 m road they stand
            // at -2.8, -1.7, -0.6, 0.5, 1.6 and 2.7. The length test above keeps the crossings at
            // the two ends from running into each other.
            for (float o = -hw + 0.7f; o <= hw - 0.6f; o += 1.1f) {
                PaintBar(line, 2.3f, o - 0.28f, o + 0.28f, 3.0f, white);
                PaintBar(line, len - 2.3f, o - 0.28f, o + 0.28f, 3.0f, white);
            }
        }
    }
}

void Surface::BuildJunctions() {
    for (const IntersectionData& x : city.intersections) {
        const std::string name = "intersection " + std::to_string(x.id);
        std::vector<glm::vec2> outline;
        bool finite = Finite(x.position);
        for (const glm::vec3& p : x.outline) {
            finite = finite && Finite(p);
            outline.push_back(Flat(p));
        }
        if (!finite || outline.size() < 3 || std::fabs(SignedArea(outline)) < 0.01f) {
            Problem(name + ": outline has no area; left out");
            continue;
        }
        // The outline is star-shaped round the centre: a fan from it covers it without gaps.
        const glm::vec2 c = Flat(x.position);
        // Uses the same shade range as the roads, so a junction blends in with them.
        const glm::vec4 asphalt = Shade(look.asphalt, 0.97f + 0.06f * Hash01(c, 5));
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            // Edges in line with the centre, or repeated points, would give triangles without
            // area.
            if (std::fabs(Cross2(a - c, b - c)) < 1e-4f) continue;
            Chunk& ch = At(c);
            MeshWriter w(ch.mesh);
            std::uint32_t i0 = w.Vertex(At(c, 0.0f), Normal(c), asphalt);
            std::uint32_t i1 = w.Vertex(At(a, 0.0f), Normal(a), asphalt);
            std::uint32_t i2 = w.Vertex(At(b, 0.0f), Normal(b), asphalt);
            // An anticlockwise triangle would face down, so two of its corners change places.
            if (Cross2(a - c, b - c) > 0.0f) std::swap(i1, i2);
            w.Indices(i0, i1, i2);
            ch.collider.Add(At(c, 0.0f), At(a, 0.0f), At(b, 0.0f));
        }
        for (std::size_t k = 0; k < x.corners.size(); ++k) {
            std::vector<glm::vec2> piece;
            bool ok = true;
            for (const glm::vec3& p : x.corners[k]) {
                ok = ok && Finite(p);
                piece.push_back(Flat(p));
            }
            const float area = SignedArea(piece);
            if (!ok || piece.size() < 3 || std::fabs(area) < 1e-3f) {
                Problem(name + ": pavement corner " + std::to_string(k) + " has no area; left out");
                continue;
            }
            GroundPolygon(piece, kKerbHeight, look.pavement, true);
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
                if (glm::distance(a, b) < 1e-3f) continue;
                // The right of an edge points away from the inside when the outline has a positive
                // area. In the square (0,0), (1,0), (1,1), (0,1) the first edge runs along +X and
                // its right is -Z, which is outside. A negative area turns it round.
                glm::vec2 outward = RightOf(glm::normalize(b - a));
                if (area < 0.0f) outward = -outward;
                Skirt(a, b, -kGroundDrop, kKerbHeight, look.kerb, outward, true);
            }
        }
    }
}

// Each straight piece gets its drawn shape in a chunk and one solid box; the chunk colliders get
// nothing from barriers. Heights come from the ground under the points, not from the points' own
// y.
void Surface::BuildBarriers() {
    for (std::size_t n = 0; n < city.barriers.size(); ++n) {
        const BarrierData& bar = city.barriers[n];
        const std::string name = "barrier " + std::to_string(n) + " (" + bar.kind + ")";
        bool finite = std::isfinite(bar.height);
        for (const glm::vec3& p : bar.points) finite = finite && Finite(p);
        if (!finite || bar.points.size() < 2 || !(bar.height > 0.05f)) {
            Problem(name + ": needs two points and a height; left out");
            continue;
        }
        const bool rail = bar.kind == "guardrail";
        const bool quay = bar.kind == "quay";
        const bool hedge = bar.kind == "wall" && look.character == "suburb";
        const float thickness = rail ? 0.3f : quay ? 0.6f : hedge ? 1.1f : 0.45f;
        const glm::vec4 body = quay ? look.quay : look.wall;
        // The body reaches 0.3 m into the ground, so that no gap opens under it where the terrain
        // bends between two points.
        const float sink = 0.3f;
        for (std::size_t i = 0; i + 1 < bar.points.size(); ++i) {
            const glm::vec2 a0 = Flat(bar.points[i]), b0 = Flat(bar.points[i + 1]);
            const float len = glm::distance(a0, b0);
            // Very short pieces are skipped before the division by their length.
            if (len < 0.05f) continue;
            const glm::vec2 d = (b0 - a0) / len;
            const glm::vec2 side = RightOf(d);
            // Each piece reaches half a thickness past its ends so that corners close.
            const glm::vec2 a = a0 - d * (0.5f * thickness), b = b0 + d * (0.5f * thickness);
            const float ya = H(a0), yb = H(b0);
            Chunk& ch = At((a + b) * 0.5f);
            MeshWriter w(ch.mesh);
            const float t = 0.5f * thickness;
            if (rail) {
                // Posts every few metres under a steel band.
                const int posts = std::max(1, static_cast<int>(std::ceil(len / 3.0f)));
                for (int k = 0; k < posts; ++k) {
                    const glm::vec2 p = a0 + d * (len * static_cast<float>(k) / static_cast<float>(posts));
                    // This form of Box takes the low and high corner, while the one with a frame
                    // takes a centre and half sizes.
                    w.Box(glm::vec3(p.x - 0.06f, H(p) - sink, p.y - 0.06f), glm::vec3(p.x + 0.06f, H(p) + bar.height - 0.05f, p.y + 0.06f),
                          {0.42f, 0.43f, 0.45f, 1.0f});
                }
                const float r0 = bar.height - 0.38f, r1 = bar.height - 0.05f;
                // The two faces of the band are 0.2 m apart, which hides the 0.12 m posts between
                // them.
                const glm::vec2 fa = a + side * 0.1f, fb = b + side * 0.1f, ba = a - side * 0.1f, bb = b - side * 0.1f;
                w.Wall(fa, fb, ya + r0, ya + r1, yb + r0, yb + r1, look.rail, side);
                w.Wall(ba, bb, ya + r0, ya + r1, yb + r0, yb + r1, Shade(look.rail, 0.85f), -side);
                w.Quad({fa.x, ya + r1, fa.y}, {fb.x, yb + r1, fb.y}, {bb.x, yb + r1, bb.y}, {ba.x, ya + r1, ba.y},
                       Shade(look.rail, 1.05f), kUp);
            } else {
                const glm::vec2 la = a - side * t, lb = b - side * t, ra = a + side * t, rb = b + side * t;
                const float top = bar.height;
                const glm::vec4 sideColour = hedge ? body : Shade(body, 0.95f);
                w.Wall(ra, rb, ya - sink, ya + top, yb - sink, yb + top, sideColour, side);
                w.Wall(la, lb, ya - sink, ya + top, yb - sink, yb + top, sideColour, -side);
                w.Wall(la, ra, ya - sink, ya + top, ya - sink, ya + top, body, -d);
                w.Wall(lb, rb, yb - sink, yb + top, yb - sink, yb + top, body, d);
                if (hedge) {
                    w.Quad({la.x, ya + top, la.y}, {lb.x, yb + top, lb.y}, {rb.x, yb + top, rb.y},
                           {ra.x, ya + top, ra.y}, look.wallCap, kUp);
                } else {
                    // A cap a little wider than the wall; the quay's is a yellow safety edge.
                    const glm::vec4 cap = quay ? glm::vec4(0.93f, 0.74f, 0.16f, 1.0f) : look.wallCap;
                    // The frame sits at the middle of the piece at top height and tilts with the
                    // slope, so the cap follows a wall that climbs. It adds 0.12 m above the wall
                    // and 0.06 m on either side.
                    const glm::mat4 frame = glm::translate(glm::mat4(1.0f), glm::vec3((a0 + b0).x * 0.5f, 0.5f * (ya + yb) + top, (a0 + b0).y * 0.5f)) *
                                            glm::mat4_cast(engine::LookRotation(glm::vec3(b0.x - a0.x, yb - ya, b0.y - a0.y)));
                    w.Box(frame, glm::vec3(0.0f, 0.06f, 0.0f), glm::vec3(t + 0.06f, 0.06f, 0.5f * len + t), cap);
                }
            }
            SolidBox box;
            box.name = (rail ? "Guardrail " : quay ? "Quay " : "Wall ") + std::to_string(n) + "." + std::to_string(i);
            const glm::vec3 pa(a0.x, ya, a0.y), pb(b0.x, yb, b0.y);
            const float h = bar.height + sink;
            box.rotation = engine::LookRotation(pb - pa);
            // The box includes the sunk part. For height 1 it is 1.3 high and its centre is raised
            // by 0.35, so it spans -0.3 to 1. The offset is rotated too, to keep it square to a
            // sloping piece.
            box.center = (pa + pb) * 0.5f + box.rotation * glm::vec3(0.0f, 0.5f * h - sink, 0.0f);
            // The extra thickness in the length matches the drawn overlap, so boxes also close at
            // corners.
            box.size = {std::max(thickness, 0.3f), h, len + thickness};
            out.solids.push_back(box);
        }
    }
}

// Builds a canopy on the right-hand side of each fuel zone, reaching toward the nearest station
// building there. Zones with a position or heading that is not finite are passed over without a
// report.
void Surface::BuildFuelStations() {
    for (std::size_t n = 0; n < city.fuelZones.size(); ++n) {
        const FuelZoneData& zone = city.fuelZones[n];
        if (!Finite(zone.position) || !std::isfinite(zone.heading)) continue;
        const glm::vec2 c = Flat(zone.position);
        const float h = glm::radians(zone.heading);
        // Heading 0 looks along +Z and 90 along +X.
        const glm::vec2 f(std::sin(h), std::cos(h));
        const glm::vec2 r = RightOf(f);
        const float across = std::max(zone.size.x, 2.0f);
        const float along = std::max(zone.size.z, 6.0f);
        // The kiosk stands behind the pavement on the kerb side; the canopy reaches to it.
        float front = 0.5f * across + 4.0f;
        float best = 40.0f;
        for (const BuildingData& b : city.buildings) {
            if (b.style != BuildingStyle::FuelStation) continue;
            const float dist = glm::distance(Flat(b.position), c);
            if (dist >= best) continue;
            const float rot = glm::radians(b.rotation);
            const glm::vec2 bx(std::cos(rot), -std::sin(rot)), bz(std::sin(rot), std::cos(rot));
            // Half the building's footprint, projected on the sideways direction, so lateral
            // becomes the distance to its near wall even when it stands at an angle. A 5 m wide
            // zone with a building centred 12 m to the right and 6 m deep gives 12 - 3 = 9.
            const float extent = 0.5f * b.size.x * std::fabs(glm::dot(bx, r)) + 0.5f * b.size.y * std::fabs(glm::dot(bz, r));
            const float lateral = glm::dot(Flat(b.position) - c, r) - extent;
            // Buildings on the left, or too close to leave space beside the zone, do not count,
            // and they leave best unchanged so that a farther one can still match.
            if (lateral <= 0.5f * across) continue;
            best = dist;
            front = lateral;
        }
        const float l0 = -0.5f * across - 0.8f;
        // The canopy stops 0.4 m before the wall but reaches at least 1.5 m past the zone. In the
        // example above it runs from -3.3 to 8.6.
        const float l1 = std::max(front - 0.4f, 0.5f * across + 1.5f);
        const float base = H(c);
        const float roof = 5.2f, slab = 0.55f;
        // The frame is centred on the canopy, not on the zone, so positions given across the zone
        // must have this same offset taken off before use. The whole canopy is level, at the
        // ground height of the zone's centre.
        const glm::vec2 mid = c + r * (0.5f * (l0 + l1));
        const glm::mat4 frame = glm::translate(glm::mat4(1.0f), glm::vec3(mid.x, base, mid.y)) *
                                glm::mat4_cast(glm::angleAxis(h, kUp));
        Chunk& ch = At(c);
        MeshWriter w(ch.mesh);
        const float halfAcross = 0.5f * (l1 - l0);
        const float halfAlong = 0.5f * along + 1.0f;
        w.Box(frame, {0.0f, roof + 0.5f * slab, 0.0f}, {halfAcross, 0.5f * slab, halfAlong}, look.brand, true);
        w.Box(frame, {0.0f, roof + slab + 0.03f, 0.0f}, {halfAcross - 0.1f, 0.03f, halfAlong - 0.1f},
              {0.92f, 0.92f, 0.90f, 1.0f});
        // Half way between the zone and the wall, but 0.9 to 3 m outside the zone, so the pillars
        // stay clear of the cars. With front 9 and width 5 this is 2.5 + 3 = 5.5, or 2.85 in the
        // frame.
        const float pillar = 0.5f * across + std::clamp(0.5f * (front - 0.5f * across), 0.9f, 3.0f);
        const float pillarLocal = pillar - 0.5f * (l0 + l1);
        // The minimum zone length of 6 m keeps these two positions apart: they are then -1 and 1.
        for (const float z : {-0.5f * along + 2.0f, 0.5f * along - 2.0f}) {
            w.Box(frame, {pillarLocal, 0.5f * roof, z}, {0.25f, 0.5f * roof, 0.25f}, {0.80f, 0.80f, 0.78f, 1.0f});
            SolidBox box;
            box.name = "Canopy " + std::to_string(n);
            box.rotation = glm::angleAxis(h, kUp);
            // The drawn box and the solid box must share frame and rotation, or cars would hit the
            // pillar beside where it is seen.
            box.center = glm::vec3(frame * glm::vec4(pillarLocal, 0.5f * roof, z, 1.0f));
            box.size = {0.5f, roof, 0.5f};
            out.solids.push_back(box);
        }
        // The pumps stand on the pillar line at pavement height, each with a band in the brand
        // colour around its top.
        for (const float z : {-2.0f, 2.0f}) {
            w.Box(frame, {pillarLocal, kKerbHeight + 0.8f, z}, {0.35f, 0.8f, 0.55f}, {0.94f, 0.94f, 0.92f, 1.0f});
            w.Box(frame, {pillarLocal, kKerbHeight + 1.7f, z}, {0.37f, 0.12f, 0.57f}, look.brand);
        }
    }
}

}  // namespace

// The surface object writes problems and solids into the same build that is returned, so the
// result is complete only after the last step and the copy-out below.
SurfaceBuild BuildSurface(const LocationData& city, const CityLook& look, const SurfaceOptions& options) {
    SurfaceBuild build;
    Surface s(city, look, options, build);
    // Both indexes come first: without them no road end would snap to a junction, and pavements
    // would run across other roads.
    s.IndexJunctionCorners();
    s.IndexAsphalt();
    s.BuildGround();
    s.BuildAreas();
    s.BuildRoads();
    s.BuildJunctions();
    s.BuildBarriers();
    s.BuildFuelStations();
    build.grid = s.grid;
    for (int i = 0; i < s.grid.Count(); ++i) {
        Chunk& ch = s.chunks[static_cast<std::size_t>(i)];
        // Empty chunks are left out, so the position in the result is not the grid index; use col
        // and row instead. With 5 columns index 13 becomes column 3, row 2.
        if (ch.mesh.indices.empty() && ch.collider.Empty()) continue;
        SurfaceChunk out;
        out.col = i % s.grid.cols;
        out.row = i / s.grid.cols;
        out.min = s.grid.Min(i);
        out.max = s.grid.Max(i);
        // The buffers are moved, not copied, so the surface object's chunks must not be used after
        // this loop. Bounds are taken now that every step has added its vertices.
        out.visual = std::move(ch.mesh);
        out.visual.RecomputeBounds();
        out.colliderVertices = std::move(ch.collider.vertices);
        out.colliderIndices = std::move(ch.collider.indices);
        build.chunks.push_back(std::move(out));
    }
    return build;
}

}  // namespace game::citysurface
