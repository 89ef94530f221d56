/*
 * Builds and reshapes a street graph, then derives the drivable shapes from it. Streets and
 * junctions refer to each other by index: a street holds its two end junctions, a junction lists
 * its streets as arms. While the graph is edited, removal only sets a flag, so ids stay valid
 * until Compact drops the flagged items and renumbers. Finalize does not look at those flags and
 * therefore comes after Compact. The kerb distance and the layout check read the trimmed lines and
 * outlines that Finalize fills, while CanAdd works on the raw centre lines and suits a network
 * still being built.
 */
#include "tools/citygen/Network.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace citygen {

const char* MarkingName(Marking m) {
    switch (m) {
        case Marking::None: return "none";
        case Marking::Dashed: return "dashed";
        case Marking::Solid: return "solid";
        case Marking::Double: return "double";
        case Marking::Lanes: return "lanes";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "none";
}

// The id is the index in `junctions` and holds until Compact renumbers.
int Network::AddJunction(Vec2 pos) {
    Junction j;
    j.pos = pos;
    junctions.push_back(j);
    return static_cast<int>(junctions.size()) - 1;
}

// Registers the new id in the arms of both junctions, the link that RemoveStreet undoes. A path of
// fewer than two points becomes the straight line between the junctions. The ids index the vector
// unchecked, so both junctions must exist.
int Network::AddStreet(int a, int b, Polyline path, const StreetSpec& spec) {
    // A loop would appear twice in one arms list, and code that tells the two ends apart by
    // comparing `st.a` with a junction id would see only one of them.
    if (a == b) throw std::runtime_error("a street must join two different junctions");
    if (path.size() < 2) path = {junctions[static_cast<std::size_t>(a)].pos, junctions[static_cast<std::size_t>(b)].pos};
    path.front() = junctions[static_cast<std::size_t>(a)].pos;
    path.back() = junctions[static_cast<std::size_t>(b)].pos;
    Street s;
    s.a = a;
    s.b = b;
    s.centre = std::move(path);
    s.spec = spec;
    streets.push_back(s);
    const int id = static_cast<int>(streets.size()) - 1;
    junctions[static_cast<std::size_t>(a)].arms.push_back(id);
    junctions[static_cast<std::size_t>(b)].arms.push_back(id);
    return id;
}

// The entry stays in the vector so that other street ids keep their meaning, but its id leaves
// both arms lists at once, so degrees are right straight away. A second call does nothing.
void Network::RemoveStreet(int s) {
    Street& st = streets[static_cast<std::size_t>(s)];
    if (st.removed) return;
    st.removed = true;
    for (int j : {st.a, st.b}) {
        auto& arms = junctions[static_cast<std::size_t>(j)].arms;
        arms.erase(std::remove(arms.begin(), arms.end(), s), arms.end());
    }
}

// The old street becomes a flagged entry and two new ones take its spec. With 9 junctions, cutting
// a 100 m street from 2 to 5 at 30 makes junction 9, a 30 m street 2 to 9 and a 70 m street 9 to
// 5. `at` belongs strictly inside the length, or one part has no extent.
int Network::SplitStreet(int s, double at) {
    // A copy, because AddStreet grows `streets` and may move its storage while the old data is
    // still needed for the second part.
    const Street old = streets[static_cast<std::size_t>(s)];
    const double len = PolylineLength(old.centre);
    const Vec2 p = PointAt(old.centre, at);
    const int j = AddJunction(p);
    RemoveStreet(s);
    // Both parts run the way the old street did, so a one-way street keeps its flow.
    AddStreet(old.a, j, SubPolyline(old.centre, 0.0, at), old.spec);
    AddStreet(j, old.b, SubPolyline(old.centre, at, len), old.spec);
    return j;
}

namespace {
// Widths and pavements are compared exactly, so even a tiny difference keeps two streets apart.
bool SameSpec(const StreetSpec& x, const StreetSpec& y) {
    return x.width == y.width && x.lanes == y.lanes && x.oneWay == y.oneWay && x.marking == y.marking &&
           x.pavement == y.pavement && x.crossings == y.crossings && x.zone == y.zone;
}
}  // namespace

void Network::Compact() {
    // Join streets through junctions with exactly two arms of the same kind.
    bool changed = true;
    // Each merge flags one more junction as removed, so the number of changing passes is bounded
    // by the number of junctions.
    while (changed) {
        changed = false;
        for (std::size_t j = 0; j < junctions.size(); ++j) {
            // This reference survives the merge below because only `streets` grows there, not
            // `junctions`.
            Junction& jn = junctions[j];
            if (jn.removed || jn.arms.size() != 2) continue;
            const int s0 = jn.arms[0];
            const int s1 = jn.arms[1];
            if (s0 == s1) continue;
            Street a = streets[static_cast<std::size_t>(s0)];
            Street b = streets[static_cast<std::size_t>(s1)];
            if (!SameSpec(a.spec, b.spec)) continue;
            const int ji = static_cast<int>(j);
            // Orient a to end at j and b to start at j; one-way streets must keep their flow.
            bool flipA = false;
            bool flipB = false;
            if (a.b != ji) flipA = true;
            if (b.a != ji) flipB = true;
            // With unequal flips both streets flow into the junction or both flow out of it, so no
            // single one-way street can replace them.
            if (a.spec.oneWay && (flipA != flipB)) continue;
            Polyline pa = flipA ? Reversed(a.centre) : a.centre;
            Polyline pb = flipB ? Reversed(b.centre) : b.centre;
            const int from = flipA ? a.b : a.a;
            const int to = flipB ? b.a : b.b;
            // Two streets that form a ring between the same pair of junctions would merge into a
            // loop, which AddStreet rejects by throwing.
            if (from == to) continue;
            // Round the joint so the merged street has no kink; straight runs pass untouched.
            {
                const double la = PolylineLength(pa);
                const double lb = PolylineLength(pb);
                // The rounding uses at most 40 m and at most 45 % of either side: sides of 60 m
                // and 200 m give min(40, 27, 90) = 27 m.
                const double reach = std::min({40.0, la * 0.45, lb * 0.45});
                const Vec2 before = PointAt(pa, la - reach);
                const Vec2 after = PointAt(pb, reach);
                const Vec2 d0 = glm::normalize(jn.pos - before);
                const Vec2 d1 = glm::normalize(after - jn.pos);
                // The dot product of the unit directions is the cosine of the turn, so only bends
                // sharper than 10 degrees are rounded.
                if (glm::dot(d0, d1) < std::cos(10.0 * kPi / 180.0)) {
                    Polyline arc = RoundCorners({before, jn.pos, after}, 30.0, 4.0);
                    pa = SubPolyline(pa, 0.0, la - reach);
                    pa.insert(pa.end(), arc.begin() + 1, arc.end() - 1);
                    pb = SubPolyline(pb, reach, lb);
                }
            }
            // On an unrounded joint `pb` starts with the junction position that already ends `pa`,
            // so its first point is skipped.
            pa.insert(pa.end(), pb.begin() + 1, pb.end());
            RemoveStreet(s0);
            RemoveStreet(s1);
            jn.removed = true;
            // Here both streets were flipped, so traffic flows from `to` to `from`; the merged
            // line is turned round to run with it.
            if (a.spec.oneWay && flipA) {
                AddStreet(to, from, Reversed(pa), a.spec);
            } else {
                AddStreet(from, to, pa, a.spec);
            }
            changed = true;
        }
    }
    // Renumber.
    std::vector<int> jmap(junctions.size(), -1);
    std::vector<Junction> nj;
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // Dropped junctions keep -1 in `jmap`. With junction 1 of 0 to 3 dropped, 0, 2 and 3
        // become 0, 1 and 2. A kept street does not meet a -1, since its id stands in the arms of
        // both its ends.
        if (junctions[j].removed || junctions[j].arms.empty()) continue;
        jmap[j] = static_cast<int>(nj.size());
        Junction copy = junctions[j];
        // The arms hold old street ids, so they are rebuilt from the surviving streets below, in
        // street order until Finalize sorts them.
        copy.arms.clear();
        nj.push_back(copy);
    }
    std::vector<Street> ns;
    for (const Street& s : streets) {
        if (s.removed) continue;
        Street c = s;
        c.a = jmap[static_cast<std::size_t>(s.a)];
        c.b = jmap[static_cast<std::size_t>(s.b)];
        ns.push_back(c);
        nj[static_cast<std::size_t>(c.a)].arms.push_back(static_cast<int>(ns.size()) - 1);
        nj[static_cast<std::size_t>(c.b)].arms.push_back(static_cast<int>(ns.size()) - 1);
    }
    junctions = std::move(nj);
    streets = std::move(ns);
}

