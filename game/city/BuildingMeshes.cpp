/*
 * Builds the low-poly meshes for city buildings and picks which shared mesh and trim colour a
 * building gets. KeyFor reduces a building's data to a small key, MakeBuildingMeshes hands that
 * key to one builder per style, and Name turns it into a cache name, so buildings with equal names
 * can share geometry. Builders work in metres of a nominal building and convert heights to the
 * unit box through Vertical, while widths are written directly as shares of the footprint. The
 * nominal heights in the builders and the formulas in KeyFor are inverses of each other, and
 * HasTrim mirrors which builders write a trim, so these have to change together.
 */
#include "game/city/BuildingMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "game/city/CityMeshTools.h"

namespace game::citybuildings {

using citymesh::MeshWriter;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Vertex colours multiply the paint: glass stays dark whatever the wall colour is.
constexpr glm::vec4 kGlass{0.42f, 0.50f, 0.62f, 1.0f};
constexpr glm::vec4 kDarkGlass{0.28f, 0.33f, 0.40f, 1.0f};
constexpr glm::vec4 kDoor{0.40f, 0.30f, 0.24f, 1.0f};
// Since this is a share of the footprint, the gap grows with the building: 8 cm on a 20 m wide
// one. Layers that overlap use multiples of it (1, 2, 3, 4) so that no two lie in the same plane
// and flicker.
constexpr float kPane = 0.004f;  // windows stand this far (in unit space) in front of their wall

glm::vec4 Grey(float v) { return {v, v, v, 1.0f}; }

// The list must not be empty. The strict comparison keeps the earlier bucket on a tie, so with
// ascending buckets 30 between 28 and 32 gives 28.
int Nearest(int value, std::initializer_list<int> buckets) {
    int best = *buckets.begin();
    for (const int b : buckets) {
        if (std::abs(b - value) < std::abs(best - value)) best = b;
    }
    return best;
}

// Metres above the base to unit height, for a building of nominal height `h`.
struct Vertical {
    float h;
    // The unit box starts kSink below the base, so ground level is not 0. With h = 12, 0 m gives
    // 0.5 / 12.5 = 0.04 and 5 m gives 0.44. A literal 0.0f in a builder therefore means the buried
    // bottom edge, while u(0.0f) is the ground. The clamp keeps parts that overrun the nominal
    // height at 1.
    float operator()(float metres) const { return std::clamp((metres + kSink) / (h + kSink), 0.0f, 1.0f); }
};

// The four walls of the box [-hx, hx] x [-hz, hz] between y0 and y1.
void Ring(MeshWriter& w, float hx, float hz, float y0, float y1, const glm::vec4& c) {
    // Opposite walls list their corners in the same direction along the axis, so the last argument
    // is what states the outer side. The ring is an open tube; a builder closes its top with Cap
    // or a roof.
    w.Quad({-hx, y0, hz}, {hx, y0, hz}, {hx, y1, hz}, {-hx, y1, hz}, c, {0, 0, 1});
    w.Quad({-hx, y0, -hz}, {hx, y0, -hz}, {hx, y1, -hz}, {-hx, y1, -hz}, c, {0, 0, -1});
    w.Quad({hx, y0, -hz}, {hx, y0, hz}, {hx, y1, hz}, {hx, y1, -hz}, c, {1, 0, 0});
    w.Quad({-hx, y0, -hz}, {-hx, y0, hz}, {-hx, y1, hz}, {-hx, y1, -hz}, c, {-1, 0, 0});
}
void Ring(MeshWriter& w, float half, float y0, float y1, const glm::vec4& c) { Ring(w, half, half, y0, y1, c); }

// A flat lid that faces up. No matching floor is made, because the bottom of a building lies below
// its base.
void Cap(MeshWriter& w, float hx, float hz, float y, const glm::vec4& c) {
    w.Quad({-hx, y, -hz}, {hx, y, -hz}, {hx, y, hz}, {-hx, y, hz}, c, kUp);
}

// Faces: 0 is +Z, 1 is -Z, 2 is +X, 3 is -X. A point on a face from the horizontal position
// t along it and the height y, `out` in front of the wall.
glm::vec3 OnFace(int face, float half, float t, float y, float out) {
    // The signs make t grow from left to right on all four faces as seen from outside, so an
    // off-centre door or window keeps its place when it is moved to another face.
    switch (face) {
        case 0: return {t, y, half + out};
        case 1: return {-t, y, -half - out};
        case 2: return {half + out, y, -t};
        default: return {-half - out, y, t};
    }
}
// The face numbers must stay in step with OnFace, as FaceRect takes its corners from one and its
// normal from the other.
glm::vec3 FaceNormal(int face) {
    switch (face) {
        case 0: return {0, 0, 1};
        case 1: return {0, 0, -1};
        case 2: return {1, 0, 0};
        default: return {-1, 0, 0};
    }
}

void FaceRect(MeshWriter& w, int face, float half, float t0, float t1, float y0, float y1, const glm::vec4& c,
              float out = kPane) {
    w.Quad(OnFace(face, half, t0, y0, out), OnFace(face, half, t1, y0, out), OnFace(face, half, t1, y1, out),
           OnFace(face, half, t0, y1, out), c, FaceNormal(face));
}

// A row of `columns` windows across a face, each `fill` of its share of the width.
void Panes(MeshWriter& w, int face, float half, int columns, float fill, float y0, float y1, const glm::vec4& c,
           float margin = 0.08f) {
    // The margin is left free at both ends of the wall. With half 0.5, margin 0.08 and 4 columns,
    // the span is 0.84 and the step 0.21; a fill of 0.5 gives panes 0.105 wide, the first centred
    // at -0.315.
    const float span = 2.0f * (half - margin);
    const float step = span / static_cast<float>(columns);
    for (int k = 0; k < columns; ++k) {
        const float mid = -half + margin + step * (static_cast<float>(k) + 0.5f);
        FaceRect(w, face, half, mid - 0.5f * fill * step, mid + 0.5f * fill * step, y0, y1, c);
    }
}

// A gabled roof with its ridge along X (or along Z), eaves at `eave`, ridge at `ridge`; the
// slopes overhang the walls and have undersides, so the eaves are solid from below.
void GableRoof(MeshWriter& w, bool alongX, float half, float eave, float ridge, float overhang, const glm::vec4& c) {
    const float o = overhang;
    // The roof rises (ridge - eave) over half a width of 0.5, which is twice that per unit, so
    // this formula holds for half = 0.5. With eave 0.8, ridge 1.0 and overhang 0.05 the drop is
    // 0.02: the edge sits at 0.78 and the slope still meets the wall top at exactly 0.8.
    const float drop = (ridge - eave) * (2.0f * o);  // the slope continues past the wall
    const float ye = eave - drop;
    const float l = half + 0.5f * o;  // along the ridge
    const float s = half + o;        // across it
    // Swaps the horizontal axes, so one set of coordinates serves both ridge directions.
    const auto p = [&](float along, float y, float across) {
        return alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
    };
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 a = p(-l, ye, side * s), b = p(l, ye, side * s), cc = p(l, ridge, 0.0f), d = p(-l, ridge, 0.0f);
        const glm::vec3 outward = alongX ? glm::vec3(0, 1, side) : glm::vec3(side, 1, 0);
        w.Quad(a, b, cc, d, c, outward);
        // The same four corners again with the opposite normal and a darker shade form the
        // underside.
        w.Quad(a, b, cc, d, c * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f), -outward);
    }
}

