/*
 * Implements the plane measurements, polyline edits and rotated-box tests with which the city
 * builders shape roads and keep things apart. The functions share no state and hand back new
 * values. Arc length is the common coordinate along a polyline: SubPolyline cuts its ends with
 * PointAt, and RoundCorners finishes through Resample. The distance functions build on one
 * another, from point and segment up to box and segment.
 */
#include "tools/citygen/Geometry.h"

#include <algorithm>
#include <cmath>

namespace citygen {

// Passing x before y to atan2 puts zero at +y and turns towards +x: (1, 0) gives 90, and (-1, 0)
// gives -90, which becomes 270.
double HeadingOf(Vec2 d) {
    double h = std::atan2(d.x, d.y) * 180.0 / kPi;
    if (h < 0.0) h += 360.0;
    return h;
}

// Steps by whole turns, so it suits finite angles within a few turns of zero. The uneven
// comparisons send -pi to pi, leaving one value for the half turn.
double WrapAngle(double a) {
    while (a > kPi) a -= 2.0 * kPi;
    while (a <= -kPi) a += 2.0 * kPi;
    return a;
}

double PolylineLength(const Polyline& p) {
    double l = 0.0;
    for (std::size_t i = 1; i < p.size(); ++i) l += glm::length(p[i] - p[i - 1]);
    return l;
}

// Spends s segment by segment: with lengths 3 and 4, s = 5 leaves 2, half way along the second. An
// empty line gives the origin.
Vec2 PointAt(const Polyline& p, double s) {
    if (p.empty()) return Vec2(0.0);
    if (s <= 0.0) return p.front();
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double seg = glm::length(p[i] - p[i - 1]);
        // The seg > 0 test avoids 0 / 0 where two neighbouring points coincide.
        if (s <= seg && seg > 0.0) return p[i - 1] + (p[i] - p[i - 1]) * (s / seg);
        s -= seg;
    }
    return p.back();
}

Vec2 TangentAt(const Polyline& p, double s) {
    if (p.size() < 2) return {1.0, 0.0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double seg = glm::length(p[i] - p[i - 1]);
        // At a vertex the incoming segment wins, because s <= seg holds there. The last segment
        // also serves any s past the end.
        if ((s <= seg || i + 1 == p.size()) && seg > 1e-9) return (p[i] - p[i - 1]) / seg;
        s -= seg;
    }
    return glm::normalize(p.back() - p[p.size() - 2]);
}

Polyline SubPolyline(const Polyline& p, double s0, double s1) {
    Polyline out;
    if (p.size() < 2 || s1 <= s0) return out;
    out.push_back(PointAt(p, s0));
    double acc = 0.0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        acc += glm::length(p[i] - p[i - 1]);
        // The tolerance keeps out vertices that fall on a cut, which would otherwise repeat an end
        // point and leave a segment with no direction.
        if (acc > s0 + 1e-6 && acc < s1 - 1e-6) out.push_back(p[i]);
    }
    out.push_back(PointAt(p, s1));
    return out;
}

Polyline Resample(const Polyline& p, double step) {
    Polyline out;
    if (p.empty()) return out;
    out.push_back(p.front());
    for (std::size_t i = 1; i < p.size(); ++i) {
        const Vec2 a = p[i - 1];
        const Vec2 b = p[i];
        const double len = glm::length(b - a);
        // Each segment is divided separately, so original vertices survive: length 10 at step 4
        // gives 3 pieces of 3.33. The 1e-9 stops rounding noise from adding a piece to an exact
        // multiple. step must be positive.
        const int n = std::max(1, static_cast<int>(std::ceil(len / step - 1e-9)));
        for (int k = 1; k <= n; ++k) out.push_back(a + (b - a) * (static_cast<double>(k) / n));
    }
    return out;
}

// Returns one point per input point. Neighbouring points must differ, since normalizing a zero
// vector gives NaN.
Polyline OffsetPolyline(const Polyline& p, double offset) {
    Polyline out;
    if (p.size() < 2) return p;
    out.reserve(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 n;
        if (i == 0) {
            n = Right(glm::normalize(p[1] - p[0]));
        } else if (i + 1 == p.size()) {
            n = Right(glm::normalize(p[i] - p[i - 1]));
        } else {
            const Vec2 n0 = Right(glm::normalize(p[i] - p[i - 1]));
            const Vec2 n1 = Right(glm::normalize(p[i + 1] - p[i]));
            Vec2 m = n0 + n1;
            const double ml = glm::length(m);
            // On a full reversal the two normals cancel and leave no mitre direction, so the
            // incoming side is used.
            if (ml < 1e-6) {
                n = n0;
            } else {
                m /= ml;
                // Mitre length grows as the joint sharpens; cap it so hairpins stay sane.
                const double c = std::max(0.35, glm::dot(m, n0));
                // c is the cosine of half the turn, so dividing keeps both sides at the full
                // offset: a right angle gives 1 / 0.707 = 1.41. The floor of 0.35 limits the
                // stretch to about 2.86.
                n = m / c;
            }
        }
        out.push_back(p[i] + n * offset);
    }
    return out;
}

Polyline Reversed(Polyline p) {
    std::reverse(p.begin(), p.end());
    return p;
}