// The probe is 8 m or a quarter of the length, whichever is less: 5 m on a 20 m street. Any `j`
// other than the street's `a` is taken to be its `b`.
Vec2 Network::ArmDirection(int s, int j) const {
    const Street& st = streets[static_cast<std::size_t>(s)];
    const Polyline& c = st.centre;
    // Look a little way along the street so tiny first segments do not decide the direction.
    const double len = PolylineLength(c);
    const double probe = std::min(8.0, len * 0.25);
    if (st.a == j) return glm::normalize(PointAt(c, probe) - c.front());
    return glm::normalize(PointAt(c, len - probe) - c.back());
}

// Returns a copy whose first point lies where the street meets the surface of `j`.
Polyline Network::TrimmedFrom(int s, int j) const {
    const Street& st = streets[static_cast<std::size_t>(s)];
    return st.a == j ? st.trimmed : Reversed(st.trimmed);
}

// The stages build on each other: sorted arms make neighbours adjacent for the radii, the trims of
// both ends must be known before a street can be cut, and the outlines start from the cut ends.
void Network::Finalize() {
    // Sort arms by angle.
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        Junction& jn = junctions[j];
        std::sort(jn.arms.begin(), jn.arms.end(), [&](int x, int y) {
            return Angle(ArmDirection(x, static_cast<int>(j))) < Angle(ArmDirection(y, static_cast<int>(j)));
        });
    }
    // Radii: far enough out that neighbouring streets and their pavements do not overlap.
    std::vector<std::map<int, double>> trim(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        Junction& jn = junctions[j];
        const int ji = static_cast<int>(j);
        const std::size_t n = jn.arms.size();
        if (n == 1) {
            const StreetSpec& sp = streets[static_cast<std::size_t>(jn.arms[0])].spec;
            // The trim is where the street's edges meet the bulb's circle. For a 9 m street the
            // radius is 11.25 and the trim is sqrt(126.56 - 20.25), about 10.3 m.
            jn.radius = std::max(sp.width * 1.25, 11.0);
            trim[j][jn.arms[0]] = std::sqrt(jn.radius * jn.radius - sp.width * sp.width * 0.25);
            continue;
        }
        // Each street stops where it clears its two neighbours, so one sharp pair does not
        // blow the whole junction up.
        double base = 0.0;
        // The least trim for all arms follows the widest street here: with 9 m and 3 m pavements
        // it is 4.5 + 3 + 1.5 = 9 m.
        for (int s : jn.arms) {
            const StreetSpec& sp = streets[static_cast<std::size_t>(s)].spec;
            base = std::max(base, sp.width * 0.5 + sp.pavement + 1.5);
        }
        std::vector<double> need(n, base);
        for (std::size_t i = 0; i < n; ++i) {
            const int s0 = jn.arms[i];
            const int s1 = jn.arms[(i + 1) % n];
            double gap = Angle(ArmDirection(s1, ji)) - Angle(ArmDirection(s0, ji));
            // The last arm's neighbour is the first one, so the difference needs a full turn
            // added: from 180 degrees round to -90 gives 90.
            if (i + 1 == n) gap += 2.0 * kPi;
            // Towards a straight angle the tangent below grows without bound, and past it turns
            // negative, so wide gaps keep the base trim.
            if (gap >= kPi * 0.97) continue;
            const StreetSpec& a = streets[static_cast<std::size_t>(s0)].spec;
            const StreetSpec& b = streets[static_cast<std::size_t>(s1)].spec;
            const double edge = std::max(a.width * 0.5 + a.pavement, b.width * 0.5 + b.pavement);
            // Two strips of half width `edge` part at edge / tan(gap / 2) from the centre. With an
            // edge of 7.5 m, 90 degrees gives 9 m and 30 degrees about 29.5 m; the cap limits very
            // sharp pairs.
            const double r = std::min(edge / std::tan(gap * 0.5) + 1.5, 45.0);
            need[i] = std::max(need[i], r);
            need[(i + 1) % n] = std::max(need[(i + 1) % n], r);
        }
        // The radius ends up as the largest trim, so single arms may stop closer in.
        jn.radius = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            trim[j][jn.arms[i]] = need[i];
            jn.radius = std::max(jn.radius, need[i]);
        }
    }
    for (std::size_t s = 0; s < streets.size(); ++s) {
        Street& st = streets[s];
        st.trimA = trim[static_cast<std::size_t>(st.a)][static_cast<int>(s)];
        st.trimB = trim[static_cast<std::size_t>(st.b)][static_cast<int>(s)];
        const double len = PolylineLength(st.centre);
        // At least 4 m of street must remain, so trims of 9 m at both ends need 22 m.
        if (len < st.trimA + st.trimB + 4.0) {
            throw std::runtime_error("street " + std::to_string(s) + " is too short (" + std::to_string(len) +
                                     " m) for its junctions");
        }
        st.trimmed = SubPolyline(st.centre, st.trimA, len - st.trimB);
    }
    // Outlines and pavement corners.
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        Junction& jn = junctions[j];
        const int ji = static_cast<int>(j);
        jn.outline.clear();
        jn.corners.clear();
        // The mouth of one street, with left and right as seen looking out from the junction along
        // `u`.
        struct Arm {
            Vec2 left, right, u;
            double pavement;
        };
        std::vector<Arm> arms;
        for (int s : jn.arms) {
            const Polyline t = TrimmedFrom(s, ji);
            const Vec2 p = t.front();
            const Vec2 u = glm::normalize(t[1] - t[0]);
            const StreetSpec& sp = streets[static_cast<std::size_t>(s)].spec;
            arms.push_back({p - Right(u) * (sp.width * 0.5), p + Right(u) * (sp.width * 0.5), u, sp.pavement});
        }
        const std::size_t n = arms.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Arm& a = arms[i];
            const Arm& b = arms[(i + 1) % n];
            jn.outline.push_back(a.left);
            jn.outline.push_back(a.right);
            // The gap from this arm's right edge round to the next arm's left edge.
            const double aa = Angle(a.right - jn.pos);
            // The angles wrap, so full turns are added until the next left edge lies after this
            // right edge. At a dead end both belong to the same arm and the sweep goes almost all
            // the way round.
            double ab = Angle(b.left - jn.pos);
            while (ab <= aa) ab += 2.0 * kPi;
            Polyline gap{a.right};
            const double sweep = ab - aa;
            if (n == 1) {
                // Dead end: the bulb.
                const int steps = static_cast<int>(std::ceil(sweep / (kPi / 10.0)));
                for (int k = 1; k < steps; ++k) gap.push_back(jn.pos + FromAngle(aa + sweep * k / steps) * jn.radius);
            } else if (sweep > kPi * 0.8) {
                // A wide gap: follow both kerbs back towards the centre instead of bulging out.
                double widest = 0.0;
                for (const Arm& arm : arms) widest = std::max(widest, glm::length(arm.right - arm.left));
                const double pull = widest * 0.5 + 1.0;
                const double hwA = glm::length(a.right - a.left) * 0.5;
                const double hwB = glm::length(b.right - b.left) * 0.5;
                // The points lie on the facing kerbs, `pull` metres out. For two opposite 9 m
                // streets they stand at about 39 and 141 degrees, so the kerb simply runs straight
                // on without the arc below.
                const Vec2 pa = jn.pos + a.u * pull + Right(a.u) * hwA;
                const Vec2 pb = jn.pos + b.u * pull - Right(b.u) * hwB;
                gap.push_back(pa);
                const double a0 = Angle(pa - jn.pos);
                double a1 = Angle(pb - jn.pos);
                while (a1 <= a0) a1 += 2.0 * kPi;
                // Beyond 162 degrees a straight chord would pass close to the centre or behind it,
                // so points in steps of at most 20 degrees carry the outline round it.
                if (a1 - a0 > kPi * 0.9) {
                    const double rad = glm::length(pa - jn.pos);
                    const int steps = static_cast<int>(std::ceil((a1 - a0) / (kPi / 9.0)));
                    for (int k = 1; k < steps; ++k) gap.push_back(jn.pos + FromAngle(a0 + (a1 - a0) * k / steps) * rad);
                }
                gap.push_back(pb);
            }
            gap.push_back(b.left);
            // The ends are left out because this arm's right edge is already in the outline and
            // the next arm adds its own left edge.
            for (std::size_t k = 1; k + 1 < gap.size(); ++k) jn.outline.push_back(gap[k]);
            const double pav = std::min(a.pavement, b.pavement);
            if (pav <= 0.0) continue;
            for (std::size_t k = 0; k + 1 < gap.size(); ++k) {
                const Vec2 p0 = gap[k];
                const Vec2 p1 = gap[k + 1];
                // At both ends the offset is square to the street, so the corner meets the
                // street's pavement flush; in between it points away from the centre.
                const Vec2 n0 = k == 0 ? Right(a.u) : glm::normalize(p0 - jn.pos);
                const Vec2 n1 = k + 2 == gap.size() ? -Right(b.u) : glm::normalize(p1 - jn.pos);
                jn.corners.push_back({p0, p0 + n0 * pav, p1 + n1 * pav, p1});
            }
        }
    }
}