void HipRoof(MeshWriter& w, float half, float eave, float ridge, float overhang, const glm::vec4& c) {
    const float o = overhang;
    const float s = half + o;
    // Same drop as in GableRoof, so the two long slopes pass through the wall top at z = 0.5.
    const float ye = eave - (ridge - eave) * (2.0f * o);
    const float r = 0.22f;  // half the ridge, along X
    const glm::vec3 r0(-r, ridge, 0.0f), r1(r, ridge, 0.0f);
    const glm::vec3 a(-s, ye, -s), b(s, ye, -s), cc(s, ye, s), d(-s, ye, s);
    const glm::vec4 under = c * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    // Two trapezoids run along the ridge and two triangles close its ends. A single flat quad at
    // the eaves serves as the underside, unlike the gable roof with its doubled slopes.
    w.Quad(d, cc, r1, r0, c, {0, 1, 1});
    w.Quad(a, b, r1, r0, c, {0, 1, -1});
    w.Triangle(b, cc, r1, c, {1, 1, 0});
    w.Triangle(a, d, r0, c, {-1, 1, 0});
    w.Quad(a, b, cc, d, under, {0, -1, 0});
}

// The triangular wall under a gable at both ends of the ridge.
void Gables(MeshWriter& w, bool alongX, float half, float eave, float ridge, const glm::vec4& c) {
    // These go into the body mesh, so the gable takes the wall paint and not the roof colour. The
    // eave and ridge must be the values given to GableRoof, or a gap opens under the slopes.
    for (const float end : {1.0f, -1.0f}) {
        if (alongX) {
            w.Triangle({end * half, eave, -half}, {end * half, eave, half}, {end * half, ridge, 0.0f}, c, {end, 0, 0});
        } else {
            w.Triangle({-half, eave, end * half}, {half, eave, end * half}, {0.0f, ridge, end * half}, c, {0, 0, end});
        }
    }
}

// Walls in vertical stripes of two shades (corrugated sheet).
void Corrugated(MeshWriter& w, float half, float y0, float y1, int stripes) {
    // The stripes are the wall itself, hence the zero offset. An even count makes a face start
    // white and end grey, so the shades also alternate around the corners; an odd count would put
    // two white stripes side by side there.
    for (int face = 0; face < 4; ++face) {
        const float step = 2.0f * half / static_cast<float>(stripes);
        for (int k = 0; k < stripes; ++k) {
            const float t0 = -half + step * static_cast<float>(k);
            FaceRect(w, face, half, t0, t0 + step, y0, y1, k % 2 == 0 ? kWhite : Grey(0.9f), 0.0f);
        }
    }
}

