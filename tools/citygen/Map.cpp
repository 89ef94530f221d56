/*
 * Draws a city as a top-down picture and saves it as a PNG. WriteMap paints in layers, from the
 * ground through roads and buildings to routes and game points, and later layers cover earlier
 * ones, so the order of its blocks decides what stays visible. All drawing goes through Canvas,
 * which takes world positions in metres, converts them to pixels and drops whatever falls outside
 * the image. Lines and boxes become polygons for Fill, while discs and rings test pixels by
 * distance.
 */
#include "tools/citygen/Map.h"

#include "tools/citygen/Png.h"

#include <algorithm>
#include <cmath>

namespace citygen {

namespace {

// Channels are meant to be 0 to 255; Canvas::Set narrows them to bytes without clamping, so
// callers must keep them in range.
struct Rgb {
    int r, g, b;
};

// Owns the image and the mapping from world to pixels. Shape methods take metres, while Set takes
// pixel indices.
class Canvas {
public:
    // The scale is stored as pixels per metre, the inverse of mpp, which must be above zero. Sizes
    // are rounded up so a partly covered last row or column is kept: 301 m at 2 m per pixel gives
    // 151 pixels.
    Canvas(Vec2 lo, Vec2 hi, double mpp)
        : _lo(lo), _scale(1.0 / mpp), _img(static_cast<int>(std::ceil((hi.x - lo.x) / mpp)), static_cast<int>(std::ceil((hi.y - lo.y) / mpp))) {}

    // Neither axis is flipped, so a smaller world y lands in a lower-numbered row.
    Vec2 ToPixel(Vec2 w) const { return (w - _lo) * _scale; }
    double Scale() const { return _scale; }
    const Image& Img() const { return _img; }