// Inside a junction outline the result is a flat -1, not a depth. Without streets or a containing
// outline it is 1e300.
double Network::KerbDistance(Vec2 p) const {
    double best = 1e300;
    for (const Street& s : streets) {
        best = std::min(best, DistancePointPolyline(p, s.trimmed) - s.spec.width * 0.5);
    }
    for (const Junction& j : junctions) {
        if (PointInPolygon(p, j.outline)) return -1.0;
    }
    return best;
}

namespace {
// Distance between two streets' centre lines, ignoring the stretch inside shared junctions.
double StreetGap(const Street& x, const Street& y) {
    // Stays at 1e300 when a trimmed line has fewer than two points.
    double best = 1e300;
    for (std::size_t i = 1; i < x.trimmed.size(); ++i) {
        for (std::size_t k = 1; k < y.trimmed.size(); ++k) {
            best = std::min(best, DistanceSegmentSegment(x.trimmed[i - 1], x.trimmed[i], y.trimmed[k - 1], y.trimmed[k]));
        }
    }
    return best;
}
}  // namespace

// Tests each pair once and stops at the first clash; `error` may be null. Two default streets need
// 4.5 m when they share a junction and 9 + 3 + 3 + 2 = 17 m otherwise.
bool Network::CheckLayout(std::string* error) const {
    for (std::size_t i = 0; i < streets.size(); ++i) {
        for (std::size_t k = i + 1; k < streets.size(); ++k) {
            const Street& x = streets[i];
            const Street& y = streets[k];
            const bool share = x.a == y.a || x.a == y.b || x.b == y.a || x.b == y.b;
            // Streets meeting at a junction only touch inside its surface; the trimmed parts must
            // keep apart. Others must leave room for both pavements.
            const double need = share ? (x.spec.width + y.spec.width) * 0.25
                                      : (x.spec.width + y.spec.width) * 0.5 + x.spec.pavement + y.spec.pavement + 2.0;
            const double gap = StreetGap(x, y);
            if (gap < need) {
                if (error) {
                    *error = "streets " + std::to_string(i) + " and " + std::to_string(k) + " are " +
                             std::to_string(gap) + " m apart, need " + std::to_string(need);
                }
                return false;
            }
        }
    }
    return true;
}