void Tower(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    // KeyFor divides by the same 3.6 m a floor to get the count back from the height.
    const float h = static_cast<float>(key.floors) * 3.6f;
    const Vertical u{h};
    const float top = h * 0.93f;
    // A glass body with light floor lines standing just proud of it, and a set-back crown.
    Ring(w, 0.5f, 0.0f, u(top), Grey(0.74f));
    Ring(w, 0.5f + kPane, 0.0f, u(5.0f), kDarkGlass);
    // One line for about four floors, at least 1 and at most 8: 24 floors give 6, 58 floors give
    // 14 and are held at 8. The step divides the wall above the 5 m base evenly, so the last line
    // ends exactly at the top of the body.
    const int lines = std::min(8, std::max(1, key.floors / 4));
    const float step = (top - 5.0f) / static_cast<float>(lines);
    for (int b = 1; b <= lines; ++b) {
        const float y = 5.0f + step * static_cast<float>(b);
        Ring(w, 0.5f + kPane, u(y - 0.9f), u(y), kWhite);
    }
    // This lid spans the full body, so it also forms the ledge around the narrower crown that
    // rises from it.
    Cap(w, 0.5f, 0.5f, u(top), Grey(0.85f));
    Ring(w, 0.44f, u(top), 1.0f, Grey(0.62f));
    Cap(w, 0.44f, 0.44f, 1.0f, Grey(0.55f));
    if (key.variant == 0) {
        w.Box({-0.012f, 1.0f, -0.012f}, {0.012f, 1.06f, 0.012f}, Grey(0.45f));
    } else {
        // Vertical clamps at 1, so heights above the roof are converted by hand, here 4 m over the
        // full scale. For 24 floors that is 4 / 86.9 = 0.046. The mast in the other form is
        // instead a fixed 6% of the height. Both reach above the unit box.
        w.Box({-0.2f, 1.0f, -0.16f}, {0.2f, 1.0f + 4.0f / (h + kSink), 0.16f}, Grey(0.75f));
    }
}

void Office(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    // A 4.2 m ground floor, 3.6 m for each floor above it and a 1 m parapet. The 5.2 in KeyFor is
    // the sum of the first and last.
    const float h = 4.2f + static_cast<float>(key.floors) * 3.6f + 1.0f;
    const Vertical u{h};
    Ring(w, 0.5f, 0.0f, 1.0f, kWhite);
    Cap(w, 0.5f, 0.5f, 1.0f, Grey(0.7f));
    Ring(w, 0.5f + kPane, 0.0f, u(4.2f), kDarkGlass);
    // Ribbon windows: one band a floor, or a band for several floors on tall blocks.
    const int per = (key.floors + 7) / 8;
    for (int f = 0; f < key.floors; f += per) {
        const float y = 4.2f + 3.6f * static_cast<float>(f);
        // The last band may stand for floors that do not exist. With 20 floors it starts at f = 18
        // and would end at 79.2 m on a 77.2 m block; the clamp in Vertical stops it at the roof
        // line.
        Ring(w, 0.5f + kPane, u(y + 0.9f), u(y + 3.6f * static_cast<float>(per) - 0.6f), kGlass);
    }
    w.Box({-0.22f, 1.0f, -0.18f}, {0.16f, 1.0f + 3.0f / (h + kSink), 0.2f}, Grey(0.82f));
}

void Apartment(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const bool oldTown = key.variant == 1;
    const float roof = oldTown ? 2.6f : 0.6f;
    // The ground floor is 3.5 m and the others 3.1 m. Together with the roof this gives the 6.1
    // (old town) and 4.1 that KeyFor subtracts.
    const float h = 3.5f + static_cast<float>(key.floors - 1) * 3.1f + roof;
    const Vertical u{h};
    const float wallTop = h - roof;
    Ring(w, 0.5f, 0.0f, u(wallTop), kWhite);
    Ring(w, 0.5f + kPane, 0.0f, u(0.6f), Grey(0.78f));
    const int per = oldTown ? 1 : (key.floors + 7) / 8;  // floors a window band stands for
    for (int f = 0; f < key.floors; f += per) {
        // The ground floor is taller than the rest, so its windows are 1.9 m high instead of 1.5
        // m. A band for several floors is stretched by 3.1 m for each further floor.
        const float y = f == 0 ? 0.9f : 3.5f + 3.1f * static_cast<float>(f - 1) + 0.9f;
        const float y1 = y + (f == 0 ? 1.9f : 1.5f) + 3.1f * static_cast<float>(per - 1);
        if (oldTown) {
            for (int face = 0; face < 4; ++face) Panes(w, face, 0.5f, face < 2 ? 4 : 2, 0.5f, u(y), u(y1), kGlass);
        } else {
            Ring(w, 0.5f + 2.0f * kPane, u(y), u(y1), kGlass);
        }
    }
    // Brick piers between the window rows, at the corners and between them.
    if (!oldTown) {
        // From the wall outwards the layers are the plinth at 1 pane, glass at 2, piers at 3 and
        // the door at 4. Keep this order, or the glass bands would cover the piers.
        for (const float x : {-0.19f, 0.15f}) {
            for (const int face : {0, 1}) FaceRect(w, face, 0.5f, x, x + 0.04f, u(0.6f), u(wallTop), Grey(0.92f), 3.0f * kPane);
            for (const int face : {2, 3}) FaceRect(w, face, 0.5f, x, x + 0.04f, u(0.6f), u(wallTop), Grey(0.92f), 3.0f * kPane);
        }
        FaceRect(w, 0, 0.5f, -0.06f, 0.06f, 0.0f, u(2.4f), kDoor, 4.0f * kPane);
        // Stands further out than the glass and piers, so it hides the end of a top window band
        // that runs past the wall top, as happens with 22 floors.
        Ring(w, 0.515f, u(wallTop - 0.1f), 1.0f, Grey(0.9f));
        Cap(w, 0.515f, 0.515f, 1.0f, Grey(0.62f));
        // Leaves before a trim is written, which is why HasTrim says no for apartments of variant
        // 0.
        return;
    }
    Gables(w, true, 0.5f, u(wallTop), 1.0f, kWhite);
    FaceRect(w, 0, 0.5f, -0.07f, 0.07f, 0.0f, u(2.3f), kDoor, 2.0f * kPane);
    MeshWriter t(out.trim);
    GableRoof(t, true, 0.5f, u(wallTop), 1.0f, 0.05f, kWhite);
}