    void Set(int x, int y, Rgb c, double alpha = 1.0) {
        // This clipping lets Disc and Ring loop over boxes that reach beyond the image.
        if (x < 0 || y < 0 || x >= _img.width || y >= _img.height) return;
        // Pixels lie row by row with three bytes each: in an image 100 wide, x 5 and y 2 start at
        // (200 + 5) * 3 = 615.
        std::uint8_t* p = &_img.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_img.width) + static_cast<std::size_t>(x)) * 3u];
        if (alpha >= 1.0) {
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            return;
        }
        // Moves the old value towards the new one by alpha: from 100 towards 200 at 0.25 gives
        // 125.
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * alpha);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * alpha);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * alpha);
    }
    Rgb Get(int x, int y) const {
        const std::uint8_t* p = &_img.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_img.width) + static_cast<std::size_t>(x)) * 3u];
        return {p[0], p[1], p[2]};
    }
    int W() const { return _img.width; }
    int H() const { return _img.height; }

    // Even-odd fill of a world-space polygon.
    void Fill(const Polyline& world, Rgb c, double alpha = 1.0) {
        // Fewer than three points enclose no area, and with none the previous-point index below
        // would wrap round.
        if (world.size() < 3) return;
        std::vector<Vec2> p;
        double y0 = 1e18;
        double y1 = -1e18;
        for (const Vec2& w : world) {
            p.push_back(ToPixel(w));
            y0 = std::min(y0, p.back().y);
            y1 = std::max(y1, p.back().y);
        }
        // Rows are limited to the image, so a shape far larger than the view costs no extra work.
        const int ya = std::max(0, static_cast<int>(std::floor(y0)));
        const int yb = std::min(_img.height - 1, static_cast<int>(std::ceil(y1)));
        std::vector<double> xs;
        for (int y = ya; y <= yb; ++y) {
            // Each row is sampled at the height of its pixel centres.
            const double sy = y + 0.5;
            xs.clear();
            // j trails i by one and starts at the last point, which closes the outline without
            // repeating its first point.
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                const Vec2 a = p[i];
                const Vec2 b = p[j];
                // An edge counts only if its ends lie on different sides of the row. That skips
                // horizontal edges, so the division is never by zero, and a corner exactly on the
                // row is not counted twice where the outline passes through it.
                if ((a.y > sy) != (b.y > sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings alternate between entering and leaving the shape, so each pair
            // bounds one span to fill.
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Picks the pixels whose centres lie inside the span: crossings at 2.3 and 5.7
                // fill pixels 2 to 5, with centres from 2.5 to 5.5.
                const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
                const int xb = std::min(_img.width - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
                for (int x = xa; x <= xb; ++x) Set(x, y, c, alpha);
            }
        }
    }
    // A line `width` metres wide (at least `minPixels` wide).
    void Line(Vec2 a, Vec2 b, double width, Rgb c, double minPixels = 1.0, double alpha = 1.0) {
        // The minimum is converted from pixels to metres, so thin lines stay visible on coarse
        // maps: at 2 m per pixel, one pixel means at least 2 m.
        const double w = std::max(width, minPixels / _scale);
        const Vec2 d = b - a;
        const double len = glm::length(d);
        // A line without length has no direction to build its sides from.
        if (len < 1e-9) return;
        const Vec2 n = Right(d / len) * (w * 0.5);
        Fill({a - n, b - n, b + n, a + n}, c, alpha);
    }
    // Draws every segment as its own rectangle, so the line is left open and the last point is not
    // joined to the first. The underscore keeps the name apart from the Polyline type.
    void Polyline_(const Polyline& line, double width, Rgb c, double minPixels = 1.0, double alpha = 1.0) {
        for (std::size_t i = 1; i < line.size(); ++i) Line(line[i - 1], line[i], width, c, minPixels, alpha);
    }
    // The radius is in metres but never shrinks below minPixels, which keeps small objects visible
    // on a whole-city map.
    void Disc(Vec2 centre, double radius, Rgb c, double minPixels = 1.0) {
        const Vec2 p = ToPixel(centre);
        const double r = std::max(radius * _scale, minPixels);
        for (int y = static_cast<int>(p.y - r - 1); y <= static_cast<int>(p.y + r + 1); ++y) {
            for (int x = static_cast<int>(p.x - r - 1); x <= static_cast<int>(p.x + r + 1); ++x) {
                const double dx = x + 0.5 - p.x;
                const double dy = y + 0.5 - p.y;
                if (dx * dx + dy * dy <= r * r) Set(x, y, c);
            }
        }
    }
    // The band is centred on the radius and at least 1.5 pixels wide. At 0.2 m per pixel, radius 7
    // and width 2 cover distances from 30 to 40 pixels.
    void Ring(Vec2 centre, double radius, double width, Rgb c) {
        const Vec2 p = ToPixel(centre);
        const double r = radius * _scale;
        const double w = std::max(width * _scale, 1.5);
        for (int y = static_cast<int>(p.y - r - w - 1); y <= static_cast<int>(p.y + r + w + 1); ++y) {
            for (int x = static_cast<int>(p.x - r - w - 1); x <= static_cast<int>(p.x + r + w + 1); ++x) {
                const double d = std::hypot(x + 0.5 - p.x, y + 0.5 - p.y);
                if (std::abs(d - r) <= w * 0.5) Set(x, y, c);
            }
        }
    }

private:
    Vec2 _lo;
    double _scale;
    Image _img;
};

// Unlisted kinds get a neutral grey.
Rgb AreaColour(const std::string& kind) {
    if (kind == "park") return {96, 152, 82};
    if (kind == "garden") return {132, 178, 100};
    if (kind == "water") return {64, 116, 178};
    if (kind == "plaza") return {206, 198, 180};
    if (kind == "pier") return {150, 150, 146};
    if (kind == "yard") return {158, 154, 142};
    return {180, 180, 180};
}

Rgb GroundColour(const std::string& kind) {
    if (kind == "grass") return {122, 166, 96};
    if (kind == "concrete") return {176, 174, 166};
    if (kind == "asphalt") return {120, 120, 124};
    if (kind == "sand") return {210, 196, 150};
    return {140, 160, 120};
}

Polyline BoxOutline(const Box& b) { return b.Corners(); }

// Heading 0 points along +y and 90 along +x, since the direction is (sin, cos). sx is the full
// size across the heading and sz along it; the box stores half of each.
Box OrientedBox(Vec2 centre, double headingDeg, double sx, double sz) {
    const double h = headingDeg * kPi / 180.0;
    const Vec2 fwd{std::sin(h), std::cos(h)};
    Box b;
    b.centre = centre;
    b.axisX = -Right(fwd);
    b.half = {sx * 0.5, sz * 0.5};
    return b;
}

}  // namespace