// The ignored ids are the junctions the path would join, with a negative id for none. Pavements
// are not added, so `clearance` has to allow for them.
bool Network::CanAdd(const Polyline& path, double width, int ignoreA, int ignoreB, double clearance) const {
    for (std::size_t s = 0; s < streets.size(); ++s) {
        const Street& st = streets[s];
        if (st.removed) continue;
        const bool touches = st.a == ignoreA || st.b == ignoreA || st.a == ignoreB || st.b == ignoreB;
        for (std::size_t i = 1; i < path.size(); ++i) {
            for (std::size_t k = 1; k < st.centre.size(); ++k) {
                const double d = DistanceSegmentSegment(path[i - 1], path[i], st.centre[k - 1], st.centre[k]);
                const double need = (width + st.spec.width) * 0.5 + clearance;
                if (d >= need) continue;
                if (touches) {
                    // Near the shared junction streets may meet.
                    const Vec2 q = (path[i - 1] + path[i]) * 0.5;
                    // The midpoint of the new segment decides. With `need` at 12 m it must lie
                    // within 37 m of the shared junction, so a path leaving a junction should come
                    // in short segments: the midpoint of a single 200 m piece is already 100 m
                    // away.
                    bool nearShared = false;
                    for (int j : {ignoreA, ignoreB}) {
                        if (j >= 0 && glm::length(q - junctions[static_cast<std::size_t>(j)].pos) < need + 25.0) nearShared = true;
                    }
                    if (nearShared) continue;
                }
                return false;
            }
        }
    }
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        if (static_cast<int>(j) == ignoreA || static_cast<int>(j) == ignoreB || junctions[j].removed) continue;
        // Other junctions need room for their surface too: a 9 m street with 3 m clearance stays
        // 19.5 m from their centres.
        if (DistancePointPolyline(junctions[j].pos, path) < width * 0.5 + clearance + 12.0) return false;
    }
    return true;
}

}  // namespace citygen