void House(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const int storeys = std::max(1, key.floors);
    const float wall = 2.9f * static_cast<float>(storeys) + 0.4f;
    // One storey gives 6.1 m and two give 9.0 m; KeyFor tells them apart at 7 m.
    const float h = wall + 2.8f;
    const Vertical u{h};
    const float eave = u(wall);
    Ring(w, 0.5f, 0.0f, eave, kWhite);
    for (int s = 0; s < storeys; ++s) {
        const float y0 = 0.9f + 2.9f * static_cast<float>(s), y1 = y0 + 1.3f;
        if (s == 0) {
            FaceRect(w, 0, 0.5f, -0.38f, -0.18f, u(y0), u(y1), kGlass);
            FaceRect(w, 0, 0.5f, 0.18f, 0.38f, u(y0), u(y1), kGlass);
            FaceRect(w, 0, 0.5f, -0.07f, 0.07f, u(0.0f), u(2.2f), kDoor);
        } else {
            Panes(w, 0, 0.5f, 3, 0.55f, u(y0), u(y1), kGlass);
        }
        Panes(w, 1, 0.5f, 2, 0.45f, u(y0), u(y1), kGlass);
        // The wide margin narrows the span to 0.5, so the single side window is 0.2 wide and
        // centred.
        Panes(w, 2, 0.5f, 1, 0.4f, u(y0), u(y1), kGlass, 0.25f);
        Panes(w, 3, 0.5f, 1, 0.4f, u(y0), u(y1), kGlass, 0.25f);
    }
    MeshWriter t(out.trim);
    if (key.variant == 0) {
        Gables(w, true, 0.5f, eave, 1.0f, kWhite);
        GableRoof(t, true, 0.5f, eave, 1.0f, 0.06f, kWhite);
    } else {
        // A hip roof slopes on all four sides and leaves no gable to fill, so the walls are closed
        // with a flat lid instead.
        Cap(w, 0.5f, 0.5f, eave, Grey(0.7f));
        HipRoof(t, 0.5f, eave, 1.0f, 0.06f, kWhite);
    }
    // The chimney starts at half the roof's rise. At its outer edge, z = -0.22, the slope is at
    // 0.56 of the rise, so the foot stays hidden inside the roof for both roof forms.
    t.Box({0.22f, 0.5f * (eave + 1.0f), -0.22f}, {0.3f, 1.04f, -0.14f}, Grey(0.8f));
}

void Shop(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const float h = 4.0f + static_cast<float>(key.floors - 1) * 3.3f + 0.8f;
    const Vertical u{h};
    Ring(w, 0.5f, 0.0f, 1.0f, kWhite);
    Cap(w, 0.5f, 0.5f, 1.0f, Grey(0.7f));
    FaceRect(w, 0, 0.5f, -0.44f, 0.44f, u(0.4f), u(3.1f), kDarkGlass);
    FaceRect(w, 1, 0.5f, -0.2f, 0.2f, u(0.9f), u(2.6f), kGlass);
    Panes(w, 2, 0.5f, 2, 0.5f, u(1.0f), u(2.6f), kGlass);
    Panes(w, 3, 0.5f, 2, 0.5f, u(1.0f), u(2.6f), kGlass);
    // Starts at 1 because the ground floor has its own shop front; a single-storey shop skips the
    // loop.
    for (int f = 1; f < key.floors; ++f) {
        const float y = 4.0f + 3.3f * static_cast<float>(f - 1) + 0.8f;
        for (int face = 0; face < 4; ++face) Panes(w, face, 0.5f, face < 2 ? 4 : 2, 0.5f, u(y), u(y + 1.5f), kGlass);
    }
    // The awning over the shop window, and a fascia for the shop's name above it.
    MeshWriter t(out.trim);
    const float a0 = u(3.2f), a1 = u(2.8f);
    // The awning falls from 3.2 m at the wall to 2.8 m at its front edge. The next quad repeats it
    // facing down in a darker shade, and the third hangs a strip from the front edge to 2.55 m.
    t.Quad({-0.46f, a0, 0.5f}, {0.46f, a0, 0.5f}, {0.46f, a1, 0.58f}, {-0.46f, a1, 0.58f}, kWhite, {0, 1, 1});
    t.Quad({-0.46f, a0, 0.5f}, {0.46f, a0, 0.5f}, {0.46f, a1, 0.58f}, {-0.46f, a1, 0.58f}, Grey(0.6f), {0, -1, -1});
    t.Quad({-0.46f, a1, 0.58f}, {0.46f, a1, 0.58f}, {0.46f, u(2.55f), 0.58f}, {-0.46f, u(2.55f), 0.58f}, Grey(0.85f),
           {0, 0, 1});
    FaceRect(t, 0, 0.5f, -0.4f, 0.4f, u(3.35f), u(3.85f), Grey(0.92f), 2.0f * kPane);
}

