/*
 * Builds a car's meshes from a handful of measures, with y counted from the ground and z running
 * from tail to nose. The lower body is a row of cross slices joined by quads, with the wheel
 * arches cut into its underside and a cabin set on top. Windows, lamps, bumpers and pipes form a
 * second mesh laid slightly outside the painted one. The slices must exist before either mesh is
 * built, since the body joins them and the trim takes the nose and tail from them.
 */
#include "platform/render/CarModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Shapes.h"

namespace render {
namespace {

// One slice of the lower body across the car: at `z`, from `bottom` up to `top`.
struct Slice {
    float z;
    float bottom;
    float top;
};

// A wheel opening seen from the side, as a circle round the axle; the radius already includes the
// gap round the tyre.
struct Arch {
    float center;  // z of the axle
    float axle;    // y of the axle
    float radius;
};

float Interpolate(const std::vector<glm::vec2>& points, float x) {
    if (x <= points.front().x) {
        return points.front().y;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (x <= points[i].x) {
            // The lower bound avoids a division by zero where two points share an x.
            const float t = (x - points[i - 1].x) / std::max(points[i].x - points[i - 1].x, 1e-6f);
            return glm::mix(points[i - 1].y, points[i].y, t);
        }
    }
    return points.back().y;
}

// The tail pipes: how far they stick out behind the body and their cross-section.
constexpr float kPipeOut = 0.06f;
// How far the pipe reaches into the body, which hides its open front end.
constexpr float kPipeIn = 0.12f;
constexpr float kPipeHalfWidth = 0.045f;
constexpr float kPipeHalfHeight = 0.035f;

// Centre of a pipe's open end; side is -1 or 1. The 0.07 has to match the lift in BottomAt, which
// is what puts the pipe level with the rear face's lower edge.
glm::vec3 ExhaustPoint(const CarShape& s, float side) {
    // Level with the lower edge of the rear face, so the pipe shows below the bumper.
    const float tailBottom = s.groundClearance + 0.07f;
    return {side * 0.275f * s.width, tailBottom, -0.5f * s.length - kPipeOut};
}

class CarBuilder {
public:
    explicit CarBuilder(const CarShape& shape) : _s(shape) {
        _halfLength = _s.length * 0.5f;
        _halfWidth = _s.width * 0.5f;
        // The bevel takes at most half of the half width, so the top always keeps a flat middle:
        // with a half width of 0.9 it stops at 0.45.
        const float cut = std::clamp(_s.shoulder, 0.0f, _halfWidth * 0.5f);
        _shoulder = cut;
        const float roofFront = _s.cabinOffset + _s.roofLength * 0.5f;
        const float roofRear = _s.cabinOffset - _s.roofLength * 0.5f;
        // Ordered from rear to front. Offset -0.2, roof length 1.2, rear run 0.5 and windshield
        // run 0.7 give -1.3, -0.8, 0.4 and 1.1.
        _cabin = {roofRear - _s.rearWindowRun, roofRear, roofFront, roofFront + _s.windshieldRun};
        // Top line of the lower body from tail to nose.
        const float tipDrop = 0.08f;
        // Pairs of z and height. Interpolate needs them in rising z, which holds while the cabin
        // base lies between the tail and nose breaks. The stretch under the cabin is level at belt
        // height, so the cabin sits on it without a gap.
        _topLine = {{-_halfLength, _s.tailHeight - tipDrop},
                    {-_halfLength + 0.12f, _s.tailHeight},
                    {_cabin[0], _s.beltHeight},
                    {_cabin[3], _s.beltHeight},
                    {_halfLength - 0.16f, _s.noseHeight},
                    {_halfLength, _s.noseHeight - tipDrop}};
        const float archRadius = _s.wheelRadius + _s.archGap;
        // Rear arch first: the sills are measured from the front edge of the first to the rear
        // edge of the second.
        _arches = {Arch{-_s.wheelbase * 0.5f, _s.wheelRadius, archRadius},
                   Arch{_s.wheelbase * 0.5f, _s.wheelRadius, archRadius}};
    }