Polyline RoundCorners(const Polyline& control, double radius, double step) {
    if (control.size() < 3) return Resample(control, step);
    Polyline pts;
    pts.push_back(control.front());
    for (std::size_t i = 1; i + 1 < control.size(); ++i) {
        // This is the end of the previous arc, not the previous control point, so half0 measures
        // what is left of the leg.
        const Vec2 prev = pts.back();
        const Vec2 c = control[i];
        const Vec2 next = control[i + 1];
        const Vec2 d0 = glm::normalize(c - prev);
        const Vec2 d1 = glm::normalize(next - c);
        // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
        const double turn = std::acos(std::clamp(glm::dot(d0, d1), -1.0, 1.0));
        if (turn < 1e-3) {
            pts.push_back(c);
            continue;
        }
        const double half0 = glm::length(c - prev) * (i == 1 ? 1.0 : 0.5);
        const double half1 = glm::length(next - c) * (i + 2 == control.size() ? 1.0 : 0.5);
        double r = radius;
        double t = r * std::tan(turn / 2.0);
        const double tmax = std::min(half0, half1) * 0.98;
        // t is the length the arc takes from each leg. When a leg is too short the radius shrinks
        // to fit: a right angle with tmax = 9.8 gets radius 9.8.
        if (t > tmax) {
            t = tmax;
            r = t / std::tan(turn / 2.0);
        }
        const Vec2 p0 = c - d0 * t;
        // A positive cross product means the path bends towards (-d0.y, d0.x). The same sign
        // places the centre and sets the sweep direction, so the two must agree.
        const double side = Cross(d0, d1) > 0.0 ? 1.0 : -1.0;
        const Vec2 centre = p0 + Vec2(-d0.y, d0.x) * (r * side);
        const double a0 = Angle(p0 - centre);
        const double arc = turn * r;
        const int n = std::max(2, static_cast<int>(std::ceil(arc / step)));
        for (int k = 0; k <= n; ++k) {
            const double a = a0 + side * turn * (static_cast<double>(k) / n);
            pts.push_back(centre + FromAngle(a) * r);
        }
    }
    pts.push_back(control.back());
    return Resample(pts, step);
}

Polyline Bezier(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double step) {
    // The control polygon is never shorter than the curve, so this errs towards more pieces.
    // Samples are even in t, not in length; the first and last land exactly on a and d.
    const double approx = glm::length(b - a) + glm::length(c - b) + glm::length(d - c);
    const int n = std::max(2, static_cast<int>(std::ceil(approx / step)));
    Polyline out;
    for (int k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double u = 1.0 - t;
        out.push_back(a * (u * u * u) + b * (3.0 * u * u * t) + c * (3.0 * u * t * t) + d * (t * t * t));
    }
    return out;
}

double DistancePointSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double l2 = glm::dot(ab, ab);
    // A segment shorter than 1e-6 is treated as a point, which avoids dividing by almost zero.
    if (l2 < 1e-12) return glm::length(p - a);
    const double t = std::clamp(glm::dot(p - a, ab) / l2, 0.0, 1.0);
    return glm::length(p - (a + ab * t));
}

// Treats the line as open, so a polygon's closing edge is not measured. An empty line gives 1e300.
double DistancePointPolyline(Vec2 p, const Polyline& line) {
    if (line.size() == 1) return glm::length(p - line[0]);
    double best = 1e300;
    for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, DistancePointSegment(p, line[i - 1], line[i]));
    return best;
}

// True only for a proper crossing. Touching ends and collinear overlaps give a zero product and
// return false; DistanceSegmentSegment still finds 0 for them from the end points.
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = Cross(b - a, c - a);
    const double d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c);
    const double d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

double DistanceSegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    if (SegmentsIntersect(a, b, c, d)) return 0.0;
    // Without a crossing, the shortest gap between two segments always involves an end point, so
    // four checks are enough.
    return std::min({DistancePointSegment(a, c, d), DistancePointSegment(b, c, d), DistancePointSegment(c, a, b),
                     DistancePointSegment(d, a, b)});
}

bool PointInPolygon(Vec2 p, const Polyline& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[j];
        // Casts a ray towards +x and flips on each edge crossed. The mixed comparison counts a
        // shared vertex once and skips horizontal edges, so b.y - a.y is never zero here.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<Vec2> Box::Corners() const {
    const Vec2 ax = axisX * half.x;
    const Vec2 ay = AxisY() * half.y;
    // The order runs round the box, as DistanceBoxSegment needs to pair each corner with the next
    // as an edge.
    return {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
}

bool Box::Contains(Vec2 p, double margin) const {
    const Vec2 d = p - centre;
    return std::abs(glm::dot(d, axisX)) <= half.x + margin && std::abs(glm::dot(d, AxisY())) <= half.y + margin;
}

// Looks for a separating axis among the edge directions of both boxes; one gap proves them apart.
// Touching counts as overlap. The margin applies per axis, so aligned boxes 2 apart in both x and
// y overlap at margin 2 although their corners are 2.83 apart.
bool BoxesOverlap(const Box& a, const Box& b, double margin) {
    const Vec2 axes[4] = {a.axisX, a.AxisY(), b.axisX, b.AxisY()};
    const Vec2 d = b.centre - a.centre;
    for (const Vec2& ax : axes) {
        const double ra = a.half.x * std::abs(glm::dot(a.axisX, ax)) + a.half.y * std::abs(glm::dot(a.AxisY(), ax));
        const double rb = b.half.x * std::abs(glm::dot(b.axisX, ax)) + b.half.y * std::abs(glm::dot(b.AxisY(), ax));
        if (std::abs(glm::dot(d, ax)) > ra + rb + margin) return false;
    }
    return true;
}

double DistanceBoxSegment(const Box& box, Vec2 a, Vec2 b) {
    // A segment lying wholly inside crosses no edge and would otherwise report its distance to the
    // nearest side.
    if (box.Contains(a) || box.Contains(b)) return 0.0;
    const auto c = box.Corners();
    double best = 1e300;
    for (int i = 0; i < 4; ++i) best = std::min(best, DistanceSegmentSegment(c[i], c[(i + 1) % 4], a, b));
    return best;
}

}  // namespace citygen