void Warehouse(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const bool alongX = key.variant == 1;
    // A fixed nominal height lets all warehouses with the same long axis share one mesh. The
    // details stretch with the instance: the 5 m doors take 5.5 / 12.5 = 0.44 of the scaled
    // height.
    const float h = 12.0f;
    const Vertical u{h};
    const float eave = u(h - 2.0f);
    Corrugated(w, 0.5f, 0.0f, eave, 6);
    Gables(w, alongX, 0.5f, eave, 1.0f, Grey(0.95f));
    // Loading doors on the long sides.
    for (const int face : alongX ? std::array<int, 2>{0, 1} : std::array<int, 2>{2, 3}) {
        for (const float t : {-0.3f, 0.0f, 0.3f}) FaceRect(w, face, 0.5f, t - 0.07f, t + 0.07f, 0.0f, u(5.0f), Grey(0.55f));
        FaceRect(w, face, 0.5f, -0.45f, 0.45f, u(6.5f), u(7.3f), kGlass);
    }
    MeshWriter t(out.trim);
    GableRoof(t, alongX, 0.5f, eave, 1.0f, 0.015f, kWhite);
}

void Containers(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const bool alongX = key.variant == 1;
    const int levels = std::clamp(key.floors, 1, 4);
    const float h = 2.6f * static_cast<float>(levels);
    const Vertical u{h};
    static constexpr std::array<float, 12> kShades{1.0f, 0.84f, 0.93f, 0.78f, 0.97f, 0.88f,
                                                   0.82f, 1.0f,  0.9f,  0.86f, 0.95f, 0.8f};
    // Three boxes side by side on each level; only the faces that can be seen are drawn.
    const auto p = [&](float along, float y, float across) {
        return alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
    };
    const glm::vec3 alongAxis = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 acrossAxis = alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    int n = 0;
    for (int level = 0; level < levels; ++level) {
        // The lowest level starts at 0 and not at u(0), so the stack reaches into the ground like
        // the other buildings.
        const float y0 = level == 0 ? 0.0f : u(2.6f * static_cast<float>(level));
        const float y1 = u(2.6f * static_cast<float>(level + 1));
        for (int k = 0; k < 3; ++k) {
            const float c0 = -0.5f + static_cast<float>(k) / 3.0f, c1 = c0 + 1.0f / 3.0f;
            // The start of the shade sequence depends on the stack height, so stacks of different
            // heights do not repeat the same pattern from the bottom. Two levels start at entry
            // 10, then take 11, 0, 1 and so on; four levels use all twelve shades once.
            const glm::vec4 shade = Grey(kShades[static_cast<std::size_t>((n++ + levels * 5) % 12)]);
            const glm::vec4 doors = shade * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
            w.Quad(p(0.5f, y0, c0), p(0.5f, y0, c1), p(0.5f, y1, c1), p(0.5f, y1, c0), doors, alongAxis);
            w.Quad(p(-0.5f, y0, c0), p(-0.5f, y0, c1), p(-0.5f, y1, c1), p(-0.5f, y1, c0), shade, -alongAxis);
            // The outer boxes each give one side wall; the faces between neighbours are hidden and
            // left out.
            if (k == 0 || k == 2) {
                const float side = k == 0 ? -0.5f : 0.5f;
                w.Quad(p(-0.5f, y0, side), p(0.5f, y0, side), p(0.5f, y1, side), p(-0.5f, y1, side), shade,
                       k == 0 ? -acrossAxis : acrossAxis);
            }
            if (level == levels - 1) {
                w.Quad(p(-0.5f, y1, c0), p(0.5f, y1, c0), p(0.5f, y1, c1), p(-0.5f, y1, c1), shade, kUp);
            }
        }
    }
}

void Kiosk(BuildingMeshes& out) {
    MeshWriter w(out.body);
    const float h = 5.0f;
    const Vertical u{h};
    // The wall stops at 4 m and the trim ring below carries it up to the roof, so that strip takes
    // the colour TrimColour returns for fuel stations, the brand.
    Ring(w, 0.5f, 0.0f, u(4.0f), kWhite);
    Cap(w, 0.5f, 0.5f, 1.0f, Grey(0.75f));
    FaceRect(w, 0, 0.5f, -0.42f, 0.2f, u(0.5f), u(3.2f), kDarkGlass);
    FaceRect(w, 0, 0.5f, 0.26f, 0.4f, u(0.0f), u(2.6f), kGlass);
    Panes(w, 2, 0.5f, 2, 0.5f, u(1.0f), u(2.8f), kGlass);
    Panes(w, 3, 0.5f, 2, 0.5f, u(1.0f), u(2.8f), kGlass);
    MeshWriter t(out.trim);
    Ring(t, 0.505f, u(4.0f), 1.0f, kWhite);
}