// Takes the scale in metres per pixel and an optional window in world coordinates. Returns the
// result of writing the PNG.
bool WriteMap(const City& city, const std::string& path, double mpp, Vec2 lo, Vec2 hi) {
    // Two zero corners stand for the whole city.
    if (lo == Vec2(0.0) && hi == Vec2(0.0)) {
        lo = city.min;
        hi = city.max;
    }
    Canvas cv(lo, hi, mpp);
    // Below 1 m per pixel, road markings and small furniture are large enough to draw.
    const bool detail = mpp < 1.0;

    // Ground, shaded by height with contour lines every 5 m on hills.
    const Rgb ground = GroundColour(city.groundKind);
    // Starting at 1 keeps the division below valid when all terrain heights are zero.
    double hmax = 1.0;
    if (city.terrain) {
        for (double h : city.terrain->heights) hmax = std::max(hmax, h);
    }
    for (int y = 0; y < cv.H(); ++y) {
        for (int x = 0; x < cv.W(); ++x) {
            // World position of the pixel centre, the reverse of ToPixel.
            const Vec2 w = lo + Vec2(x + 0.5, y + 0.5) * mpp;
            double k = 1.0;
            if (city.terrain) {
                const double h = city.Height(w);
                // Brightness runs from 0.72 at height 0 to 1.10 at the highest point.
                k = 0.72 + 0.38 * h / hmax;
                const double hx = city.Height(w + Vec2(mpp, 0.0));
                const double hz = city.Height(w + Vec2(0.0, mpp));
                const double band = std::floor(h / 5.0);
                // A pixel is darkened when the next one in x or y lies in another 5 m band:
                // heights 4.9 and 5.1 fall in bands 0 and 1, so a contour passes between them.
                if (std::floor(hx / 5.0) != band || std::floor(hz / 5.0) != band) k *= 0.86;
            }
            // The factor can exceed 1, so channels are capped before Set narrows them to bytes.
            cv.Set(x, y, {std::min(255, static_cast<int>(ground.r * k)), std::min(255, static_cast<int>(ground.g * k)), std::min(255, static_cast<int>(ground.b * k))});
        }
    }
    // Going kind by kind fixes the stacking whatever the order of the areas: a pier covers water
    // and a plaza covers both. A kind not in this list is not drawn.
    for (const std::string kind : {"park", "garden", "yard", "water", "pier", "plaza"}) {
        for (const Area& a : city.areas) {
            if (a.kind == kind) cv.Fill(a.outline, AreaColour(a.kind));
        }
    }
    // Pavements, then road surfaces.
    const Rgb pavement{214, 212, 204};
    const Rgb asphalt{66, 66, 72};
    for (const Street& st : city.net.streets) {
        if (st.spec.pavement <= 0.0) continue;
        for (int side : {1, -1}) {
            // Centre line of the pavement strip: a 7 m road with 2 m pavements puts it at 3.5 + 1
            // = 4.5 m on each side.
            const double off = (st.spec.width * 0.5 + st.spec.pavement * 0.5) * side;
            cv.Polyline_(OffsetPolyline(st.trimmed, off), st.spec.pavement, pavement);
        }
    }
    for (const Junction& j : city.net.junctions) {
        for (const Polyline& c : j.corners) cv.Fill(c, pavement);
    }
    // Asphalt goes over the pavements, and the junction surfaces follow to cover the street ends.
    for (const Street& st : city.net.streets) cv.Polyline_(st.trimmed, st.spec.width, asphalt);
    for (const Junction& j : city.net.junctions) cv.Fill(j.outline, asphalt);
    if (detail) {
        for (const Street& st : city.net.streets) {
            const Rgb yellow{236, 200, 60};
            const Rgb white{235, 235, 235};
            // Number of lanes that run side by side in one direction; one fewer divider is needed.
            const int per = st.spec.oneWay ? st.spec.lanes : std::max(1, st.spec.lanes / 2);
            const double lw = st.spec.width / st.spec.lanes;
            if (!st.spec.oneWay && st.spec.marking != Marking::None) {
                if (st.spec.marking == Marking::Double) {
                    cv.Polyline_(OffsetPolyline(st.trimmed, 0.2), 0.15, yellow, 1.0);
                    cv.Polyline_(OffsetPolyline(st.trimmed, -0.2), 0.15, yellow, 1.0);
                } else {
                    cv.Polyline_(st.trimmed, 0.15, st.spec.marking == Marking::Solid ? yellow : white, 1.0);
                }
            }
            // Lane dividers within one direction.
            for (int k = 1; k < per; ++k) {
                // One-way dividers are measured from the left edge: 10.5 m with 3 lanes gives
                // -1.75 and 1.75. Two-way ones are measured from the centre and mirrored below: 14
                // m with 4 lanes gives 3.5 and -3.5.
                const double off = st.spec.oneWay ? -st.spec.width * 0.5 + k * lw : k * lw;
                cv.Polyline_(OffsetPolyline(st.trimmed, off), 0.12, white, 1.0, 0.6);
                if (!st.spec.oneWay) cv.Polyline_(OffsetPolyline(st.trimmed, -off), 0.12, white, 1.0, 0.6);
            }
        }
    }
    for (const Barrier& b : city.barriers) cv.Polyline_(b.points, 0.8, {90, 80, 70}, 1.5);

    // Buildings with a darker rim.
    for (const Building& b : city.buildings) {
        // The modulo wraps colour numbers beyond the palette, and the empty check keeps it from
        // dividing by zero.
        const glm::dvec3 col = city.palette.empty() ? glm::dvec3(0.7) : city.palette[static_cast<std::size_t>(b.colour) % city.palette.size()];
        const Rgb c{static_cast<int>(col.r * 255), static_cast<int>(col.g * 255), static_cast<int>(col.b * 255)};
        const Rgb rim{c.r * 6 / 10, c.g * 6 / 10, c.b * 6 / 10};
        Box outer = b.box;
        cv.Fill(BoxOutline(outer), rim);
        Box inner = b.box;
        // The rim is at least one pixel wide, so it still shows on coarse maps.
        const double edge = std::max(0.8, 1.0 * mpp);
        // The lower limit keeps a small building from shrinking to nothing or to a negative size.
        inner.half = glm::max(inner.half - Vec2(edge), Vec2(0.5));
        // Taller buildings come out lighter so the skyline reads from above.
        const double lift = std::min(1.0, b.height / 150.0) * 0.35;
        const Rgb lit{static_cast<int>(c.r + (255 - c.r) * lift), static_cast<int>(c.g + (255 - c.g) * lift), static_cast<int>(c.b + (255 - c.b) * lift)};
        cv.Fill(BoxOutline(inner), lit);
    }
    // Furniture.
    for (const Furniture& f : city.furniture) {
        // Trees, bushes and cranes appear at every scale; the other kinds are drawn only on
        // detailed maps.
        if (f.kind == "tree") {
            cv.Disc(f.pos, 2.8, {44, 104, 44}, 1.0);
        } else if (f.kind == "bush") {
            cv.Disc(f.pos, 1.2, {64, 130, 58}, 0.8);
        } else if (f.kind == "crane") {
            cv.Fill(BoxOutline(OrientedBox(f.pos, f.rot, 12.0, 12.0)), {232, 176, 24});
        } else if (detail) {
            // Grey remains for kinds not named below.
            Rgb c{120, 120, 120};
            if (f.kind == "lamp") c = {250, 232, 110};
            if (f.kind == "hydrant") c = {220, 40, 40};
            if (f.kind == "bench") c = {140, 90, 50};
            if (f.kind == "bin") c = {40, 90, 40};
            if (f.kind == "trafficLight") c = {30, 30, 30};
            cv.Disc(f.pos, 0.6, c, 1.0);
        }
    }
    // Navigation links and points.
    const LaneGraph& nav = city.nav;
    for (std::size_t i = 0; i < nav.nodes.size(); ++i) {
        // A link is drawn from the node that owns it, without an arrow, so the direction cannot be
        // read from the map.
        for (int k : nav.links[i]) cv.Line(nav.nodes[i].pos, nav.nodes[static_cast<std::size_t>(k)].pos, 0.3, {40, 200, 250}, 1.0, 0.8);
    }
    for (const TrafficRoute& r : city.traffic) {
        for (std::size_t k = 0; k < r.points.size(); ++k) {
            // The modulo joins the last point back to the first, because a traffic route is a
            // closed loop.
            cv.Line(r.points[k], r.points[(k + 1) % r.points.size()], 0.3, {255, 140, 20}, 1.0, 0.7);
        }
    }
    // Drawn after both sets of lines so the points stay on top of them.
    for (const LaneNode& n : nav.nodes) cv.Disc(n.pos, 0.9, {20, 90, 230}, detail ? 2.0 : 1.2);
    // Game points.
    for (const Spot& s : city.coins) cv.Disc(s.pos, 4.0, {255, 206, 0}, 3.0);
    for (const Spot& s : city.nitro) cv.Disc(s.pos, 4.0, {190, 50, 255}, 3.0);
    // A white box inside a blue one leaves a 1 m border: 5 by 8 m outside, 3 by 6 m inside.
    for (const Spot& s : city.parking) {
        cv.Fill(BoxOutline(OrientedBox(s.pos, s.heading, 5.0, 8.0)), {30, 60, 200});
        cv.Fill(BoxOutline(OrientedBox(s.pos, s.heading, 3.0, 6.0)), {250, 250, 250});
    }
    // The zone is drawn at least 6 m wide and 1.3 times its depth, so the red box is not an exact
    // outline of it.
    for (const FuelZone& z : city.fuelZones) cv.Fill(BoxOutline(OrientedBox(z.pos, z.heading, std::max(z.size.x, 6.0), z.size.z * 1.3)), {235, 30, 30});
    for (const Spot& s : city.startPoints) {
        const double h = s.heading * kPi / 180.0;
        const Vec2 f{std::sin(h), std::cos(h)};
        const double k = 9.0;
        // An arrowhead along the heading: the tip lies 9 m ahead, and the two rear corners lie 5.4
        // m behind and 5.4 m to either side.
        cv.Fill({s.pos + f * k, s.pos - f * (k * 0.6) + Right(f) * (k * 0.6), s.pos - f * (k * 0.6) - Right(f) * (k * 0.6)}, {0, 210, 60});
    }
    for (const Mission& m : city.missions) {
        // Checkpoints store a node index, which is valid only for the city's own navigation graph.
        for (const Checkpoint& cp : m.checkpoints) cv.Ring(nav.nodes[static_cast<std::size_t>(cp.node)].pos, 7.0, 2.0, {230, 0, 180});
    }
    return WritePng(cv.Img(), path);
}

}  // namespace citygen