    CarModelData Build() {
        CarModelData model;
        BuildSlices();
        model.body = BuildBody();
        model.trim = BuildTrim();
        model.wheel = shapes::Wheel(_s.wheelRadius, _s.wheelWidth, _s.wheelSegments);
        // Leaves 0.03 between the flank and the outer face of a wheel centred here: half width 0.9
        // and wheel width 0.2 give 0.77, with the outer face at 0.87.
        const float x = _halfWidth - _s.wheelWidth * 0.5f - 0.03f;
        const float zf = _s.wheelbase * 0.5f;
        // Front pair before rear pair, and the -x wheel before the +x wheel in both.
        model.wheelCenters = {glm::vec3(-x, _s.wheelRadius, zf), glm::vec3(x, _s.wheelRadius, zf),
                              glm::vec3(-x, _s.wheelRadius, -zf), glm::vec3(x, _s.wheelRadius, -zf)};
        return model;
    }

private:
    float BottomAt(float z) const {
        // The underside lifts a little towards both bumpers.
        const float lift = 0.07f;
        // Falls from 1 to 0 over the last 0.3 before a bumper. At 0.15 from the end it is 0.5,
        // which lifts the underside by 0.035.
        const float t = std::clamp((_halfLength - std::abs(z)) / 0.3f, 0.0f, 1.0f);
        return _s.groundClearance + lift * (1.0f - t);
    }

    // Starts from the top line's breaks outside the arches, then splices in a run of slices for
    // either arch. The result must stay in z order, because BuildBody joins neighbours and takes
    // the first and last as tail and nose.
    void BuildSlices() {
        std::vector<float> zs;
        for (const auto& p : _topLine) {
            zs.push_back(p.x);
        }
        std::sort(zs.begin(), zs.end());
        const auto insideArch = [this](float z) {
            for (const auto& arch : _arches) {
                if (std::abs(z - arch.center) < arch.radius) {
                    return true;
                }
            }
            return false;
        };
        std::vector<Slice> plain;
        for (const float z : zs) {
            // A break inside an arch would drag the low underside across the opening, so it is
            // left out here and added below at the height of the arc.
            if (!insideArch(z)) {
                plain.push_back({z, BottomAt(z), Interpolate(_topLine, z)});
            }
        }
        // Merge the arches in: a vertical flank up to the axle, a half circle, a flank down.
        for (const auto& arch : _arches) {
            std::vector<Slice> archSlices;
            const float rear = arch.center - arch.radius;
            const float front = arch.center + arch.radius;
            // Shares its z with the first arc point but keeps the underside height; joining the
            // two makes the upright wall of the arch.
            archSlices.push_back({rear, BottomAt(rear), Interpolate(_topLine, rear)});
            // Two segments are the least that still keep the top point of the arc.
            const int n = std::max(_s.archSegments, 2);
            for (int i = 0; i <= n; ++i) {
                // Runs from pi down to 0 so that z rises. With radius 0.4 and four segments the
                // offsets from the axle are -0.4, -0.283, 0, 0.283 and 0.4.
                const float angle = std::numbers::pi_v<float> * (1.0f - static_cast<float>(i) / static_cast<float>(n));
                const float z = arch.center + arch.radius * std::cos(angle);
                const float y = arch.axle + arch.radius * std::sin(angle);
                archSlices.push_back({z, y, Interpolate(_topLine, z)});
            }
            archSlices.push_back({front, BottomAt(front), Interpolate(_topLine, front)});
            // Keep the breaks of the top line that fall over an arch.
            for (const float z : zs) {
                if (z <= rear || z >= front) {
                    continue;
                }
                const float dz = z - arch.center;
                // Height of the circle at this z: radius 0.4 and dz 0.24 give 0.32 above the axle.
                // The max keeps rounding from putting a negative number under the root.
                const float y = arch.axle + std::sqrt(std::max(arch.radius * arch.radius - dz * dz, 0.0f));
                // The closing slice at the front edge lies beyond z, so a slot is found and the
                // order is kept.
                const auto slot = std::find_if(archSlices.begin() + 1, archSlices.end(),
                                               [z](const Slice& s) { return s.z > z; });
                archSlices.insert(slot, Slice{z, y, Interpolate(_topLine, z)});
            }
            // With the inner breaks left out, the whole run fits in front of the first slice
            // beyond the arch's rear edge, as long as the arches do not overlap.
            const auto at = std::find_if(plain.begin(), plain.end(), [&](const Slice& s) { return s.z > rear; });
            plain.insert(at, archSlices.begin(), archSlices.end());
        }
        _slices = std::move(plain);
    }

