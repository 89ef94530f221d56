#pragma once
// Plane geometry of the generator. The plane is the ground seen from above: x is world X and
// y is world Z. The right-hand side of a direction d is (-d.y, d.x), which is world
// forward x up, so right-hand traffic keeps to Right(d).

#include <glm/glm.hpp>

#include <vector>

namespace citygen {

using Vec2 = glm::dvec2;
using Polyline = std::vector<Vec2>;

constexpr double kPi = 3.14159265358979323846;

inline Vec2 Right(Vec2 d) { return {-d.y, d.x}; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Angle(Vec2 d) { return std::atan2(d.y, d.x); }
inline Vec2 FromAngle(double a) { return {std::cos(a), std::sin(a)}; }
// Heading in degrees as stored in location files: forward = (sin h, cos h).
double HeadingOf(Vec2 d);
// Wraps an angle into (-pi, pi].
double WrapAngle(double a);

double PolylineLength(const Polyline& p);
// Point and unit tangent at arc length s (clamped to the line).
Vec2 PointAt(const Polyline& p, double s);
Vec2 TangentAt(const Polyline& p, double s);
// The part of p between arc lengths s0 and s1.
Polyline SubPolyline(const Polyline& p, double s0, double s1);
// Points at most `step` apart along p, keeping both ends.
Polyline Resample(const Polyline& p, double step);
// p shifted by `offset` to its right (negative: left), with mitred joints.
Polyline OffsetPolyline(const Polyline& p, double offset);
Polyline Reversed(Polyline p);
// Replaces the corners of a control polygon by circular arcs of at most `radius`.
Polyline RoundCorners(const Polyline& control, double radius, double step);
// Cubic Bezier sampled every `step` metres or so.
Polyline Bezier(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double step);

double DistancePointSegment(Vec2 p, Vec2 a, Vec2 b);
double DistancePointPolyline(Vec2 p, const Polyline& line);
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
double DistanceSegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
bool PointInPolygon(Vec2 p, const Polyline& poly);

// A rotated rectangle: half extents along its own axes, `axisX` is the unit direction of its
// local x.
struct Box {
    Vec2 centre{0.0};
    Vec2 half{1.0};
    Vec2 axisX{1.0, 0.0};

    Vec2 AxisY() const { return {-axisX.y, axisX.x}; }
    std::vector<Vec2> Corners() const;
    bool Contains(Vec2 p, double margin = 0.0) const;
};
bool BoxesOverlap(const Box& a, const Box& b, double margin = 0.0);
double DistanceBoxSegment(const Box& box, Vec2 a, Vec2 b);

}  // namespace citygen