void Civic(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    MeshWriter t(out.trim);
    const bool alongX = key.variant == 1;
    // The city's character selects the form. Three branches return early, and any other character
    // gets the city hall at the end. All four forms write a trim, as HasTrim expects.
    if (key.character == "port") {
        // A grain silo: four bins and the elevator tower beside them.
        const float h = 28.0f;
        const Vertical u{h};
        for (const float x : {-0.2f, 0.2f}) {
            for (const float z : {-0.2f, 0.2f}) {
                w.Prism({x - 0.08f, 0.0f, z}, 0.2f, u(h - 5.0f), 10, Grey(0.95f), -1.0f, true);
                // Prism takes a height, not a top edge, so it is given as a difference of two u
                // values. u(3.5f) would be wrong here, since it includes the sunk part: 0.140
                // against the 0.123 needed.
                t.Prism({x - 0.08f, u(h - 5.0f), z}, 0.2f, u(h - 1.5f) - u(h - 5.0f), 10, kWhite, 0.03f);
            }
        }
        w.Box({0.28f, 0.0f, -0.14f}, {0.5f, 1.0f, 0.14f}, Grey(0.85f));
        // The margin of 0.36 leaves a span of 0.28, the width of the elevator tower, so the window
        // lands on the tower and not in the air beside it.
        Panes(w, 2, 0.5f, 1, 0.5f, u(h - 6.0f), u(h - 3.0f), kGlass, 0.36f);
        return;
    }
    if (key.character == "hilltown") {
        // A church: a nave along the long side, a bell tower with a spire at one end.
        const float h = 26.0f;
        const Vertical u{h};
        const float eave = u(11.0f), ridge = u(16.0f);
        // The argument order is along, across, height, unlike the axis-swapping helpers in the
        // other builders, which take the height second.
        const auto at = [&](float along, float across, float y) {
            return alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
        };
        const auto acrossAxis = [&](float side) { return alongX ? glm::vec3(0, 0, side) : glm::vec3(side, 0, 0); };
        const auto alongAxis = [&](float side) { return alongX ? glm::vec3(side, 0, 0) : glm::vec3(0, 0, side); };
        const float hs = 0.42f;
        const float start = -0.22f;  // the tower stands before the nave
        const glm::vec3 n0 = at(start, -hs, 0.0f), n1 = at(0.5f, hs, eave);
        w.Box(glm::min(n0, n1), glm::max(n0, n1), kWhite);
        for (const float side : {1.0f, -1.0f}) {
            const float across = side * (hs + kPane);
            for (int k = 0; k < 5; ++k) {
                // The five windows start at -0.14 and are 0.135 apart, so the last ends at 0.45,
                // just inside the end of the nave at 0.5.
                const float a = start + 0.08f + 0.135f * static_cast<float>(k);
                w.Quad(at(a, across, u(3.0f)), at(a + 0.05f, across, u(3.0f)), at(a + 0.05f, across, u(8.5f)),
                       at(a, across, u(8.5f)), kGlass, acrossAxis(side));
            }
            t.Quad(at(start, side * (hs + 0.03f), eave - 0.02f), at(0.52f, side * (hs + 0.03f), eave - 0.02f),
                   at(0.52f, 0.0f, ridge), at(start, 0.0f, ridge), kWhite, acrossAxis(side) + kUp);
        }
        w.Triangle(at(0.5f, -hs, eave), at(0.5f, hs, eave), at(0.5f, 0.0f, ridge), kWhite, alongAxis(1.0f));
        const float towerTop = u(h - 9.0f);
        const glm::vec3 t0 = at(-0.5f, -0.2f, 0.0f), t1 = at(start, 0.2f, towerTop);
        w.Box(glm::min(t0, t1), glm::max(t0, t1), Grey(0.95f));
        // Centre and half length of the tower along the nave: from -0.5 to -0.22 that is -0.36 and
        // 0.14. The spire's base then matches the tower top exactly.
        const float mid = 0.5f * (-0.5f + start), ha = 0.5f * (start + 0.5f);
        const glm::vec3 apex = at(mid, 0.0f, 1.0f);
        const std::array<glm::vec3, 4> base{at(mid - ha, -0.2f, towerTop), at(mid + ha, -0.2f, towerTop),
                                            at(mid + ha, 0.2f, towerTop), at(mid - ha, 0.2f, towerTop)};
        const glm::vec3 centre = at(mid, 0.0f, towerTop);
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 a = base[static_cast<std::size_t>(k)], b = base[static_cast<std::size_t>((k + 1) % 4)];
            // The outward direction points from the centre to the middle of the base edge, tilted
            // slightly upwards, so it is right for each side without a table.
            t.Triangle(a, b, apex, kWhite, (a + b) * 0.5f - centre + glm::vec3(0, 0.1f, 0));
        }
        return;
    }
    if (key.character == "suburb") {
        // A school: two floors of ribbon windows under a long tiled roof, a porch in front.
        const float h = 11.0f;
        const Vertical u{h};
        const float eave = u(7.6f);
        Ring(w, 0.5f, 0.0f, eave, kWhite);
        for (const float y : {1.0f, 4.4f}) {
            for (int face = 0; face < 4; ++face) FaceRect(w, face, 0.5f, -0.42f, 0.42f, u(y), u(y + 1.8f), kGlass);
        }
        Gables(w, alongX, 0.5f, eave, 1.0f, kWhite);
        GableRoof(t, alongX, 0.5f, eave, 1.0f, 0.02f, kWhite);
        const int front = alongX ? 0 : 2;
        // The door overlaps the ground-floor window band, which stands one pane out, so it needs
        // the larger offset to show.
        FaceRect(w, front, 0.5f, -0.05f, 0.05f, 0.0f, u(2.6f), kDoor, 2.0f * kPane);
        return;
    }
    // The city hall: a block with rows of tall windows, a portico of columns and a dome.
    const float h = 28.0f;
    const Vertical u{h};
    const float top = u(18.0f);
    Ring(w, 0.5f, 0.0f, top, kWhite);
    Cap(w, 0.5f, 0.5f, top, Grey(0.72f));
    Ring(w, 0.51f, u(17.2f), top, Grey(0.9f));
    for (int row = 0; row < 4; ++row) {
        const float y = 1.5f + 4.0f * static_cast<float>(row);
        for (int face = 0; face < 4; ++face) Panes(w, face, 0.5f, face < 2 ? 11 : 7, 0.45f, u(y), u(y + 2.4f), kGlass);
    }
    // Six columns from x = -0.25 to 0.25. The beam that follows rests on their tops at 12 m and is
    // a little wider and deeper, so it covers them on all sides.
    for (int k = 0; k < 6; ++k) {
        const float x = -0.25f + 0.1f * static_cast<float>(k);
        w.Box({x - 0.012f, 0.0f, 0.5f}, {x + 0.012f, u(12.0f), 0.56f}, Grey(0.97f));
    }
    w.Box({-0.29f, u(12.0f), 0.49f}, {0.29f, u(13.8f), 0.57f}, Grey(0.92f));
    // The dome is stacked from three pieces, each starting at the height where the one before
    // ends. The 0.09 given to the middle piece is also the radius of the top one, so change both
    // together.
    t.Prism({0.0f, top, 0.0f}, 0.14f, u(21.0f) - top, 12, Grey(0.9f), -1.0f, true);
    t.Prism({0.0f, u(21.0f), 0.0f}, 0.15f, u(25.0f) - u(21.0f), 12, kWhite, 0.09f, true);
    t.Prism({0.0f, u(25.0f), 0.0f}, 0.09f, 1.0f - u(25.0f), 12, kWhite, 0.01f, true);
}