    MeshData BuildBody() const {
        MeshBuilder b;
        const float w = _halfWidth;
        const float c = _shoulder;
        for (size_t i = 0; i + 1 < _slices.size(); ++i) {
            const Slice& p = _slices[i];
            const Slice& q = _slices[i + 1];
            for (const float side : {-1.0f, 1.0f}) {
                const float x = side * w;
                const float xi = side * (w - c);
                // Both sides list their corners in the same order, so the direction passed last is
                // what tells left from right. The flank stops one bevel size below the top.
                b.AddQuad({x, p.bottom, p.z}, {x, p.top - c, p.z}, {x, q.top - c, q.z}, {x, q.bottom, q.z},
                          {side, 0, 0});
                // The bevel goes in as far as it goes up, hence the diagonal direction.
                b.AddQuad({x, p.top - c, p.z}, {xi, p.top, p.z}, {xi, q.top, q.z}, {x, q.top - c, q.z},
                          {side, 1, 0});
            }
            const float ni = w - c;
            // Normal of the sloping top strip. A top rising from 0.7 to 0.9 over one unit of z
            // gives (0, 1, -0.2), up and leaning to the rear.
            const glm::vec3 topOutward = glm::cross(glm::vec3(1, 0, 0), glm::vec3(0, p.top - q.top, p.z - q.z));
            b.AddQuad({-ni, p.top, p.z}, {ni, p.top, p.z}, {ni, q.top, q.z}, {-ni, q.top, q.z},
                      topOutward.y >= 0.0f ? topOutward : -topOutward);
            // Underside and the inside of the arches face the wheel (or the road).
            glm::vec3 below(0, -1, 0);
            const float midZ = (p.z + q.z) * 0.5f;
            const float midY = (p.bottom + q.bottom) * 0.5f;
            for (const auto& arch : _arches) {
                // The tolerance takes in the upright arch walls, whose middle lies exactly one
                // radius from the axle. Strips in an arch face the axle; the others keep facing
                // straight down.
                if (std::abs(midZ - arch.center) <= arch.radius + 1e-4f) {
                    below = glm::vec3(0, arch.axle - midY, arch.center - midZ);
                }
            }
            b.AddQuad({-w, p.bottom, p.z}, {w, p.bottom, p.z}, {w, q.bottom, q.z}, {-w, q.bottom, q.z}, below);
        }
        for (const Slice* end : {&_slices.front(), &_slices.back()}) {
            // The first slice is the tail, so its cap faces -z.
            const float facing = end == &_slices.front() ? -1.0f : 1.0f;
            // Walks round the slice with both upper corners cut, so the cap meets the shoulder
            // bevels edge to edge.
            const std::vector<glm::vec3> face{{-w, end->bottom, end->z},        {w, end->bottom, end->z},
                                              {w, end->top - c, end->z},        {w - c, end->top, end->z},
                                              {-(w - c), end->top, end->z},     {-w, end->top - c, end->z}};
            b.AddPolygon(face, {0, 0, facing});
        }
        AddCabin(b);
        return b.Build();
    }

    // The glasshouse: roof, pillars and the frames round the windows are painted.
    void AddCabin(MeshBuilder& b) const {
        // Inset 0.04 from the inner edge of the bevel, so the cabin stands on the flat part of the
        // top. No floor is added, as the lower body closes it.
        const float baseHalf = _halfWidth - _shoulder - 0.04f;
        const float roofHalf = _halfWidth * _s.roofWidthRatio;
        const float belt = _s.beltHeight;
        const float roof = _s.height;
        const auto base = [&](float side, float z) { return glm::vec3(side * baseHalf, belt, z); };
        const auto top = [&](float side, float z) { return glm::vec3(side * roofHalf, roof, z); };
        const float rearBase = _cabin[0];
        const float rearRoof = _cabin[1];
        const float frontRoof = _cabin[2];
        const float frontBase = _cabin[3];
        b.AddQuad(top(-1, rearRoof), top(1, rearRoof), top(1, frontRoof), top(-1, frontRoof), {0, 1, 0});
        b.AddQuad(base(-1, frontBase), base(1, frontBase), top(1, frontRoof), top(-1, frontRoof), {0, 0.5f, 1});
        b.AddQuad(base(-1, rearBase), base(1, rearBase), top(1, rearRoof), top(-1, rearRoof), {0, 0.5f, -1});
        for (const float side : {-1.0f, 1.0f}) {
            b.AddQuad(base(side, rearBase), base(side, frontBase), top(side, frontRoof), top(side, rearRoof),
                      {side, 0.2f, 0});
        }
    }

    // A pane just outside a cabin face: (u, v) pick a part of the face, u along the base,
    // v from base to roof.
    static void AddPane(MeshBuilder& b, const glm::vec3& baseA, const glm::vec3& baseB, const glm::vec3& topB,
                        const glm::vec3& topA, float u0, float u1, float v0, float v1, const glm::vec3& outward) {
        // Goes up both slanted edges by v, then across by u, so a pane narrows with its face. With
        // half widths of 0.8 at the base and 0.6 at the roof, v = 0.5 and u = 0.05 give x = -0.63.
        const auto at = [&](float u, float v) {
            const glm::vec3 left = glm::mix(baseA, topA, v);
            const glm::vec3 right = glm::mix(baseB, topB, v);
            return glm::mix(left, right, u);
        };
        // Keeps the pane off the painted face, where equal depths would flicker. The direction
        // must not be zero.
        const glm::vec3 lift = glm::normalize(outward) * 0.012f;
        b.AddQuad(at(u0, v0) + lift, at(u1, v0) + lift, at(u1, v1) + lift, at(u0, v1) + lift, outward);
    }

    MeshData BuildTrim() const {
        MeshBuilder b;
        // These measures repeat those in AddCabin and have to change with them, or the panes leave
        // the cabin faces.
        const float baseHalf = _halfWidth - _shoulder - 0.04f;
        const float roofHalf = _halfWidth * _s.roofWidthRatio;
        const float belt = _s.beltHeight;
        const float roof = _s.height;
        const auto base = [&](float side, float z) { return glm::vec3(side * baseHalf, belt, z); };
        const auto top = [&](float side, float z) { return glm::vec3(side * roofHalf, roof, z); };
        // Exact normals of the slanted faces, so the panes are lifted square to them. Both
        // products point into the cabin when the roof is above the belt; the z tests in the calls
        // below turn them outward.
        const glm::vec3 planeNormalFront = glm::normalize(
            glm::cross(top(-1, _cabin[2]) - base(-1, _cabin[3]), base(1, _cabin[3]) - base(-1, _cabin[3])));
        const glm::vec3 planeNormalRear = glm::normalize(
            glm::cross(base(1, _cabin[0]) - base(-1, _cabin[0]), top(-1, _cabin[1]) - base(-1, _cabin[0])));

        b.SetColor({0.13f, 0.17f, 0.23f, 1.0f});
        AddPane(b, base(-1, _cabin[3]), base(1, _cabin[3]), top(1, _cabin[2]), top(-1, _cabin[2]), 0.05f, 0.95f,
                0.05f, 0.9f, planeNormalFront.z > 0 ? planeNormalFront : -planeNormalFront);
        AddPane(b, base(-1, _cabin[0]), base(1, _cabin[0]), top(1, _cabin[1]), top(-1, _cabin[1]), 0.08f, 0.92f,
                0.1f, 0.88f, planeNormalRear.z < 0 ? planeNormalRear : -planeNormalRear);
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 a = base(side, _cabin[0]);
            const glm::vec3 bb = base(side, _cabin[3]);
            const glm::vec3 c = top(side, _cabin[2]);
            const glm::vec3 d = top(side, _cabin[1]);
            glm::vec3 n = glm::normalize(glm::cross(bb - a, d - a));
            // The corner order is the same on both sides, so the product points inward on the +x
            // side and has to be flipped there.
            if (n.x * side < 0.0f) {
                n = -n;
            }
            // Fractions of the side face: the strip from 0.48 to 0.53 between the two windows
            // stays painted as a pillar.
            AddPane(b, a, bb, c, d, 0.1f, 0.48f, 0.12f, 0.88f, n);
            AddPane(b, a, bb, c, d, 0.53f, 0.86f, 0.12f, 0.88f, n);
        }