void Shed(const BuildingMeshKey& key, BuildingMeshes& out) {
    MeshWriter w(out.body);
    const bool alongX = key.variant == 1;
    const float h = 10.0f;
    const Vertical u{h};
    const float eave = u(7.0f);
    Corrugated(w, 0.5f, 0.0f, eave, 6);
    for (const int face : alongX ? std::array<int, 2>{0, 1} : std::array<int, 2>{2, 3}) {
        FaceRect(w, face, 0.5f, -0.12f, 0.12f, 0.0f, u(4.5f), Grey(0.55f));
    }
    Cap(w, 0.5f, 0.5f, eave, Grey(0.6f));
    // A sawtooth roof: teeth across the long side, glazed on their steep faces.
    MeshWriter t(out.trim);
    const int teeth = 4;
    for (int k = 0; k < teeth; ++k) {
        // Each tooth is 0.25 long: the roof climbs from the eave at a0 to full height at a1, where
        // a vertical glazed face drops back to the eave. The triangles then close the profile on
        // both sides.
        const float a0 = -0.5f + static_cast<float>(k) / teeth, a1 = a0 + 1.0f / teeth;
        const auto p = [&](float along, float y, float across) {
            return alongX ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
        };
        const glm::vec3 outward = alongX ? glm::vec3(-1, 2, 0) : glm::vec3(0, 2, -1);
        t.Quad(p(a0, eave, -0.5f), p(a0, eave, 0.5f), p(a1, 1.0f, 0.5f), p(a1, 1.0f, -0.5f), kWhite, outward);
        const glm::vec3 face = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        t.Quad(p(a1, eave, -0.5f), p(a1, eave, 0.5f), p(a1, 1.0f, 0.5f), p(a1, 1.0f, -0.5f), glm::vec4(0.3f, 0.36f, 0.45f, 1.0f), face);
        for (const float side : {-0.5f, 0.5f}) {
            t.Triangle(p(a0, eave, side), p(a1, eave, side), p(a1, 1.0f, side), Grey(0.85f),
                       alongX ? glm::vec3(0, 0, side) : glm::vec3(side, 0, 0));
        }
    }
}

}  // namespace

std::string BuildingMeshKey::Name() const {
    // Indexed by the numeric value of the style, so the order must follow the BuildingStyle enum,
    // and a new style needs an entry here. A house with 2 floors and variant 1 becomes
    // "city.building.house.2.1".
    static constexpr std::array<const char*, 10> kStyles{"tower", "office", "apartment", "house", "shop",
                                                         "warehouse", "container", "fuel", "civic", "shed"};
    std::string name = "city.building.";
    name += kStyles[static_cast<std::size_t>(style)];
    for (const int part : {floors, variant}) {
        name += '.';
        name += std::to_string(part);
    }
    // Civic is the one builder that reads the character; hilltown apartments already differ
    // through their variant. If another builder starts to read it, add its style here, or
    // different meshes would share a name.
    if (style == BuildingStyle::Civic) {
        name += '.';
        name += character;
    }
    return name;
}

BuildingMeshKey KeyFor(const BuildingData& b, const std::string& character) {
    BuildingMeshKey key;
    key.style = b.style;
    key.character = character;
    // Keeps zero or negative heights out of the floor formulas, and the lower limits below turn
    // small results into at least one floor.
    const float h = std::max(b.height, 1.0f);
    const bool longX = b.size.x >= b.size.y;
    // Derived from the position, so the choice between forms needs no stored data. TrimColour
    // passes a different second number, which keeps its pick separate from this one.
    const float pick = citymesh::Hash01({b.position.x, b.position.z}, 21);
    switch (b.style) {
        case BuildingStyle::Tower:
            // Rounding to a few floor counts limits how many meshes exist. A 100 m tower is 27.8
            // floors, rounds to 28 and uses that mesh, scaled to its real height.
            key.floors = Nearest(static_cast<int>(std::lround(h / 3.6f)), {24, 28, 32, 36, 40, 46, 52, 58});
            key.variant = pick < 0.5f ? 0 : 1;
            break;
        case BuildingStyle::Office:
            // A 30 m office gives 24.8 / 3.6 = 6.9, so 7 floors, whose nominal height is 30.4 m.
            // Very low ones give a negative count and fall to the bucket 1.
            key.floors = Nearest(static_cast<int>(std::lround((h - 5.2f) / 3.6f)),
                                 {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20});
            break;
        case BuildingStyle::Apartment:
            if (character == "hilltown") {
                key.variant = 1;
                // Here the clamp replaces the buckets, as five floors at most need no thinning
                // out. A 12 m building gives round(1.9) + 1 = 3 floors.
                key.floors = std::clamp(static_cast<int>(std::lround((h - 6.1f) / 3.1f)) + 1, 1, 5);
            } else {
                key.floors = Nearest(static_cast<int>(std::lround((h - 4.1f) / 3.1f)) + 1,
                                     {2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 19, 22});
            }
            break;
        case BuildingStyle::House:
            key.floors = h < 7.0f ? 1 : 2;
            key.variant = pick < 0.65f ? 0 : 1;
            break;
        case BuildingStyle::Shop: key.floors = std::clamp(static_cast<int>(std::lround((h - 4.8f) / 3.3f)) + 1, 1, 4); break;
        case BuildingStyle::Warehouse:
        case BuildingStyle::Civic:
        // These have fixed nominal heights, so floors stays 1 and the long axis alone tells their
        // meshes apart; a square footprint counts as long on X.
        case BuildingStyle::Shed: key.variant = longX ? 1 : 0; break;
        case BuildingStyle::Container:
            key.floors = std::clamp(static_cast<int>(std::lround(h / 2.6f)), 1, 4);
            key.variant = longX ? 1 : 0;
            break;
        // The defaults stay, so all fuel stations share one mesh.
        case BuildingStyle::FuelStation: break;
    }
    return key;
}