        const Slice& nose = _slices.back();
        const Slice& tail = _slices.front();
        // Stands 0.01 off the end cap so that the two surfaces do not share a depth.
        const float frontZ = nose.z + 0.01f;
        const float rearZ = tail.z - 0.01f;
        const float w = _halfWidth;
        const auto frontRect = [&](float x0, float x1, float y0, float y1) {
            b.AddQuad({x0, y0, frontZ}, {x1, y0, frontZ}, {x1, y1, frontZ}, {x0, y1, frontZ}, {0, 0, 1});
        };
        const auto rearRect = [&](float x0, float x1, float y0, float y1) {
            b.AddQuad({x0, y0, rearZ}, {x1, y0, rearZ}, {x1, y1, rearZ}, {x0, y1, rearZ}, {0, 0, -1});
        };
        const float frontHeight = nose.top - nose.bottom;
        const float rearHeight = tail.top - tail.bottom;
        // Heights are fractions of the end cap, so the trim follows the shape: a nose from 0.25 to
        // 0.65 puts 0.28 at 0.362.
        const auto frontY = [&](float f) { return nose.bottom + f * frontHeight; };
        const auto rearY = [&](float f) { return tail.bottom + f * rearHeight; };
        b.SetColor({0.16f, 0.16f, 0.17f, 1.0f});
        frontRect(-w + 0.02f, w - 0.02f, frontY(0.0f), frontY(0.28f));
        rearRect(-w + 0.02f, w - 0.02f, rearY(0.0f), rearY(0.28f));
        b.SetColor({0.08f, 0.08f, 0.09f, 1.0f});
        frontRect(-w * 0.36f, w * 0.36f, frontY(0.36f), frontY(0.78f));
        for (const float side : {-1.0f, 1.0f}) {
            // With a half width of 0.9 the lamps span 0.48 to 0.8 and the dark centre panel ends
            // at 0.324, so these quads in one plane do not overlap.
            const float x0 = side * (w - 0.1f);
            const float x1 = side * (w - 0.42f);
            b.SetColor({1.0f, 0.97f, 0.85f, 1.0f});
            // On the +x side the outer edge is the larger x, on the other the smaller; min and max
            // put them in rising order.
            frontRect(std::min(x0, x1), std::max(x0, x1), frontY(0.55f), frontY(0.88f));
            b.SetColor({0.85f, 0.08f, 0.06f, 1.0f});
            rearRect(std::min(x0, x1), std::max(x0, x1), rearY(0.5f), rearY(0.85f));
        }
        // Sills between the arches.
        b.SetColor({0.14f, 0.14f, 0.15f, 1.0f});
        const float sillRear = _arches[0].center + _arches[0].radius;
        const float sillFront = _arches[1].center - _arches[1].radius;
        const float y0 = _s.groundClearance;
        const float y1 = _s.groundClearance + 0.1f;
        for (const float side : {-1.0f, 1.0f}) {
            // Just outside the flank, for the same reason as the offsets at nose and tail.
            const float x = side * (w + 0.01f);
            b.AddQuad({x, y0, sillRear}, {x, y0, sillFront}, {x, y1, sillFront}, {x, y1, sillRear}, {side, 0, 0});
        }
        for (const float side : {-1.0f, 1.0f}) AddPipe(b, ExhaustPoint(_s, side));
        return b.Build();
    }

    // A short square pipe running forward from its open end `end`, dark inside.
    static void AddPipe(MeshBuilder& b, const glm::vec3& end) {
        const float x0 = end.x - kPipeHalfWidth;
        const float x1 = end.x + kPipeHalfWidth;
        const float y0 = end.y - kPipeHalfHeight;
        const float y1 = end.y + kPipeHalfHeight;
        const float z0 = end.z;
        // Ends kPipeIn ahead of the rear face: for a length of 4 the pipe runs from -2.06 to
        // -1.88.
        const float z1 = end.z + kPipeOut + kPipeIn;
        b.SetColor({0.55f, 0.56f, 0.58f, 1.0f});
        b.AddQuad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
        b.AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
        b.AddQuad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
        b.AddQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
        b.SetColor({0.03f, 0.03f, 0.03f, 1.0f});
        // A near-black quad closes the rear end and reads as the hole.
        b.AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    }

    CarShape _s;
    float _halfLength = 0.0f;
    float _halfWidth = 0.0f;
    // Size of the bevel, both inward and downward.
    float _shoulder = 0.0f;
    std::array<float, 4> _cabin{};  // z: rear window base, roof rear, roof front, windshield base
    // x holds the position along the car, y the height there.
    std::vector<glm::vec2> _topLine;
    std::array<Arch, 2> _arches{};
    // In z order from tail to nose; empty until BuildSlices has run.
    std::vector<Slice> _slices;
};

}  // namespace

CarModelData BuildCarModel(const CarShape& shape) { return CarBuilder(shape).Build(); }

// The -x side comes first. The pipe meshes are placed by the same function, so these points stay
// at their open ends.
std::array<glm::vec3, 2> ExhaustPoints(const CarShape& shape) {
    return {ExhaustPoint(shape, -1.0f), ExhaustPoint(shape, 1.0f)};
}

}  // namespace render