BuildingMeshes MakeBuildingMeshes(const BuildingMeshKey& key) {
    BuildingMeshes out;
    switch (key.style) {
        case BuildingStyle::Tower: Tower(key, out); break;
        case BuildingStyle::Office: Office(key, out); break;
        case BuildingStyle::Apartment: Apartment(key, out); break;
        case BuildingStyle::House: House(key, out); break;
        case BuildingStyle::Shop: Shop(key, out); break;
        case BuildingStyle::Warehouse: Warehouse(key, out); break;
        case BuildingStyle::Container: Containers(key, out); break;
        case BuildingStyle::FuelStation: Kiosk(out); break;
        case BuildingStyle::Civic: Civic(key, out); break;
        case BuildingStyle::Shed: Shed(key, out); break;
    }
    // Must follow the builder, since the bounds depend on the vertices it has added.
    out.body.RecomputeBounds();
    out.trim.RecomputeBounds();
    return out;
}

// Has to agree with the builders that write to out.trim: towers, offices, container stacks and
// flat-roofed apartments fill the body alone.
bool HasTrim(const BuildingMeshKey& key) {
    switch (key.style) {
        case BuildingStyle::House:
        case BuildingStyle::Shop:
        case BuildingStyle::Warehouse:
        case BuildingStyle::FuelStation:
        case BuildingStyle::Civic:
        case BuildingStyle::Shed: return true;
        case BuildingStyle::Apartment: return key.variant == 1;
        default: return false;
    }
}

glm::vec4 TrimColour(const BuildingData& b, const std::string& character, const glm::vec4& brand) {
    const float pick = citymesh::Hash01({b.position.x, b.position.z}, 33);
    const auto choose = [pick](std::initializer_list<glm::vec4> list) {
        // Scales the pick to an index: 0.6 with four colours gives 2.4, so the third. The limit on
        // the next line covers a pick of exactly 1, which would point past the end. The colour is
        // returned as a copy, because the list does not outlive the call.
        const auto n = static_cast<std::size_t>(pick * static_cast<float>(list.size()));
        return *(list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size() - 1)));
    };
    switch (b.style) {
        case BuildingStyle::House:
        case BuildingStyle::Apartment:
            if (character == "hilltown") {
                return choose({{0.72f, 0.36f, 0.22f, 1}, {0.66f, 0.31f, 0.20f, 1}, {0.78f, 0.45f, 0.28f, 1},
                               {0.60f, 0.31f, 0.24f, 1}});
            }
            return choose({{0.34f, 0.36f, 0.41f, 1}, {0.46f, 0.31f, 0.23f, 1}, {0.62f, 0.28f, 0.21f, 1},
                           {0.26f, 0.27f, 0.29f, 1}, {0.38f, 0.43f, 0.39f, 1}, {0.55f, 0.40f, 0.30f, 1}});
        case BuildingStyle::Shop:
            return choose({{0.80f, 0.17f, 0.15f, 1}, {0.13f, 0.46f, 0.31f, 1}, {0.17f, 0.35f, 0.68f, 1},
                           {0.92f, 0.58f, 0.13f, 1}, {0.55f, 0.21f, 0.45f, 1}, {0.86f, 0.85f, 0.82f, 1}});
        case BuildingStyle::Warehouse:
        case BuildingStyle::Shed:
            return choose({{0.53f, 0.56f, 0.59f, 1}, {0.40f, 0.47f, 0.55f, 1}, {0.58f, 0.37f, 0.29f, 1},
                           {0.63f, 0.65f, 0.63f, 1}});
        case BuildingStyle::FuelStation: return brand;
        case BuildingStyle::Civic:
            if (character == "downtown") return {0.42f, 0.63f, 0.55f, 1};
            if (character == "suburb") return {0.62f, 0.28f, 0.21f, 1};
            if (character == "hilltown") return {0.34f, 0.36f, 0.42f, 1};
            // Also the colour for the port's silo caps, as "port" has no case of its own above.
            return {0.70f, 0.70f, 0.70f, 1};
        default: return {0.7f, 0.7f, 0.7f, 1};
    }
}

}  // namespace game::citybuildings
