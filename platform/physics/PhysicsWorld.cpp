/*
 * Runs a rigid body world on the Bullet library behind generation-checked ids. Bodies, colliders
 * and wheels are records found by index, and each simulation object carries those indices as user
 * indices, which is how rays, contacts and overlaps get back to a collider. Solid static boxes
 * live in shared cluster objects whose changes are collected as dirty; Step, CastRay and
 * OverlapSphere flush them before they look at the world. A step damps and records velocities,
 * adds wheel forces, lets Bullet advance once, pulls back bodies that crossed a surface, then
 * turns contact manifolds into events that last until the next step. Creating or destroying bodies
 * and colliders is refused while a step runs.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/Log.h"
#include "platform/physics/StaticMesh.h"
#include "platform/physics/detail/StaticMeshInternals.h"
#include "platform/physics/detail/WheelSolver.h"

static_assert(sizeof(btScalar) == sizeof(float), "the mesh arrays are handed to the simulation as floats");

namespace physics {
namespace {

// Puts one prefix on every warning of the physics code, so a refused call can be told apart in the
// log.
void LogWarning(const std::string& message) { engine::Log::Warning("[physics] " + message); }

// The same value in every Handle type, so it also marks an unset collider or cluster index stored
// as a plain number.
constexpr std::uint32_t kNone = Handle<BodyTag>::kNone;
// A pair starts touching at this separation and keeps touching up to the second one, so
// a resting contact that hovers around zero does not flicker between Enter and Exit.
constexpr float kTouchDistance = 0.002f;
constexpr float kKeepDistance = 0.02f;
// Both thresholds are handed to each rigid body in CreateBody; a body must be slower than both for
// a while before Bullet lets it sleep.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s
// Static boxes (a city's buildings, kerbs and street furniture: thousands of them) share one
// simulation object per square of this size, layer and surface, instead of one each: the
// simulation walks all its objects every step, and rays walk its tree of them.
constexpr float kClusterCell = 96.0f;
constexpr int kClusterMark = 1;  // user index 3 of a cluster's object

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes x, y, z, w while glm's takes w first; the two quaternion conversions
// are the place where that order is swapped.
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
// Normalizes the rotation, because a quaternion of another length would give a basis that scales
// the shapes placed with it.
btTransform MakeTransform(glm::vec3 p, glm::quat q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }
// glm indexes a matrix as [column][row] and Bullet as [row][column], so the copy swaps the
// indices; copying straight through would give the transpose, which is the inverse rotation.
glm::mat3 ToGlm(const btMatrix3x3& m) {
    glm::mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c][r] = m[r][c];
    return out;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Packs two indices into one map key, the first in the high half: a = 1 and b = 2 give
// 0x0000000100000002. The order matters, so callers that mean an unordered pair must sort it
// first.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Records live in chunks of a fixed size: growing never moves or copies a record (a reference
// stays valid while others are made), and a world holds at most one part-used chunk beyond
// its records instead of a doubled vector.
template <typename Rec, unsigned Shift>
class Slots {
public:
    // A power of two, so the chunk is found by a shift and the place in it by a mask. With Shift =
    // 8, index 300 is chunk 1, place 44.
    static constexpr std::uint32_t kChunk = 1u << Shift;

    std::uint32_t size() const { return _size; }
    Rec& operator[](std::uint32_t i) { return _chunks[i >> Shift][i & (kChunk - 1)]; }
    const Rec& operator[](std::uint32_t i) const { return _chunks[i >> Shift][i & (kChunk - 1)]; }
    Rec& emplace_back() {
        // A new chunk is needed exactly when the next index falls past the last one, as when _size
        // is 256 and there is one chunk. The records in it are value-initialized, so they start
        // with their default member values.
        if ((_size >> Shift) == _chunks.size()) _chunks.push_back(std::make_unique<Rec[]>(kChunk));
        return (*this)[_size++];
    }

private:
    std::vector<std::unique_ptr<Rec[]>> _chunks;
    std::uint32_t _size = 0;
};

// A short list of indices kept in place: a static body has one collider, and a list of up to
// two needs no allocation of its own.
class IndexList {
public:
    IndexList() = default;
    IndexList(const IndexList& other) { *this = other; }
    // Clears first and then appends one by one, so the copy gets storage of its own and starts
    // again from the inline array.
    IndexList& operator=(const IndexList& other) {
        if (this == &other) return *this;
        clear();
        for (const std::uint32_t v : other) push_back(v);
        return *this;
    }
    ~IndexList() { Free(); }

    std::uint32_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const std::uint32_t* begin() const { return Data(); }
    const std::uint32_t* end() const { return Data() + _size; }
    std::uint32_t operator[](std::uint32_t i) const { return Data()[i]; }
    std::uint32_t front() const { return Data()[0]; }

    void push_back(std::uint32_t v) {
        // Growth goes 2, 4, 8 and so on; the third value is the first one that moves the list to
        // the heap.
        if (_size == _capacity) {
            const std::uint32_t capacity = 2 * _capacity;
            auto* heap = new std::uint32_t[capacity];
            // The values must be copied out before _heap is written, as the pointer shares its
            // memory with the inline array, and before Free deletes an older heap block.
            std::copy(begin(), end(), heap);
            Free();
            _heap = heap;
            _capacity = capacity;
        }
        Data()[_size++] = v;
    }
    // Removes every `v`, keeping the order of the rest.
    void erase(std::uint32_t v) {
        // A list that went to the heap stays there when it gets shorter: _capacity is left alone,
        // and Data() depends on it to know which half of the union is in use.
        std::uint32_t* data = Data();
        _size = static_cast<std::uint32_t>(std::remove(data, data + _size, v) - data);
    }
    void clear() {
        Free();
        _size = 0;
    }

private:
    static constexpr std::uint32_t kInline = 2;
    // The capacity tells which union member is live: 2 means the inline array, anything larger
    // means the heap pointer.
    std::uint32_t* Data() { return _capacity > kInline ? _heap : _inline; }
    const std::uint32_t* Data() const { return _capacity > kInline ? _heap : _inline; }
    // Leaves _size as it is. push_back depends on that when it frees the old block between copying
    // and switching to the new one.
    void Free() {
        if (_capacity > kInline) delete[] _heap;
        _capacity = kInline;
    }

    // The inline values and the pointer overlap, which keeps the record small; reading the wrong
    // one would take indices for an address.
    union {
        std::uint32_t _inline[kInline];
        std::uint32_t* _heap;
    };
    std::uint32_t _size = 0;
    std::uint32_t _capacity = kInline;
};

// Where a collider's shape comes from, and so who deletes it.
enum class ShapeSource : std::uint8_t { None, Own, Pool, Mesh };

// What a collider keeps once made: its place on the body, its size for the mass properties,
// who it is for queries and events, and its simulation side.
struct ColliderRec {
    // Raised each time the slot is released, so ids given out earlier no longer match when the
    // slot is used again.
    std::uint32_t Generation = 0;
    std::uint32_t Body = kNone;
    int Child = -1;    // index in the body's compound, or in the cluster's
    int Cluster = -1;  // the cluster it is in now
    std::uint32_t Tag = 0;  // in the world's table of tags
    std::uint64_t UserHandle = 0;
    // A box's half extents; a sphere's radius in x; a capsule's radius and total height in x, y.
    glm::vec3 Size{0.0f};
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A plain pointer because three owners are possible: this record, the box pool or a shared
    // mesh. ReleaseShape picks by Source.
    btCollisionShape* Shape = nullptr;          // see Source
    // Solid colliders of dynamic bodies have none, as they are children of the body's compound;
    // clustered boxes have none either.
    std::unique_ptr<btCollisionObject> Object;  // colliders of static bodies and all triggers
    bool Alive = false;
    ShapeType Kind = ShapeType::Box;
    Axis Direction = Axis::Y;  // capsules
    bool IsTrigger = false;
    bool Clustered = false;  // a static box: lives in a cluster, has no object
    ShapeSource Source = ShapeSource::None;
};
static_assert(sizeof(ColliderRec) <= 96, "a collider's record stays small: a city has thousands");

// What only dynamic bodies need; a static body (nearly every body of a city) has none.
struct DynamicState {
    float Mass = 1.0f;
    // Empty means the centre is worked out from the collider volumes at each rebuild; a set value
    // outlives changes to the colliders.
    std::optional<glm::vec3> ComOverride;
    float LinearDamping = 0.0f;
    float AngularDamping = 0.05f;
    btTransform CenterFrame = btTransform::getIdentity();  // centre of mass and principal axes, local
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btRigidBody> Rigid;
    // Maps the child number that Bullet reports for a contact or ray to a collider index. Triggers
    // are no children, so positions here differ from those in the body's collider list.
    std::vector<std::uint32_t> ChildToCollider;
    std::vector<std::uint32_t> Wheels;
    // The velocity before the solver ran, after this step's damping. Collision events use it,
    // since the velocity after the step has already lost the impact.
    glm::vec3 PreVelocity{0.0f};
    btVector3 PreCenter{0, 0, 0};  // centre of mass before the step, for the sweep
    float SweepRadius = 0.0f;      // 0: no sweep
};

// The record behind a BodyId. It holds what static and dynamic bodies share and leaves the rest to
// Dyn; hidden bodies that stand for a cluster use the same records, so pair filtering and queries
// read their layer in the same way.
struct BodyRec {
    std::uint32_t Generation = 0;
    int Cluster = -1;  // this hidden body stands for a cluster: its layer and surface
    float Friction = 0.6f;
    float Restitution = 0.0f;
    std::uint64_t User = 0;
    // Static bodies keep their pose here; dynamic ones read it from the simulation.
    glm::vec3 Position{0.0f};
    // Kept normalized by CreateBody and SetPose, so it can be returned as it is.
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    BodyType Type = BodyType::Static;
    std::uint8_t Layer = 0;
    bool Alive : 1 = false;
    bool Kinematic : 1 = false;
    bool UseGravity : 1 = true;
    bool CanSleep : 1 = true;
    bool Ccd : 1 = true;
    IndexList Colliders;
    std::unique_ptr<DynamicState> Dyn;  // dynamic bodies only
};
static_assert(sizeof(BodyRec) <= 80, "a static body's record stays small: a city has thousands");

// A compound of static boxes whose child list is made tight again after it grew, so that a
// cluster does not keep up to twice the room its boxes need.
class ClusterShape final : public btCompoundShape {
public:
    ClusterShape() : btCompoundShape(true) {}
    void Tighten() {
        const int n = m_children.size();
        // With 160 children the room is 160 + 10 = 170. A list that doubled to 256 is cut to 170,
        // while one with a capacity of up to 174 is left alone, since a copy would gain almost
        // nothing.
        const int room = n + n / 16;
        if (m_children.capacity() <= room + 4) return;
        // The children move as they are: each keeps its node in the tree, which names it by index.
        btAlignedObjectArray<btCompoundShapeChild> copy;
        // Goes through a second array because clear() gives the old memory back, and the following
        // reserve then allocates just the wanted room.
        copy.reserve(n);
        for (int i = 0; i < n; ++i) copy.push_back(m_children[i]);
        m_children.clear();
        m_children.reserve(room);
        for (int i = 0; i < n; ++i) m_children.push_back(copy[i]);
    }
};

// Static boxes of one square, layer and surface in one compound object. Its hidden body
// carries the layer and surface; the cluster maps the compound's children to their colliders;
// each box keeps its own body and collider, which is what queries and events report.
struct ClusterRec {
    // Index of the hidden body. It has no collider list of its own; the real owners are found
    // through ChildToCollider.
    std::uint32_t Body = kNone;
    std::unique_ptr<ClusterShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    // Must stay in step with the compound's children: entry i names the collider of child i, and
    // that collider's Child is i.
    std::vector<std::uint32_t> ChildToCollider;
    bool Dirty = false;   // bounds to refresh before the next step or query
    bool Shrunk = false;  // a child left: the compound's own bounds must be recomputed
    bool Grown = false;   // a child came: the child list may have room to give back
};

// The box shapes of clustered colliders: made in chunks instead of one allocation each, and
// one for every collider of the same size, as nothing changes a shape once it is made (a
// collider that changes size is made anew). A shape is found by what the simulation keeps
// of it (its dimensions inside the margin, and the margin), so a shared one is exactly the
// shape the collider would have had of its own.
class BoxPool {
public:
    BoxPool() = default;
    BoxPool(const BoxPool&) = delete;
    BoxPool& operator=(const BoxPool&) = delete;
    // The storage is raw bytes, so the boxes still in use need their destructors called by hand; a
    // slot with no users was destroyed in Release.
    ~BoxPool() {
        for (std::uint32_t i = 0; i < _users.size(); ++i)
            if (_users[i] > 0) At(i)->~btBoxShape();
    }

    btBoxShape* Acquire(const btVector3& halfExtents) {
        // A temporary box is built so that the comparison uses the dimensions and margin as Bullet
        // stores them, not the extents passed in.
        const btBoxShape probe(halfExtents);
        const std::uint64_t hash = Hash(probe);
        if (!_table.empty()) {
            // The table size is a power of two, so the mask wraps the probe around. The walk ends
            // because at least a quarter of the entries are empty.
            for (std::size_t p = hash & (_table.size() - 1);; p = (p + 1) & (_table.size() - 1)) {
                const std::uint32_t entry = _table[p];
                if (entry == 0) break;
                btBoxShape* box = At(entry - 1);
                if (Same(*box, probe)) {
                    // A second collider of the same size shares the shape; it goes away when the
                    // last user releases it.
                    ++_users[entry - 1];
                    return box;
                }
            }
        }
        std::uint32_t slot = 0;
        // Slots given back are used before the storage grows. Entries of _users match the storage
        // slots one to one, so both grow together.
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = _storage.size();
            _storage.emplace_back();
            _users.push_back(0);
        }
        // Built in place inside the slot's bytes; chunks do not move, so the address can be handed
        // to compounds for as long as the shape is in use.
        auto* box = new (At(slot)) btBoxShape(halfExtents);
        // Release gets just the shape pointer and reads the slot from here.
        box->setUserIndex(static_cast<int>(slot));
        // Set before the table is touched, because Rehash inserts every slot with users, this one
        // included. That is why Insert runs only in the other branch. With 64 entries the 49th
        // live shape triggers growth: 4 * 49 = 196 is more than 3 * 64 = 192.
        _users[slot] = 1;
        ++_count;
        // At most three quarters full: a few probes a look-up, 4 bytes a slot.
        if (4 * _count > 3 * _table.size()) Rehash(std::max<std::size_t>(64, 2 * _table.size()));
        else Insert(slot, hash);
        return box;
    }

    void Release(btCollisionShape* shape) {
        // The shape must come from Acquire, as its user index is taken for a slot number.
        const auto slot = static_cast<std::uint32_t>(shape->getUserIndex());
        if (--_users[slot] > 0) return;
        // Erase hashes the shape to find its table entry, so it has to run before the destructor.
        Erase(slot);
        At(slot)->~btBoxShape();
        _free.push_back(slot);
        --_count;
    }

private:
    // Raw memory with the size and alignment of a box, so chunks can be made without constructing
    // any shapes.
    struct alignas(btBoxShape) Storage {
        unsigned char Bytes[sizeof(btBoxShape)];
    };

    // launder is needed since the pointer is made from the byte array, not from the placement new
    // that created the box.
    btBoxShape* At(std::uint32_t slot) { return std::launder(reinterpret_cast<btBoxShape*>(_storage[slot].Bytes)); }

    // Copies the bits with memcpy, the defined way to read a float as an integer.
    static std::uint32_t Bits(btScalar f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    // Compares bits and not values, so that equality agrees with Hash. Zero and negative zero are
    // equal as floats but would hash apart.
    static bool Same(const btBoxShape& a, const btBoxShape& b) {
        const btVector3& da = a.getImplicitShapeDimensions();
        const btVector3& db = b.getImplicitShapeDimensions();
        return Bits(da.x()) == Bits(db.x()) && Bits(da.y()) == Bits(db.y()) && Bits(da.z()) == Bits(db.z()) &&
               Bits(a.getMargin()) == Bits(b.getMargin());
    }
    static std::uint64_t Hash(const btBoxShape& box) {
        const btVector3& d = box.getImplicitShapeDimensions();
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const std::uint32_t v : {Bits(d.x()), Bits(d.y()), Bits(d.z()), Bits(box.getMargin())}) {
            h ^= v;
            h *= 0xFF51AFD7ED558CCDull;
            // Folds the high half into the low half, as the table position uses just the low bits.
            h ^= h >> 32;
        }
        return h;
    }

    // Open addressing with linear probing; entries are slot + 1, 0 is empty.
    void Insert(std::uint32_t slot, std::uint64_t hash) {
        // Needs at least one empty entry and a slot that is not in the table yet; neither is
        // checked.
        std::size_t p = hash & (_table.size() - 1);
        while (_table[p] != 0) p = (p + 1) & (_table.size() - 1);
        _table[p] = slot + 1;
    }
    void Rehash(std::size_t size) {
        // Rounds the size up to a power of two, at least 64, because every probe masks with size -
        // 1.
        std::size_t n = 64;
        while (n < size) n *= 2;
        _table.assign(n, 0);
        for (std::uint32_t i = 0; i < _users.size(); ++i)
            if (_users[i] > 0) Insert(i, Hash(*At(i)));
    }
    // Backward-shift deletion: the entries after the gap that would be found past it move up.
    void Erase(std::uint32_t slot) {
        // The slot has to be in the table, otherwise the search for it would not end.
        const std::size_t mask = _table.size() - 1;
        std::size_t gap = Hash(*At(slot)) & mask;
        while (_table[gap] != slot + 1) gap = (gap + 1) & mask;
        // Runs to the next empty entry, the end of the cluster of probes. With the gap at 2, an
        // entry at 3 whose home is 2 moves down, while one whose home is 3 stays. Simply clearing
        // the entry would cut later ones off from look-ups.
        for (std::size_t p = (gap + 1) & mask; _table[p] != 0; p = (p + 1) & mask) {
            // The home is the position the hash asks for; the entry may sit further on because of
            // earlier collisions. The second half of the test below handles a range that wraps
            // past the end of the table.
            const std::size_t home = Hash(*At(_table[p] - 1)) & mask;
            // Movable when its home is not within (gap, p].
            const bool between = gap <= p ? (home > gap && home <= p) : (home > gap || home <= p);
            if (between) continue;
            _table[gap] = _table[p];
            gap = p;
        }
        // What is left open after the last move becomes the new empty entry, which ends later
        // probes here.
        _table[gap] = 0;
    }

    Slots<Storage, 8> _storage;         // shapes never move once made
    std::vector<std::uint32_t> _users;  // per slot; 0: free
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _table;
    // Live shapes, not slots; Acquire weighs it against the table size to decide on growth.
    std::size_t _count = 0;
};

// The record behind a WheelId. The wheel sits behind a pointer, so the address GetWheel returns
// stays the same when the list of records grows.
struct WheelRec {
    std::uint32_t Generation = 0;
    bool Alive = false;
    std::unique_ptr<WheelCollider> Wheel;
};

// What is remembered about a pair from step to step, for collisions and triggers alike. It turns
// the contacts of one step into Enter, Stay and Exit, and keeps copies of both infos so that an
// Exit can still name a collider that has gone.
struct PairState {
    bool Touching = false;
    bool Missed = false;  // touching, but absent from the last step's contacts
    // The largest relative velocity seen while the pair was near but not yet touching; used for
    // the Enter event and then reset.
    glm::vec3 Approach{0.0f};
    // The step number when the pair last had contacts. Pairs with an older number are the ones
    // that came apart.
    std::uint64_t Seen = 0;
    ColliderInfo A;
    ColliderInfo B;
};

// Gathers all contact points of one body pair within a step, since two bodies can share several
// manifolds. A is the lower body index, and the closest point decides which colliders are named.
struct CollisionAcc {
    std::uint32_t A = kNone;
    std::uint32_t B = kNone;
    int ColliderA = -1;
    int ColliderB = -1;
    float MinDistance = 1e30f;
    glm::vec3 Impulse{0.0f};
    std::vector<ContactPoint> Points;
};

// Gathers one trigger collider and one other body within a step. Points are not kept, just the
// nearest collider of that body.
struct TriggerAcc {
    std::uint32_t Trigger = kNone;
    std::uint32_t OtherBody = kNone;
    int OtherCollider = -1;
    float MinDistance = 1e30f;
};

// Gives out the slot freed last, or appends one. Only Alive is set: a reused record keeps its
// raised generation and its other old values, so the caller must write every field it depends on.
template <typename Container>
std::uint32_t Allocate(Container& slots, std::vector<std::uint32_t>& free) {
    if (!free.empty()) {
        const std::uint32_t index = free.back();
        free.pop_back();
        slots[index].Alive = true;
        return index;
    }
    slots.emplace_back();
    const auto index = static_cast<std::uint32_t>(slots.size() - 1);
    slots[index].Alive = true;
    return index;
}

// Radius of the largest ball that fits inside the collider. RebuildDynamic takes half of the
// body's largest as the sweep probe: half extents of 1, 0.5 and 2 give 0.5 here and a probe of
// 0.25.
float InscribedRadius(const ColliderRec& c) {
    switch (c.Kind) {
        case ShapeType::Box: return std::min({c.Size.x, c.Size.y, c.Size.z});
        case ShapeType::Sphere:
        case ShapeType::Capsule: return c.Size.x;
        case ShapeType::TriangleMesh: return 0.0f;
    }
    return 0.0f;
}

// Volumes serve as weights for the centre of mass and as shares of the mass, which amounts to one
// density for the whole body. A mesh counts as zero; dynamic bodies cannot have one.
float Volume(const ColliderRec& c) {
    constexpr float pi = 3.14159265f;
    switch (c.Kind) {
        case ShapeType::Box: return 8.0f * c.Size.x * c.Size.y * c.Size.z;
        case ShapeType::Sphere: return 4.0f / 3.0f * pi * c.Size.x * c.Size.x * c.Size.x;
        case ShapeType::Capsule: {
            const float radius = c.Size.x;
            // The height includes both caps, so the cylinder is what remains: radius 0.5 and
            // height 2 leave 1. A height below the diameter leaves 0, and the capsule counts as a
            // ball.
            const float length = std::max(0.0f, c.Size.y - 2.0f * radius);
            return pi * radius * radius * length + 4.0f / 3.0f * pi * radius * radius * radius;
        }
        case ShapeType::TriangleMesh: return 0.0f;
    }
    return 0.0f;
}

// Principal moments of a solid collider of mass m in its own frame.
glm::vec3 LocalInertia(const ColliderRec& c, float m) {
    switch (c.Kind) {
        case ShapeType::Box: {
            const glm::vec3 h2 = c.Size * c.Size;
            // With half extents the usual 1/12 becomes 1/3. A one metre cube of mass 1 gets 1/3 *
            // (0.25 + 0.25) = 1/6 about each axis.
            return m / 3.0f * glm::vec3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y);
        }
        case ShapeType::Sphere: return glm::vec3(0.4f * m * c.Size.x * c.Size.x);
        case ShapeType::Capsule: {
            const float r = c.Size.x;
            const float l = std::max(0.0f, c.Size.y - 2.0f * r);
            // Both volumes leave out the factor pi, as just their ratio is used. Radius 0.5 and
            // length 1 give 0.25 and about 0.167, so the cylinder gets 60 percent of the mass.
            const float vc = l * r * r;
            const float vs = 4.0f / 3.0f * r * r * r;
            const float mc = m * vc / std::max(vc + vs, 1e-9f);
            const float ms = m - mc;
            const float axial = 0.5f * mc * r * r + 0.4f * ms * r * r;
            // The cylinder about its middle, plus the two half balls; the terms with l account for
            // the caps sitting away from the middle at the cylinder's ends.
            const float across = mc * (3.0f * r * r + l * l) / 12.0f +
                                 ms * (0.4f * r * r + 0.25f * l * l + 0.375f * l * r);
            // The axial moment goes to whichever local axis the capsule lies along. The collider's
            // own rotation is applied later, in RebuildDynamic.
            if (c.Direction == Axis::X) return {axial, across, across};
            if (c.Direction == Axis::Z) return {across, across, axial};
            return {across, axial, across};
        }
        case ShapeType::TriangleMesh: return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}
}  // namespace

// The factories set just the fields their shape reads and check nothing. Sizes are tested when the
// collider is made, where a bad one leads to a warning and no collider.
ColliderDesc ColliderDesc::Box(glm::vec3 halfExtents) {
    ColliderDesc d;
    d.Shape = ShapeType::Box;
    d.HalfExtents = halfExtents;
    return d;
}

ColliderDesc ColliderDesc::Sphere(float radius) {
    ColliderDesc d;
    d.Shape = ShapeType::Sphere;
    d.Radius = radius;
    return d;
}

ColliderDesc ColliderDesc::Capsule(float radius, float height, Axis direction) {
    ColliderDesc d;
    d.Shape = ShapeType::Capsule;
    d.Radius = radius;
    d.Height = height;
    d.Direction = direction;
    return d;
}

ColliderDesc ColliderDesc::TriangleMesh(std::shared_ptr<const StaticMesh> mesh) {
    ColliderDesc d;
    d.Shape = ShapeType::TriangleMesh;
    // Shares the prepared mesh, so many colliders can use one set of triangles and one tree.
    d.Mesh = std::move(mesh);
    return d;
}

ColliderDesc ColliderDesc::TriangleMesh(std::span<const glm::vec3> vertices,
                                        std::span<const std::uint32_t> indices) {
    ColliderDesc d;
    d.Shape = ShapeType::TriangleMesh;
    // Copies the arrays, so the caller's memory may go away at once. The mesh itself is built when
    // the collider is created.
    d.Vertices.assign(vertices.begin(), vertices.end());
    d.Indices.assign(indices.begin(), indices.end());
    return d;
}

// All state of the world together with the work on it; the public methods further down check the
// id and then call in here. Everything refers to everything else by index, and user index 1 of a
// simulation object is its body, index 2 its single collider or -1, index 3 the cluster mark.
struct PhysicsWorld::Impl {
    // Decides which pairs the broadphase keeps: layers, triggers and body kinds.
    struct PairFilter final : btOverlapFilterCallback {
        // Set in Impl's constructor before the filter is installed.
        const Impl* World = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // m_clientObject of a proxy is the collision object that was added to the world; the
            // filter reads the body and trigger from its user indices.
            return World->ShouldPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     *static_cast<const btCollisionObject*>(p1->m_clientObject), p0, p1);
        }
    };

    // The pools start small (the defaults keep 4,096 of each, some 4 MiB, for every world);
    // beyond them the simulation allocates as it needs.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    // The configuration, dispatcher, broadphase and solver are declared before World because it
    // keeps pointers to them and must be built after them.
    btDefaultCollisionConfiguration Config{PoolSizes()};
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    PairFilter Filter;

    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    // Bit b of entry a says whether layers a and b collide. SetLayerCollision writes both
    // directions, so testing one of them is enough.
    std::array<std::uint32_t, kLayerCount> Matrix{};
    Slots<BodyRec, 8> Bodies;
    std::vector<std::uint32_t> FreeBodies;
    Slots<ColliderRec, 8> Colliders;
    std::vector<std::uint32_t> FreeColliders;
    BoxPool Boxes;
    // Triangle meshes of mesh colliders, by collider index (a city has a few hundred).
    std::unordered_map<std::uint32_t, std::shared_ptr<const StaticMesh>> Meshes;
    // Collider tags: each distinct one is kept once and colliders name it by its place here.
    std::vector<std::string> Tags{std::string()};
    // Tags are added and not removed, which is what lets a collider hold a plain index. Index 0 is
    // the empty tag.
    std::unordered_map<std::string, std::uint32_t> TagIndex{{std::string(), 0}};
    std::uint32_t LastTag = 0;  // the one interned last: colliders made together often share it
    std::vector<WheelRec> Wheels;
    std::vector<std::uint32_t> FreeWheels;
    // The step loops walk this list, so the thousands of static bodies cost them nothing.
    std::vector<std::uint32_t> DynamicBodies;  // indices of live dynamic bodies
    // The dynamic parts of destroyed bodies, kept for the next dynamic bodies with the room
    // their lists had (traffic cars come and go).
    std::vector<std::unique_ptr<DynamicState>> SpareDynamics;
    // Clusters are not removed, even when empty, because bodies, colliders and ClusterByKey name
    // them by position.
    std::vector<ClusterRec> Clusters;
    // Square in x, square in z, layer, and the bits of friction and restitution: boxes that share
    // all five can share one object and still behave as they would alone.
    std::map<std::tuple<int, int, int, std::uint32_t, std::uint32_t>, std::uint32_t> ClusterByKey;
    std::vector<std::uint32_t> DirtyClusters;
    mutable btAlignedObjectArray<const btDbvtNode*> ClusterStack;  // for ray walks through clusters

    // True from the pre-step until the events are collected. Bodies must not change in that time,
    // as Bullet and the step loops hold pointers and list positions.
    bool InStep = false;
    std::uint64_t StepCount = 0;
    double StepSeconds = 0.0;
    std::vector<TriggerEvent> TriggerEvents;
    std::vector<CollisionEvent> CollisionEvents;
    // Keyed by the two body indices, lower one first; TriggerPairs is keyed by the trigger's
    // collider index and then the other body's index.
    std::unordered_map<std::uint64_t, PairState> CollisionPairs;
    std::unordered_map<std::uint64_t, PairState> TriggerPairs;
    std::vector<CollisionAcc> CollisionAccs;
    // Finds the accumulator of a pair by its place in the vector. A place stays right when the
    // vector grows; a pointer would not.
    std::unordered_map<std::uint64_t, std::size_t> CollisionAccIndex;
    std::vector<TriggerAcc> TriggerAccs;
    std::unordered_map<std::uint64_t, std::size_t> TriggerAccIndex;
    // Scratch for the wheel step.
    std::vector<WheelCollider*> WheelScratch;
    std::vector<detail::WheelGround> GroundScratch;
    std::vector<detail::WheelOutput> OutputScratch;

    Impl() {
        // Every layer collides with every other until SetLayerCollision says otherwise.
        Matrix.fill(kAllLayers);
        World = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
        World->setGravity(ToBt(Gravity));
        // Only moving objects refresh their bounds each step; static ones do it when moved.
        World->setForceUpdateAllAabbs(false);
        // The filter goes in before the first object, so that no pair is ever made without it.
        Filter.World = this;
        World->getPairCache()->setOverlapFilterCallback(&Filter);
    }

    ~Impl() {
        // Hidden cluster bodies are passed over: they own no rigid body or colliders, and their
        // objects are taken out below, once the boxes have left them.
        for (std::uint32_t i = 0; i < Bodies.size(); ++i)
            if (Bodies[i].Alive && Bodies[i].Cluster < 0) DestroyBody(i);
        for (ClusterRec& k : Clusters)
            if (k.Object->getBroadphaseHandle()) World->removeCollisionObject(k.Object.get());
        // Ends the simulation while the filter, the shapes and the clusters still exist. Left to
        // member order, those declared after World would go first.
        World.reset();
    }

    std::uint32_t InternTag(const std::string& tag) {
        if (tag.empty()) return 0;
        // Skips hashing for the common run of colliders with one tag. The empty tag has returned
        // already, so the initial LastTag of 0 cannot match by mistake.
        if (tag == Tags[LastTag]) return LastTag;
        // The new index is the present size of Tags, which is just where push_back puts the text.
        const auto [it, fresh] = TagIndex.try_emplace(tag, static_cast<std::uint32_t>(Tags.size()));
        if (fresh) Tags.push_back(tag);
        LastTag = it->second;
        return it->second;
    }

    // Null for static bodies, and also for a dynamic body in the middle of CreateBody, whose state
    // exists before its rigid body does.
    static btRigidBody* RigidOf(const BodyRec& b) { return b.Dyn ? b.Dyn->Rigid.get() : nullptr; }

    // ---- clusters of static boxes ---------------------------------------------------

    static std::uint32_t Bits(float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }

    // User index 3 is set for cluster objects alone; Bullet's default for it is -1.
    static bool IsCluster(const btCollisionObject& o) { return o.getUserIndex3() == kClusterMark; }
    // Goes through the id and not a stored flag, so a pair whose collider was destroyed in the
    // meantime counts as not clustered.
    bool Clustered(const ColliderInfo& info) const {
        const ColliderRec* c = Collider(info.Collider);
        return c && c->Cluster >= 0;
    }

    // The flag keeps a cluster from being listed twice, so moving a thousand boxes of one square
    // costs a single bounds update.
    void MarkDirty(std::uint32_t k) {
        if (Clusters[k].Dirty) return;
        Clusters[k].Dirty = true;
        DirtyClusters.push_back(k);
    }

    // Puts a box into the cluster of its square, making the cluster if needed. The body must have
    // its pose and layer by now, since both are baked in: the cluster object stays at the world's
    // origin and the child transform is the box's world pose.
    void JoinCluster(std::uint32_t ci) {
        const BodyRec& owner = Bodies[Colliders[ci].Body];
        const btTransform world = ObjectTransform(owner) * LocalTransform(Colliders[ci]);
        const int layer = owner.Layer;
        const float friction = owner.Friction;
        const float restitution = owner.Restitution;
        const btVector3 at = world.getOrigin();
        // floor, not truncation, so squares on both sides of zero stay apart: x = 100 and z = -10
        // give (1, -1). The box's centre decides, and a box may reach over the edge of its square.
        const auto key = std::make_tuple(static_cast<int>(std::floor(at.x() / kClusterCell)),
                                         static_cast<int>(std::floor(at.z() / kClusterCell)), layer, Bits(friction),
                                         Bits(restitution));
        auto found = ClusterByKey.find(key);
        std::uint32_t k = 0;
        if (found != ClusterByKey.end()) {
            k = found->second;
        } else {
            k = static_cast<std::uint32_t>(Clusters.size());
            // The hidden body gives the shared object a body index of its own, from which pair
            // filtering and queries read its layer and type.
            const std::uint32_t hidden = Allocate(Bodies, FreeBodies);
            BodyRec& hb = Bodies[hidden];
            hb.Type = BodyType::Static;
            hb.Layer = static_cast<std::uint8_t>(layer);
            hb.Friction = friction;
            hb.Restitution = restitution;
            hb.User = 0;
            hb.Cluster = static_cast<int>(k);
            ClusterRec cluster;
            cluster.Body = hidden;
            cluster.Shape = std::make_unique<ClusterShape>();
            cluster.Object = std::make_unique<btCollisionObject>();
            cluster.Object->setCollisionShape(cluster.Shape.get());
            cluster.Object->setUserIndex(static_cast<int>(hidden));
            // -1 says that no single collider stands behind the object, so ColliderOf goes on to
            // the child number.
            cluster.Object->setUserIndex2(-1);
            cluster.Object->setUserIndex3(kClusterMark);
            cluster.Object->setFriction(friction);
            cluster.Object->setRestitution(restitution);
            cluster.Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            cluster.Object->forceActivationState(ISLAND_SLEEPING);
            Clusters.push_back(std::move(cluster));
            ClusterByKey.emplace(key, k);
        }
        // Taken after a possible push_back, because the vector of clusters may have moved its
        // records.
        ClusterRec& cluster = Clusters[k];
        ColliderRec& c = Colliders[ci];
        c.Cluster = static_cast<int>(k);
        // The count before the addition is the number the new child gets; the map gets its entry
        // at the same position right after.
        c.Child = cluster.Shape->getNumChildShapes();
        cluster.Shape->addChildShape(world, c.Shape);
        cluster.ChildToCollider.push_back(ci);
        cluster.Grown = true;
        MarkDirty(k);
    }

    void LeaveCluster(std::uint32_t ci) {
        ColliderRec& c = Colliders[ci];
        if (c.Cluster < 0) return;
        ClusterRec& cluster = Clusters[static_cast<std::size_t>(c.Cluster)];
        std::vector<std::uint32_t>& children = cluster.ChildToCollider;
        const int i = c.Child;
        // The compound moves its last child into the freed place; the map follows.
        cluster.Shape->removeChildShapeByIndex(i);
        const std::uint32_t moved = children.back();
        children[static_cast<std::size_t>(i)] = moved;
        children.pop_back();
        // When the last child itself leaves, nothing took its place and there is nothing to
        // correct.
        if (moved != ci) Colliders[moved].Child = i;
        cluster.Shrunk = true;
        // Reads the cluster number before the next line clears it.
        MarkDirty(static_cast<std::uint32_t>(c.Cluster));
        c.Cluster = -1;
        c.Child = -1;
    }

    // Bounds and world membership of the clusters changed since; before every step and query.
    void FlushClusters() {
        for (const std::uint32_t k : DirtyClusters) {
            ClusterRec& cluster = Clusters[k];
            cluster.Dirty = false;
            // Having a broadphase handle is what being in the world means here; a new or emptied
            // cluster has none.
            const bool inWorld = cluster.Object->getBroadphaseHandle() != nullptr;
            if (cluster.Shape->getNumChildShapes() == 0) {
                // An empty compound has no useful bounds, so its object leaves the world. The
                // record stays for the next box of the same square.
                if (inWorld) World->removeCollisionObject(cluster.Object.get());
                continue;
            }
            if (cluster.Shrunk) cluster.Shape->recalculateLocalAabb();
            if (cluster.Grown) {
                // Once a city's boxes are in, their clusters give back the room the child
                // lists doubled into; a sixteenth is kept spare, so later additions rarely copy.
                cluster.Shape->Tighten();
                cluster.ChildToCollider.shrink_to_fit();
            }
            cluster.Shrunk = false;
            cluster.Grown = false;
            const BodyRec& hb = Bodies[cluster.Body];
            // Adding the object works out its bounds; one already inside needs the explicit
            // update, because static objects are not refreshed by the step.
            if (!inWorld) World->addCollisionObject(cluster.Object.get(), Group(hb), Mask(hb));
            else World->updateSingleAabb(cluster.Object.get());
        }
        DirtyClusters.clear();
    }
    // Lets const queries bring the world up to date first. Callers see no difference, as the
    // change was theirs already and just not carried out.
    void FlushClusters() const { const_cast<Impl*>(this)->FlushClusters(); }

    // ---- lookups --------------------------------------------------------------------

    BodyRec* Body(BodyId id) {
        // The range test comes first, so the default id, whose index is the largest value, is
        // turned away before any record is read.
        if (id.Index >= Bodies.size() || !Bodies[id.Index].Alive || Bodies[id.Index].Generation != id.Generation)
            return nullptr;
        return &Bodies[id.Index];
    }
    const BodyRec* Body(BodyId id) const { return const_cast<Impl*>(this)->Body(id); }

    // The gate for changes to a body: null for a stale id and null during a step, each with a
    // warning that names the call. Callers have just the one test to make.
    BodyRec* BodyForChange(BodyId id, const char* what) {
        BodyRec* b = Body(id);
        if (!b) LogWarning(std::string(what) + " on a destroyed or unknown body; take a new body id after re-enabling");
        if (b && InStep) {
            LogWarning(std::string(what) + " during Step is refused; change bodies before or after stepping");
            return nullptr;
        }
        return b;
    }

    // As BodyForChange, and the body must be dynamic. After a non-null result Dyn and its rigid
    // body can be used without another test; kinematic bodies pass too.
    BodyRec* DynamicForChange(BodyId id, const char* what) {
        BodyRec* b = BodyForChange(id, what);
        if (b && b->Type != BodyType::Dynamic) {
            LogWarning(std::string(what) + " needs a dynamic body");
            return nullptr;
        }
        return b;
    }

    ColliderRec* Collider(ColliderId id) {
        // The same test as for bodies: in range, alive, and of the generation the id was made
        // with.
        if (id.Index >= Colliders.size() || !Colliders[id.Index].Alive ||
            Colliders[id.Index].Generation != id.Generation)
            return nullptr;
        return &Colliders[id.Index];
    }
    const ColliderRec* Collider(ColliderId id) const { return const_cast<Impl*>(this)->Collider(id); }

    // Builds an id from the slot's current generation and does not look at Alive, so it must be
    // called for live records.
    BodyId BodyIdOf(std::uint32_t index) const { return {index, Bodies[index].Generation}; }
    ColliderId ColliderIdOf(std::uint32_t index) const { return {index, Colliders[index].Generation}; }

    // Copies everything an event or hit tells about a collider, so the result stays readable after
    // the collider has gone. A negative index, or a dead record, gives the default info, whose ids
    // are invalid.
    ColliderInfo InfoOf(int collider) const {
        ColliderInfo info;
        if (collider < 0 || static_cast<std::size_t>(collider) >= Colliders.size()) return info;
        const ColliderRec& c = Colliders[collider];
        if (!c.Alive) return info;
        info.Collider = ColliderIdOf(static_cast<std::uint32_t>(collider));
        info.Body = BodyIdOf(c.Body);
        info.UserHandle = c.UserHandle;
        info.BodyUserHandle = Bodies[c.Body].User;
        info.Tag = Tags[c.Tag];
        info.IsTrigger = c.IsTrigger;
        return info;
    }

    // The collider behind a simulation object; childIndex names the part of a compound.
    int ColliderOf(const btCollisionObject& o, int childIndex) const {
        // An object that stands for one collider, a static solid or a trigger, names it directly,
        // and the child number is not needed. For a mesh that number would be a triangle.
        if (o.getUserIndex2() >= 0) return o.getUserIndex2();
        const int body = o.getUserIndex();
        if (body < 0) return -1;
        const BodyRec& b = Bodies[body];
        // Either kind of compound keeps its own child map: the cluster one, or the dynamic body's.
        const std::vector<std::uint32_t>* children = b.Cluster >= 0 ? &Clusters[static_cast<std::size_t>(b.Cluster)].ChildToCollider
                                                     : b.Dyn                ? &b.Dyn->ChildToCollider
                                                                            : nullptr;
        if (!children) return -1;
        // With children [4, 5], child 1 gives collider 5. A child number outside the list gives
        // the first collider, 4, so the hit is still put down to the right dynamic body.
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children->size())
            return static_cast<int>((*children)[childIndex]);
        return children->empty() ? -1 : static_cast<int>(children->front());
    }

    // Clusters and rigid bodies have user index 2 at -1 and so are never triggers; a trigger is an
    // object of its own.
    bool IsTriggerObject(const btCollisionObject& o) const {
        const int c = o.getUserIndex2();
        return c >= 0 && Colliders[static_cast<std::uint32_t>(c)].IsTrigger;
    }

    // Runs when the bounds of two objects begin to overlap. The answer is kept with the pair, so a
    // change of layers has to re-insert the objects to be asked again.
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b, const btBroadphaseProxy* p0,
                    const btBroadphaseProxy* p1) const {
        const int ia = a.getUserIndex();
        const int ib = b.getUserIndex();
        // Objects without a body index carry no layer, so the plain group and mask test decides
        // for them.
        if (ia < 0 || ib < 0)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        // Triggers ride on the body that owns them and would otherwise report that body all the
        // time.
        if (ia == ib) return false;
        const BodyRec& A = Bodies[ia];
        const BodyRec& B = Bodies[ib];
        const bool triggerA = IsTriggerObject(a);
        const bool triggerB = IsTriggerObject(b);
        if (triggerA && triggerB) return false;
        if ((Matrix[A.Layer] & LayerBit(B.Layer)) == 0) return false;
        const bool movingA = A.Type == BodyType::Dynamic;
        const bool movingB = B.Type == BodyType::Dynamic;
        // A trigger needs something that moves, and a kinematic body is enough. A trigger of a
        // static body against static walls would report a touch that cannot change.
        if (triggerA || triggerB) return movingA || movingB;
        // Solid pairs need a side the solver can push, so kinematic against static or kinematic
        // makes no pair.
        return (movingA && !A.Kinematic) || (movingB && !B.Kinematic);
    }

    // The filter shared by rays and overlaps. A cluster answers with the layer of its hidden body,
    // which is the layer of every box in it, so one test serves them all.
    bool QueryAccepts(const btCollisionObject& o, std::uint32_t mask, TriggerQuery triggers, int excludeBody) const {
        const int body = o.getUserIndex();
        if (body < 0 || body == excludeBody) return false;
        if ((mask & LayerBit(Bodies[body].Layer)) == 0) return false;
        return triggers == TriggerQuery::Collide || !IsTriggerObject(o);
    }

    // ---- poses ----------------------------------------------------------------------

    btTransform ObjectTransform(const BodyRec& b) const {
        // Bullet keeps the pose of the centre of mass; taking CenterFrame off again gives the
        // body's origin. With the centre 0.5 above the origin and no rotation, a rigid body at
        // height 2 has its origin at 1.5.
        if (const btRigidBody* r = RigidOf(b)) return r->getWorldTransform() * b.Dyn->CenterFrame.inverse();
        return MakeTransform(b.Position, b.Rotation);
    }

    // A dynamic body's Position field is as old as its creation or last SetPose, so the pose is
    // read from the simulation whenever there is a rigid body.
    glm::vec3 PositionOf(const BodyRec& b) const {
        return RigidOf(b) ? ToGlm(ObjectTransform(b).getOrigin()) : b.Position;
    }
    glm::quat RotationOf(const BodyRec& b) const {
        return RigidOf(b) ? glm::normalize(ToGlm(ObjectTransform(b).getRotation())) : b.Rotation;
    }

    static btTransform LocalTransform(const ColliderRec& c) { return MakeTransform(c.LocalPosition, c.LocalRotation); }

    // Moves the objects that follow the body (every collider of a static body, the
    // triggers of a dynamic one).
    void SyncOwnObjects(const BodyRec& b) {
        // Reads the pose once; all colliders of the body are placed relative to it.
        const btTransform pose = ObjectTransform(b);
        bool rejoin = false;
        for (std::uint32_t ci : b.Colliders) {
            ColliderRec& c = Colliders[ci];
            // Clustered boxes are left for the second loop, as they have no object to move and may
            // now belong to another square.
            if (c.Cluster >= 0) {
                rejoin = true;
                continue;
            }
            // No object and no cluster means a solid of a dynamic body, which moves with the
            // compound.
            if (!c.Object) continue;
            c.Object->setWorldTransform(pose * LocalTransform(c));
            // Keeps Bullet's previous pose equal to the new one, so no speed is derived from the
            // jump.
            c.Object->setInterpolationWorldTransform(c.Object->getWorldTransform());
            // CreateBody calls this before the objects are added, and then there are no bounds to
            // update yet.
            if (c.Object->getBroadphaseHandle()) World->updateSingleAabb(c.Object.get());
        }
        if (!rejoin) return;
        // Records stay where they are while clusters are made, and joining changes no body's
        // collider list.
        for (const std::uint32_t ci : b.Colliders) {
            if (Colliders[ci].Cluster < 0) continue;
            // Leaving and joining again bakes the new world pose into a child transform, in the
            // same cluster or in the one of the new square.
            LeaveCluster(ci);
            JoinCluster(ci);
        }
    }

    // ---- world membership -----------------------------------------------------------

    int Group(const BodyRec& b) const { return static_cast<int>(LayerBit(b.Layer)); }
    // The matrix row of the layer. For objects with a body ShouldPair reads the matrix itself, so
    // this is what the library's own filters see.
    int Mask(const BodyRec& b) const { return static_cast<int>(Matrix[b.Layer]); }

    void AddObjectToWorld(ColliderRec& c, const BodyRec& b) {
        World->addCollisionObject(c.Object.get(), Group(b), Mask(b));
    }

    void AddRigidToWorld(BodyRec& b) {
        btRigidBody& r = *b.Dyn->Rigid;
        World->addRigidBody(&r, Group(b), Mask(b));
        // Set after the insertion, so that the state wanted here is the one that remains.
        // Kinematic bodies and those that may not sleep stay active.
        if (b.Kinematic || !b.CanSleep) r.forceActivationState(DISABLE_DEACTIVATION);
        // Inserting a body can give it the world's gravity, so a body without gravity gets its
        // zero again afterwards.
        if (!b.UseGravity) r.setGravity(btVector3(0, 0, 0));
    }

    // Re-inserting refreshes every pair the body takes part in.
    void Reinsert(BodyRec& b) {
        if (btRigidBody* r = RigidOf(b)) {
            World->removeRigidBody(r);
            AddRigidToWorld(b);
        }
        // Takes the collider objects out and puts them back one by one; each must be in the world
        // already. Clustered boxes have none and are passed over.
        for (std::uint32_t ci : b.Colliders) {
            ColliderRec& c = Colliders[ci];
            if (!c.Object) continue;
            World->removeCollisionObject(c.Object.get());
            AddObjectToWorld(c, b);
        }
        // True just for hidden bodies, whose cluster object carries the layer for all boxes in it.
        // An empty cluster is not in the world and stays out.
        if (b.Cluster >= 0) {
            btCollisionObject* o = Clusters[static_cast<std::size_t>(b.Cluster)].Object.get();
            if (o->getBroadphaseHandle()) {
                World->removeCollisionObject(o);
                World->addCollisionObject(o, Group(b), Mask(b));
            }
        }
    }

    // ---- shapes ---------------------------------------------------------------------

    // Makes the collider's shape and keeps its size. A box that will live in a cluster takes
    // its shape from the pool; a mesh's shape is its StaticMesh's, shared and never changed by
    // the simulation once built; every other shape is the collider's own.
    bool MakeShape(std::uint32_t index, ColliderDesc& d, bool pooled) {
        ColliderRec& c = Colliders[index];
        switch (d.Shape) {
            case ShapeType::Box:
                // Written as a negated test so that NaN is rejected as well. Leaving the switch by
                // break leads to the warning at the end.
                if (!(d.HalfExtents.x > 0 && d.HalfExtents.y > 0 && d.HalfExtents.z > 0)) break;
                c.Size = d.HalfExtents;
                if (pooled) {
                    c.Shape = Boxes.Acquire(ToBt(d.HalfExtents));
                    c.Source = ShapeSource::Pool;
                    return true;
                }
                c.Shape = new btBoxShape(ToBt(d.HalfExtents));
                c.Source = ShapeSource::Own;
                return true;
            case ShapeType::Sphere:
                if (!(d.Radius > 0)) break;
                c.Size = glm::vec3(d.Radius, 0.0f, 0.0f);
                c.Shape = new btSphereShape(d.Radius);
                c.Source = ShapeSource::Own;
                return true;
            case ShapeType::Capsule: {
                if (!(d.Radius > 0)) break;
                c.Size = glm::vec3(d.Radius, d.Height, 0.0f);
                // Bullet measures a capsule between the centres of its caps: height 2 with radius
                // 0.5 becomes 1.
                const float length = std::max(0.0f, d.Height - 2.0f * d.Radius);
                if (d.Direction == Axis::X) c.Shape = new btCapsuleShapeX(d.Radius, length);
                else if (d.Direction == Axis::Z) c.Shape = new btCapsuleShapeZ(d.Radius, length);
                else c.Shape = new btCapsuleShape(d.Radius, length);
                c.Source = ShapeSource::Own;
                return true;
            }
            case ShapeType::TriangleMesh: {
                // Raw triangles become a mesh at this point. They are moved out of the
                // description, which is why CreateColliderRecord works on a copy of its own.
                if (!d.Mesh) {
                    std::size_t dropped = 0;
                    d.Mesh = StaticMesh::Make(std::move(d.Vertices), std::move(d.Indices), &dropped);
                    if (dropped > 0)
                        LogWarning("triangle mesh: skipped triangles with indices out of range or an incomplete triple");
                }
                if (!d.Mesh) break;
                // Bullet's interface takes shapes as non-const; the cast changes nothing by
                // itself.
                c.Shape = const_cast<btBvhTriangleMeshShape*>(d.Mesh->Internal().Shape.get());
                c.Source = ShapeSource::Mesh;
                // Keeps the mesh alive for as long as the collider points at its shape;
                // ReleaseShape drops this share.
                Meshes[index] = std::move(d.Mesh);
                return true;
            }
        }
        LogWarning("collider skipped: its size must be positive and a mesh needs triangles");
        return false;
    }

    // Gives the shape back to whoever owns it. The collider's object must have left the world, and
    // the box its cluster, before this runs, since both point at the shape.
    void ReleaseShape(std::uint32_t index) {
        ColliderRec& c = Colliders[index];
        switch (c.Source) {
            case ShapeSource::None: break;
            case ShapeSource::Own: delete c.Shape; break;
            case ShapeSource::Pool: Boxes.Release(c.Shape); break;
            case ShapeSource::Mesh: Meshes.erase(index); break;
        }
        c.Shape = nullptr;
        c.Source = ShapeSource::None;
    }

    // ---- dynamic bodies -------------------------------------------------------------

    // Rebuilds the compound, the centre of mass and the inertia after any change of the
    // colliders or the mass, keeping the body's origin where it is.
    void RebuildDynamic(BodyRec& b) {
        DynamicState& d = *b.Dyn;
        // The pose must be taken first: it depends on the CenterFrame that is replaced below, and
        // it is what keeps the origin in place.
        const btTransform pose = ObjectTransform(b);
        const bool inWorld = d.Rigid->getBroadphaseHandle() != nullptr;
        // The shape and the mass are about to change, so the body leaves the world and comes back
        // at the end with new pairs.
        if (inWorld) World->removeRigidBody(d.Rigid.get());

        float totalVolume = 0.0f;
        glm::vec3 centroid(0.0f);
        float maxInscribed = 0.0f;
        for (std::uint32_t ci : b.Colliders) {
            const ColliderRec& c = Colliders[ci];
            // Triggers weigh nothing and are no part of the compound.
            if (c.IsTrigger) continue;
            const float v = Volume(c);
            totalVolume += v;
            // Each solid is symmetric about its own position, so that point is its centroid.
            // Volumes 1 and 3 at x = 0 and x = 4 give a centre at 12 / 4 = 3.
            centroid += v * c.LocalPosition;
            maxInscribed = std::max(maxInscribed, InscribedRadius(c));
        }
        const glm::vec3 com = d.ComOverride ? *d.ComOverride : (totalVolume > 0 ? centroid / totalVolume : glm::vec3(0.0f));

        glm::mat3 tensor(0.0f);
        if (totalVolume > 0) {
            for (std::uint32_t ci : b.Colliders) {
                const ColliderRec& c = Colliders[ci];
                if (c.IsTrigger) continue;
                // The mass is shared out by volume, so the parts add up to the body's mass
                // whatever the number of colliders.
                const float m = d.Mass * Volume(c) / totalVolume;
                const glm::mat3 r = glm::mat3_cast(glm::normalize(c.LocalRotation));
                const glm::vec3 i = LocalInertia(c, m);
                // Turns the collider's own moments into the axes of the body.
                const glm::mat3 local = r * glm::mat3(i.x, 0, 0, 0, i.y, 0, 0, 0, i.z) * glm::transpose(r);
                const glm::vec3 arm = c.LocalPosition - com;
                // The parallel axis theorem: a mass m at 2 m along x adds 4m about y and z and
                // nothing about x itself.
                tensor += local + m * (glm::dot(arm, arm) * glm::mat3(1.0f) - glm::outerProduct(arm, arm));
            }
        } else {
            tensor = glm::mat3(0.1f * d.Mass);  // a solid ball of radius 0.5
        }
        // Bullet takes the elements row by row while glm is indexed by column first, hence the
        // swapped order.
        btMatrix3x3 bt(tensor[0][0], tensor[1][0], tensor[2][0], tensor[0][1], tensor[1][1], tensor[2][1],
                       tensor[0][2], tensor[1][2], tensor[2][2]);
        btMatrix3x3 axes = btMatrix3x3::getIdentity();
        // Bullet keeps inertia as three moments, so the tensor is turned into its principal axes.
        // Afterwards the diagonal holds the moments and `axes` the rotation that goes into
        // CenterFrame.
        bt.diagonalize(axes, btScalar(1e-9), 32);
        // Bullet reads a moment of zero as one that cannot be turned at all; the floor keeps
        // rounding or very small bodies from locking an axis.
        const btVector3 moments(std::max(bt[0][0], btScalar(1e-6)), std::max(bt[1][1], btScalar(1e-6)),
                                std::max(bt[2][2], btScalar(1e-6)));
        d.CenterFrame = btTransform(axes, ToBt(com));

        auto compound = std::make_unique<btCompoundShape>();
        d.ChildToCollider.clear();
        // Children are stored relative to the centre of mass and its axes, as that frame is what
        // Bullet moves.
        const btTransform toCenter = d.CenterFrame.inverse();
        for (std::uint32_t ci : b.Colliders) {
            ColliderRec& c = Colliders[ci];
            // Triggers keep -1; solids get their number in the new compound, which need not be the
            // old one.
            c.Child = -1;
            if (c.IsTrigger) continue;
            c.Child = compound->getNumChildShapes();
            compound->addChildShape(toCenter * LocalTransform(c), c.Shape);
            d.ChildToCollider.push_back(ci);
        }
        // The rigid body has to point at the new compound before the next line frees the old one.
        d.Rigid->setCollisionShape(compound.get());
        d.Compound = std::move(compound);
        // Mass 0 makes a body immovable for the solver. d.Mass is kept, so switching back to
        // dynamic restores the real mass.
        if (b.Kinematic) d.Rigid->setMassProps(0, btVector3(0, 0, 0));
        else d.Rigid->setMassProps(d.Mass, moments);
        // Applies the new centre frame to the old origin pose: the stored centre may move, the
        // body's origin does not.
        d.Rigid->setWorldTransform(pose * d.CenterFrame);
        d.Rigid->setInterpolationWorldTransform(d.Rigid->getWorldTransform());
        // The inertia in world axes depends on the rotation just set, so it is refreshed after it.
        d.Rigid->updateInertiaTensor();
        // Half the inscribed radius keeps the probe well inside the body, so an ordinary resting
        // contact does not stop it. 0 turns the sweep off.
        d.SweepRadius = b.Ccd && !b.Kinematic ? 0.5f * maxInscribed : 0.0f;
        if (inWorld) AddRigidToWorld(b);
    }

    // Sets the library's kinematic flag from the record. The activation state is handled here for
    // dynamic bodies alone; AddRigidToWorld sets the one of kinematic bodies.
    void ApplyKinematicFlags(BodyRec& b) {
        btRigidBody& r = *b.Dyn->Rigid;
        int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r.setCollisionFlags(flags);
        if (!b.Kinematic) r.forceActivationState(b.CanSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }

    // ---- creation -------------------------------------------------------------------

    int CreateColliderRecord(std::uint32_t body, ColliderDesc desc) {
        BodyRec& b = Bodies[body];
        if (desc.Shape == ShapeType::TriangleMesh && b.Type != BodyType::Static) {
            LogWarning("a triangle mesh collider needs a static body; use boxes, spheres or capsules on moving bodies");
            return -1;
        }
        // Solid static boxes alone go into clusters. Triggers need an object of their own, and
        // other shapes keep theirs.
        const bool clustered = b.Type == BodyType::Static && !desc.IsTrigger && desc.Shape == ShapeType::Box;
        const std::uint32_t index = Allocate(Colliders, FreeColliders);
        if (!MakeShape(index, desc, clustered)) {
            // The slot goes straight back. Its generation need not rise, since no id of it was
            // given out.
            Colliders[index].Alive = false;
            FreeColliders.push_back(index);
            return -1;
        }
        ColliderRec& c = Colliders[index];
        // Every field is written here, as the slot may have served another collider before.
        c.Body = body;
        c.Kind = desc.Shape;
        c.Direction = desc.Direction;
        c.LocalPosition = desc.LocalPosition;
        c.LocalRotation = desc.LocalRotation;
        c.IsTrigger = desc.IsTrigger;
        c.Tag = InternTag(desc.Tag);
        c.UserHandle = desc.UserHandle;
        c.Child = -1;
        c.Cluster = -1;
        c.Clustered = clustered;
        if (c.Clustered) {
            // Joins its cluster once the body has its pose.
        } else if (b.Type == BodyType::Static || c.IsTrigger) {
            // Reached by static solids and by triggers on either kind of body. Solids of a dynamic
            // body get no object; RebuildDynamic makes them children of the compound.
            c.Object = std::make_unique<btCollisionObject>();
            c.Object->setCollisionShape(c.Shape);
            c.Object->setUserIndex(static_cast<int>(body));
            c.Object->setUserIndex2(static_cast<int>(index));
            c.Object->setFriction(b.Friction);
            c.Object->setRestitution(b.Restitution);
            // A trigger on a dynamic body counts as kinematic because SyncOwnObjects moves it
            // along with the body.
            int flags = b.Type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                   : btCollisionObject::CF_KINEMATIC_OBJECT;
            // Contacts are still found, and become trigger events, but nothing is pushed.
            if (c.IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.Object->setCollisionFlags(flags);
            // Static solids rest. Triggers stay awake: those riding on a moving body follow it,
            // and a new pickup must notice a car that already sleeps where it appears.
            c.Object->forceActivationState(b.Type == BodyType::Static && !c.IsTrigger ? ISLAND_SLEEPING
                                                                                      : DISABLE_DEACTIVATION);
        }
        b.Colliders.push_back(index);
        return static_cast<int>(index);
    }

    // Builds a body in a fixed order: record, colliders, rigid body with mass properties, poses,
    // and last the world membership. A collider that cannot be made is left out and the body is
    // created without it.
    BodyId CreateBody(const BodyDesc& desc) {
        if (InStep) {
            LogWarning("CreateBody during Step is refused");
            return {};
        }
        const std::uint32_t index = Allocate(Bodies, FreeBodies);
        // Stays valid through the whole method, even when JoinCluster allocates a hidden body,
        // because Slots does not move its records.
        BodyRec& b = Bodies[index];
        b.Type = desc.Type;
        // The slot may have been anything before; a left-over cluster number would make the body
        // look like a hidden one.
        b.Cluster = -1;
        b.Kinematic = desc.Type == BodyType::Dynamic && desc.IsKinematic;
        b.UseGravity = desc.UseGravity;
        b.CanSleep = desc.CanSleep;
        b.Ccd = desc.ContinuousCollision;
        b.Layer = static_cast<std::uint8_t>(ValidLayer(desc.Layer) ? desc.Layer : 0);
        if (!ValidLayer(desc.Layer)) LogWarning("body layer must be 0..31; using 0");
        b.User = desc.UserHandle;
        b.Friction = desc.Friction;
        b.Restitution = desc.Restitution;
        if (!(desc.Mass > 0) && desc.Type == BodyType::Dynamic) LogWarning("body mass must be positive; using 1");
        b.Position = desc.Position;
        b.Rotation = glm::normalize(desc.Rotation);
        if (b.Type == BodyType::Dynamic) {
            if (SpareDynamics.empty()) {
                b.Dyn = std::make_unique<DynamicState>();
            } else {
                // A spare comes back emptied by DestroyBody; mass, centre and damping are the
                // values written just below.
                b.Dyn = std::move(SpareDynamics.back());
                SpareDynamics.pop_back();
            }
            DynamicState& d = *b.Dyn;
            // Also catches NaN, which fails the comparison and becomes 1.
            d.Mass = desc.Mass > 0 ? desc.Mass : 1.0f;
            d.ComOverride = desc.CenterOfMass;
            d.LinearDamping = std::max(0.0f, desc.LinearDamping);
            d.AngularDamping = std::max(0.0f, desc.AngularDamping);
        }

        // Comes before the rigid body is made, because RebuildDynamic works out mass and shape
        // from the body's collider list.
        for (const ColliderDesc& cd : desc.Colliders) CreateColliderRecord(index, cd);

        if (b.Type == BodyType::Dynamic) {
            DynamicState& d = *b.Dyn;
            d.Compound = std::make_unique<btCompoundShape>();
            // No motion state is given, so poses are read from the rigid body directly.
            btRigidBody::btRigidBodyConstructionInfo info(d.Mass, nullptr, d.Compound.get(), btVector3(1, 1, 1));
            info.m_friction = b.Friction;
            info.m_restitution = b.Restitution;
            // Bullet's damping stays off, since PreStep applies the damping itself; both together
            // would slow the body twice.
            info.m_linearDamping = 0;
            info.m_angularDamping = 0;
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            // The origin's pose, not the centre's. It fits because CenterFrame is still the
            // identity, and RebuildDynamic then shifts it.
            info.m_startWorldTransform = MakeTransform(b.Position, b.Rotation);
            d.Rigid = std::make_unique<btRigidBody>(info);
            d.Rigid->setUserIndex(static_cast<int>(index));
            d.Rigid->setUserIndex2(-1);
            if (!b.UseGravity) d.Rigid->setFlags(d.Rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            ApplyKinematicFlags(b);
            RebuildDynamic(b);
            // A kinematic body takes its velocity from its moves, so starting velocities are
            // ignored for it.
            if (!b.Kinematic) {
                d.Rigid->setLinearVelocity(ToBt(desc.LinearVelocity));
                d.Rigid->setAngularVelocity(ToBt(desc.AngularVelocity));
            }
            AddRigidToWorld(b);
            DynamicBodies.push_back(index);
        }
        // Places the collider objects before they are added, so that their first bounds are
        // already right.
        SyncOwnObjects(b);
        for (const std::uint32_t ci : b.Colliders) {
            if (Colliders[ci].Object) AddObjectToWorld(Colliders[ci], b);
            else if (Colliders[ci].Clustered) JoinCluster(ci);
        }
        return BodyIdOf(index);
    }

    // Drops remembered pairs without an Exit event. It has to happen since indices are used again:
    // a new body in the slot would inherit the touch and start with Stay instead of Enter. A
    // collider of -1 means the whole body.
    void ForgetPairsOf(std::uint32_t body, int collider) {
        for (auto it = CollisionPairs.begin(); it != CollisionPairs.end();) {
            const auto a = static_cast<std::uint32_t>(it->first >> 32);
            const auto b = static_cast<std::uint32_t>(it->first & 0xFFFFFFFFu);
            // Collision pairs belong to bodies, so removing one collider leaves them: the body may
            // still touch through another one, and if not, the next step reports the Exit.
            if (collider < 0 && (a == body || b == body)) it = CollisionPairs.erase(it);
            else ++it;
        }
        for (auto it = TriggerPairs.begin(); it != TriggerPairs.end();) {
            const auto trigger = static_cast<std::uint32_t>(it->first >> 32);
            const auto other = static_cast<std::uint32_t>(it->first & 0xFFFFFFFFu);
            // For a single collider the pairs go in which it is the trigger. For a body, both the
            // pairs it took part in and those of its own triggers go, so its colliders must still
            // name it at this point.
            const bool drop = collider >= 0 ? trigger == static_cast<std::uint32_t>(collider)
                                            : (other == body || Colliders[trigger].Body == body);
            if (drop) it = TriggerPairs.erase(it);
            else ++it;
        }
    }

    void ReleaseCollider(std::uint32_t index) {
        // Must come first: leaving the cluster needs the child number, and the compound still
        // points at the shape.
        LeaveCluster(index);
        ColliderRec& c = Colliders[index];
        c.Clustered = false;
        if (c.Object) {
            // The object leaves the world before it is deleted, and is deleted before its shape is
            // given back.
            if (c.Object->getBroadphaseHandle()) World->removeCollisionObject(c.Object.get());
            c.Object.reset();
        }
        ReleaseShape(index);
        c.Kind = ShapeType::Box;
        c.Direction = Axis::Y;
        c.Size = glm::vec3(0.0f);
        c.LocalPosition = glm::vec3(0.0f);
        c.LocalRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        c.IsTrigger = false;
        c.Tag = 0;
        c.UserHandle = 0;
        c.Alive = false;
        // From here on every id handed out for this collider is stale. Taking the index off the
        // body's list is left to the caller.
        ++c.Generation;
        c.Body = kNone;
        FreeColliders.push_back(index);
    }

    // Deletes the wheel, so pointers from GetWheel end here. The index must be taken off the
    // body's wheel list by the caller.
    void ReleaseWheel(std::uint32_t index) {
        WheelRec& w = Wheels[index];
        w.Wheel.reset();
        w.Alive = false;
        ++w.Generation;
        FreeWheels.push_back(index);
    }

    // Takes a body apart from the outside in: pairs, wheels, rigid body, colliders, then the
    // record. It does not test for a running step; the public method does.
    void DestroyBody(std::uint32_t index) {
        BodyRec& b = Bodies[index];
        // Comes first, while the colliders still name their body, which the trigger part needs.
        ForgetPairsOf(index, -1);
        if (b.Dyn) {
            for (std::uint32_t wi : b.Dyn->Wheels) ReleaseWheel(wi);
            b.Dyn->Wheels.clear();
            if (b.Dyn->Rigid->getBroadphaseHandle()) World->removeRigidBody(b.Dyn->Rigid.get());
            // The rigid body goes before the compound and the shapes that it points at.
            b.Dyn->Rigid.reset();
        }
        // ReleaseCollider does not touch this list, so it can be walked while its colliders go; it
        // is emptied afterwards.
        for (std::uint32_t ci : b.Colliders) ReleaseCollider(ci);
        b.Colliders.clear();
        if (b.Dyn) {
            // Kept as a fresh one would be, but with the room its lists had.
            DynamicState& d = *b.Dyn;
            d.Compound.reset();
            d.ChildToCollider.clear();
            d.ComOverride.reset();
            // The next user of this spare needs the identity here, because CreateBody's first
            // rebuild reads the origin through it. An old frame would shift the new body by the
            // old centre of mass.
            d.CenterFrame = btTransform::getIdentity();
            d.PreVelocity = glm::vec3(0.0f);
            d.PreCenter = btVector3(0, 0, 0);
            d.SweepRadius = 0.0f;
            SpareDynamics.push_back(std::move(b.Dyn));
        }
        // Hidden and static bodies are not in the list, so it is searched just for dynamic ones.
        if (b.Type == BodyType::Dynamic) std::erase(DynamicBodies, index);
        b.Alive = false;
        ++b.Generation;
        FreeBodies.push_back(index);
    }
    // ---- stepping -------------------------------------------------------------------

    void PreStep(float dt) {
        // Prepares each dynamic body for the step: damping first, then the velocity and centre
        // that events and the sweep will compare with, then the triggers that ride on it.
        for (std::uint32_t bi : DynamicBodies) {
            BodyRec& b = Bodies[bi];
            DynamicState& d = *b.Dyn;
            btRigidBody& r = *d.Rigid;
            if (!b.Kinematic && r.isActive()) {
                // Dividing instead of subtracting cannot turn the velocity around: damping 1 at
                // 0.02 s keeps 1 / 1.02, about 98 percent, and even a damping of 250 leaves a
                // sixth.
                if (d.LinearDamping > 0) r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + d.LinearDamping * dt)));
                if (d.AngularDamping > 0)
                    r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + d.AngularDamping * dt)));
            }
            d.PreVelocity = ToGlm(r.getLinearVelocity());
            // SweepFastBody starts its sweep from this point, so it must be stored before Bullet
            // moves the body.
            d.PreCenter = r.getCenterOfMassPosition();
            SyncOwnObjects(b);
        }
    }

    // A snapshot of the body for the wheel solver, so that all wheels of a body work from the same
    // state and not from each other's forces.
    detail::ChassisState ChassisOf(const BodyRec& b) const {
        const btRigidBody& r = *b.Dyn->Rigid;
        detail::ChassisState c;
        c.Position = PositionOf(b);
        c.Rotation = RotationOf(b);
        c.LocalCenterOfMass = ToGlm(b.Dyn->CenterFrame.getOrigin());
        c.CenterOfMass = ToGlm(r.getCenterOfMassPosition());
        c.LinearVelocity = ToGlm(r.getLinearVelocity());
        c.AngularVelocity = ToGlm(r.getAngularVelocity());
        c.Mass = b.Dyn->Mass;
        c.InverseMass = r.getInvMass();
        c.InverseInertiaWorld = ToGlm(r.getInvInertiaTensorWorld());
        c.Gravity = b.UseGravity ? Gravity : glm::vec3(0.0f);
        // Forces added since the last step are still waiting in the rigid body and have not
        // changed its velocity; counting them in lets the wheels answer them in this step and not
        // one later.
        c.Acceleration = c.Gravity + ToGlm(r.getTotalForce()) * c.InverseMass;
        c.AngularAcceleration = c.InverseInertiaWorld * ToGlm(r.getTotalTorque());
        return c;
    }

    // Collects the nearest hit among the shapes RayPass does not solve itself. Despite its name it
    // serves every ray, and at the end CastRay writes a nearer box hit into it as well.
    struct WheelRayCallback final : btCollisionWorld::RayResultCallback {
        const Impl* World = nullptr;
        std::uint32_t LayerMask = kAllLayers;
        TriggerQuery Triggers = TriggerQuery::Ignore;
        int ExcludeBody = -1;
        int Child = -1;
        btVector3 Normal{0, 0, 0};

        // The ray pass filters objects before it hands them over; this answers the simulation
        // the same way should it ask about the parts of what it was given.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Boxes and clusters are answered by RayPass, so they are refused here; otherwise they
            // could be hit twice, with two slightly different distances.
            return !IsStandaloneBox(*o) && !IsCluster(*o) && World->QueryAccepts(*o, LayerMask, Triggers, ExcludeBody);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Parts of one shape may arrive in any order, so a farther hit leaves the stored one
            // as it is.
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            // Compound parts report their child index here; a mesh reports its triangle.
            Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // Some shapes report the normal in the object's frame; it is turned into world axes
            // once, here.
            Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    // True when the object's own shape is a box, as opposed to a compound that contains boxes.
    static bool IsStandaloneBox(const btCollisionObject& o) {
        return o.getCollisionShape() && o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    }

    // One walk of the broadphase per ray. Boxes, alone (static slabs, triggers) or in a
    // cluster, are solved exactly: the iterative convex cast loses a few rays in a hundred on
    // boxes hundreds of metres wide, and a wheel that loses its ground for a step bounces.
    // Every other shape goes to the simulation's own ray test, collected by `Rest`.
    struct RayPass final : btBroadphaseRayCallback {
        const Impl* World = nullptr;
        std::uint32_t LayerMask = kAllLayers;
        TriggerQuery Triggers = TriggerQuery::Ignore;
        int ExcludeBody = -1;
        btVector3 From{0, 0, 0};
        // Unit length makes the distances found in Box plain metres.
        btVector3 Dir{0, 0, 0};  // unit
        float Length = 0.0f;
        btTransform FromT;
        btTransform ToT;
        WheelRayCallback* Rest = nullptr;
        float Best = 0.0f;  // nearest box so far
        const btCollisionObject* Object = nullptr;
        int Child = -1;
        btVector3 Normal{0, 0, 0};

        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Objects the caller did not ask for are passed over, and the walk goes on.
            if (!World->QueryAccepts(*o, LayerMask, Triggers, ExcludeBody)) return true;
            if (IsStandaloneBox(*o)) {
                // With the margin these are the full half extents; the plain dimensions Bullet
                // stores are smaller.
                const btVector3 h = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
                // Child -1 is right for a single box, since ColliderOf reads the collider from
                // user index 2.
                Box(o, -1, o->getWorldTransform(), h);
            } else if (IsCluster(*o)) {
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                // The compound's own tree narrows a cluster of many boxes down to those whose
                // bounds the ray meets.
                const btDbvt* tree = compound->getDynamicAabbTree();
                if (!tree || !tree->m_root) return true;
                struct Leaves final : btDbvt::ICollide {
                    RayPass* Pass = nullptr;
                    btCollisionObject* Object = nullptr;
                    const btCompoundShape* Compound = nullptr;
                    void Process(const btDbvtNode* leaf) override {
                        // The leaf's number is the child's index, the same one ChildToCollider is
                        // ordered by.
                        const int i = leaf->dataAsInt;
                        const auto* box = static_cast<const btBoxShape*>(Compound->getChildShape(i));
                        Pass->Box(Object, i, Object->getWorldTransform() * Compound->getChildTransform(i),
                                  box->getHalfExtentsWithMargin());
                    }
                } leaves;
                leaves.Pass = this;
                leaves.Object = o;
                leaves.Compound = compound;
                // Clusters sit at the world's origin, so the ray's own inverse direction and
                // signs serve in their trees too; the walk's stack is kept between rays.
                tree->rayTestInternal(tree->m_root, From, From + Dir * Length, m_rayDirectionInverse, m_signs, Length,
                                      btVector3(0, 0, 0), btVector3(0, 0, 0), World->ClusterStack, leaves);
            } else if (IsBoxCompound(*o)) {
                // A moving body made of boxes (every car): each part exactly, like the boxes above,
                // except that a part the ray starts in is not hit (as the convex cast had it: a
                // ray from a point inside a car looks past that car).
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                // Goes through the parts one by one without a tree; IsBoxCompound limits them to
                // 16.
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
                    // The final false leaves out a part that the ray starts in, unlike for the
                    // static boxes above.
                    Box(o, i, o->getWorldTransform() * compound->getChildTransform(i), box->getHalfExtentsWithMargin(),
                        false);
                }
            } else if (Rest->m_closestHitFraction > 0) {
                // Hits go into Rest, which keeps its own nearest fraction; CastRay compares it
                // with the nearest box afterwards.
                btCollisionWorld::rayTestSingle(FromT, ToT, o, o->getCollisionShape(), o->getWorldTransform(), *Rest);
            }
            return true;
        }

        // A compound with any other shape in it goes to the library's test as a whole, as does one
        // with more than 16 parts. Clusters do not get this far, since process handles them first.
        static bool IsBoxCompound(const btCollisionObject& o) {
            const btCollisionShape* shape = o.getCollisionShape();
            if (!shape || !shape->isCompound()) return false;
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (compound->getNumChildShapes() == 0 || compound->getNumChildShapes() > 16) return false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            return true;
        }

        // The slab test: the ray is cut against the two planes of each axis, and it hits when the
        // latest entry lies before the earliest exit. From x = -5 along +x, a box with half
        // extents of 1 is entered at 4 and left at 6, with the normal (-1, 0, 0). A hit counts if
        // it is nearer than Best.
        void Box(const btCollisionObject* o, int child, const btTransform& t, const btVector3& h,
                 bool fromInside = true) {
            const btVector3 lo = t.invXform(From);
            // The transposed basis is the inverse rotation. Turning does not change lengths, so
            // distances in the box's frame are distances in the world.
            const btVector3 ld = t.getBasis().transpose() * Dir;
            float enter = -1e30f;
            float exit = 1e30f;
            int axis = -1;
            float side = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of planes: dividing would blow up, and the ray is between
                // them all the way or not at all.
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (std::fabs(lo[i]) > h[i]) return;
                    continue;
                }
                float a = (-h[i] - lo[i]) / ld[i];
                float b = (h[i] - lo[i]) / ld[i];
                float face = -1.0f;  // entering through the -h face while moving toward +
                if (a > b) {
                    std::swap(a, b);
                    face = 1.0f;
                }
                // The axis entered last is the face that is really hit; it gives the normal.
                if (a > enter) {
                    enter = a;
                    axis = i;
                    side = face;
                }
                exit = std::min(exit, b);
            }
            // Three misses in one test: the slabs do not overlap, the box lies behind the origin
            // (exit below 0), or it begins past the end of the ray.
            if (exit < std::max(enter, 0.0f) || enter > Length) return;
            if (enter < 0.0f && !fromInside) return;
            const float distance = std::max(enter, 0.0f);  // from inside: at once, like the convex cast
            // Equal distances keep the box found first. As Best begins at the full length, a face
            // exactly at the end of the ray does not count.
            if (distance >= Best) return;
            Best = distance;
            Object = o;
            Child = child;
            btVector3 n(0, 0, 0);
            // From inside there is no entry face, so the normal points back along the ray.
            if (enter >= 0.0f && axis >= 0) n[axis] = side;
            else n = -ld;
            Normal = t.getBasis() * n;
        }
    };

    // The nearest hit along a ray, for the public query and for the wheels. excludeBody is a body
    // index, -1 for none. On a miss `hit` is left untouched.
    bool CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t mask,
                 TriggerQuery triggers, int excludeBody, RaycastHit& hit) const {
        const float length = glm::length(direction);
        // Rejects a zero direction, a length of zero or less, NaN and an infinite range; the tests
        // are negated so that NaN fails them too.
        if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(maxDistance * length)) return false;
        // Boxes added or moved since the last step are not in the broadphase until this has run.
        FlushClusters();
        // The direction is normalized, so maxDistance is in metres whatever the length of the
        // vector passed in.
        const glm::vec3 dir = direction / length;
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + dir * maxDistance);
        WheelRayCallback cb;
        cb.World = this;
        cb.LayerMask = mask;
        cb.Triggers = triggers;
        cb.ExcludeBody = excludeBody;
        // The default convex ray test is centimetres off on large boxes such as a ground slab.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        RayPass pass;
        pass.World = this;
        pass.LayerMask = mask;
        pass.Triggers = triggers;
        pass.ExcludeBody = excludeBody;
        pass.From = from;
        pass.Dir = ToBt(dir);
        pass.Length = maxDistance;
        pass.FromT.setIdentity();
        pass.FromT.setOrigin(from);
        pass.ToT.setIdentity();
        pass.ToT.setOrigin(to);
        pass.Rest = &cb;
        // Starting at the full range makes the first box count just when it lies within it.
        pass.Best = maxDistance;
        for (int i = 0; i < 3; ++i) {
            // The tree walks multiply by the inverse direction. A component of zero gets a very
            // large number instead of a division by zero, and the sign picks which side of a box
            // is tested first.
            pass.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            pass.m_signs[i] = pass.m_rayDirectionInverse[i] < 0.0f;
        }
        pass.m_lambda_max = maxDistance;
        // Calls RayPass::process for the objects whose bounds the ray meets, in no useful order;
        // both collectors therefore keep the nearest.
        World->getBroadphase()->rayTest(from, to, pass);
        // A box counts when it is nearer than what the other shapes hit.
        if (pass.Object && (!cb.hasHit() || pass.Best < cb.m_closestHitFraction * maxDistance)) {
            cb.m_collisionObject = pass.Object;
            // Boxes are measured in metres and the other shapes as a fraction of the ray: a box at
            // 5 m of 20 m becomes 0.25, and the rest of the method reads one result.
            cb.m_closestHitFraction = pass.Best / maxDistance;
            cb.Child = pass.Child;
            cb.Normal = pass.Normal;
        }
        if (!cb.hasHit()) return false;
        const float fraction = cb.m_closestHitFraction;
        hit.Collider = InfoOf(ColliderOf(*cb.m_collisionObject, cb.Child));
        hit.Distance = fraction * maxDistance;
        hit.Point = origin + dir * hit.Distance;
        glm::vec3 n = ToGlm(cb.Normal);
        const float nl = glm::length(n);
        // A hit without a usable normal gets one against the ray instead of a division by zero.
        n = nl > 0 ? n / nl : -dir;
        // Meshes can be hit from behind; flipping keeps the promise that the normal faces the
        // origin.
        if (glm::dot(n, dir) > 0) n = -n;
        hit.Normal = n;
        return true;
    }

    // Adds the suspension and tyre forces before Bullet steps, so that they act in this very step.
    // For each body: find the ground under every wheel, solve all wheels together, then apply what
    // comes out.
    void StepWheels(float dt) {
        for (std::uint32_t bi : DynamicBodies) {
            BodyRec& b = Bodies[bi];
            if (b.Dyn->Wheels.empty()) continue;
            WheelScratch.clear();
            for (std::uint32_t wi : b.Dyn->Wheels) WheelScratch.push_back(Wheels[wi].Wheel.get());
            btRigidBody& r = *b.Dyn->Rigid;
            bool wake = false;
            // The call stands before the `||`, so each wheel's request is taken even when an
            // earlier one has already asked to wake. Swapped round, later requests would remain
            // and wake the body again afterwards.
            for (WheelCollider* w : WheelScratch) wake = detail::WheelSolver::TakeWakeRequest(*w) || wake;
            if (b.Kinematic) continue;
            if (!r.isActive()) {
                if (wake) r.activate(true);
                else {
                    // A sleeping body gets no forces, which would have no effect; its wheels are
                    // set to rest instead.
                    for (WheelCollider* w : WheelScratch) detail::WheelSolver::Rest(*w);
                    continue;
                }
            }
            const detail::ChassisState chassis = ChassisOf(b);
            detail::WheelSolver::ComputeSprungMasses(WheelScratch, chassis);
            // Cleared for every body, so a wheel whose ray finds nothing is left with a ground
            // that says no hit.
            GroundScratch.assign(WheelScratch.size(), {});
            OutputScratch.assign(WheelScratch.size(), {});
            // A wheel stands on what its body's layer collides with, narrowed by the wheel's own
            // mask. Triggers and the body itself are left out.
            const std::uint32_t mask = Matrix[b.Layer];
            for (std::size_t i = 0; i < WheelScratch.size(); ++i) {
                const detail::WheelRay ray = detail::WheelSolver::RayOf(*WheelScratch[i], chassis);
                RaycastHit hit;
                if (!CastRay(ray.Origin, ray.Direction, ray.Length, mask & WheelScratch[i]->LayerMask(),
                             TriggerQuery::Ignore, static_cast<int>(bi), hit))
                    continue;
                detail::WheelGround& g = GroundScratch[i];
                g.Hit = true;
                g.Point = hit.Point;
                g.Normal = hit.Normal;
                g.Distance = hit.Distance;
                g.Collider = hit.Collider;
                // The ground may itself be moving. Static ground has no rigid body, and its
                // velocity stays at the default.
                const BodyRec* ground = Body(hit.Collider.Body);
                if (const btRigidBody* gr = ground ? RigidOf(*ground) : nullptr)
                    g.Velocity = ToGlm(gr->getVelocityInLocalPoint(ToBt(hit.Point) - gr->getCenterOfMassPosition()));
            }
            detail::WheelSolver::Solve(WheelScratch, GroundScratch, chassis, dt, OutputScratch);
            for (std::size_t i = 0; i < WheelScratch.size(); ++i) {
                const detail::WheelOutput& o = OutputScratch[i];
                if (!o.Apply) continue;
                // Bullet wants the arm from the centre of mass in world axes, not the point
                // itself.
                r.applyForce(ToBt(o.Force), ToBt(o.Point) - r.getCenterOfMassPosition());
                // Without a hit the id is the default one, the look-up gives null and nothing is
                // pushed back.
                BodyRec* ground = Body(GroundScratch[i].Collider.Body);
                if (btRigidBody* gr = ground && !ground->Kinematic ? RigidOf(*ground) : nullptr) {
                    // Whatever carries the wheel gets the opposite force, so a car on a loose
                    // plate presses it down. The plate is woken first, as sleeping bodies ignore
                    // forces.
                    gr->activate();
                    gr->applyForce(ToBt(-o.Force), ToBt(o.GroundPoint) - gr->getCenterOfMassPosition());
                }
            }
        }
    }

    // Stops the centre of a fast body at the first static or kinematic surface it crossed
    // this step; the contact of the next step then takes the body's speed away.
    struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
        SweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
        const Impl* World = nullptr;
        int Self = -1;

        // Keeps the surfaces the body can be stopped by: static or kinematic, solid, and of a
        // layer it collides with. Free dynamic bodies are left to the solver.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int body = o->getUserIndex();
            if (body < 0 || body == Self || World->IsTriggerObject(*o)) return false;
            const BodyRec& other = World->Bodies[body];
            if (other.Type == BodyType::Dynamic && !other.Kinematic) return false;
            return (World->Matrix[World->Bodies[Self].Layer] & LayerBit(other.Layer)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A surface the body moves along or away from does not stop it; returning without
            // storing leaves the nearest hit as it was. Without this, a body leaving the ground
            // could be held at its starting point.
            if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };

    void SweepFastBody(std::uint32_t index) {
        DynamicState& d = *Bodies[index].Dyn;
        btRigidBody& r = *d.Rigid;
        // A radius of 0 stands for bodies that are kinematic, opted out, or have no solid with an
        // inside.
        if (d.SweepRadius <= 0 || !r.isActive()) return;
        const btVector3 from = d.PreCenter;
        const btVector3 to = r.getCenterOfMassPosition();
        // A body that moved no further than the probe's radius cannot have skipped a surface with
        // its centre. A radius of 0.25 and steps of 0.02 s sweep from 12.5 m/s up.
        if ((to - from).length2() <= d.SweepRadius * d.SweepRadius) return;
        // A small ball stands in for the body, so the sweep guards the centre of mass and not the
        // corners.
        btSphereShape probe(d.SweepRadius);
        SweepCallback cb(from, to);
        cb.World = this;
        cb.Self = static_cast<int>(index);
        const btQuaternion q = r.getWorldTransform().getRotation();
        World->convexSweepTest(&probe, btTransform(q, from), btTransform(q, to), cb);
        if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return;
        btTransform t = r.getWorldTransform();
        // Puts the centre where the ball first touched and keeps the rotation; the velocity is
        // left alone so that the contact can act on it.
        t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        r.setWorldTransform(t);
        // The previous pose and the bounds follow, since Bullet has finished its own update for
        // this step.
        r.setInterpolationWorldTransform(t);
        World->updateSingleAabb(&r);
    }

    // The sweep may pull a body back, so it runs before the triggers and wheels take their places
    // from the body's pose.
    void PostStep() {
        for (std::uint32_t bi : DynamicBodies) {
            BodyRec& b = Bodies[bi];
            SweepFastBody(bi);
            SyncOwnObjects(b);
            if (b.Dyn->Wheels.empty()) continue;
            const glm::vec3 p = PositionOf(b);
            const glm::quat q = RotationOf(b);
            for (std::uint32_t wi : b.Dyn->Wheels) detail::WheelSolver::UpdatePose(*Wheels[wi].Wheel, p, q);
        }
    }

    // Static bodies have no dynamic state and count as standing still.
    glm::vec3 PreVelocityOf(std::uint32_t body) const {
        const BodyRec& b = Bodies[body];
        return b.Dyn ? b.Dyn->PreVelocity : glm::vec3(0.0f);
    }
    // Static bodies are never awake here, so a sleeping car on the road makes a pair with no side
    // awake.
    bool Awake(std::uint32_t body) const {
        const btRigidBody* r = RigidOf(Bodies[body]);
        return r && r->isActive();
    }

    // Works in two passes: the manifolds are first summed up per pair, then each sum is held
    // against the pair's remembered state to choose the phase. Pairs with a state but no contacts
    // in this step are ended last.
    void CollectEvents() {
        CollisionAccs.clear();
        CollisionAccIndex.clear();
        TriggerAccs.clear();
        TriggerAccIndex.clear();

        const int manifolds = Dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* pm = Dispatcher.getManifoldByIndexInternal(m);
            const int count = pm->getNumContacts();
            // Bullet keeps a manifold while the bounds overlap, so an empty one means near but not
            // touching.
            if (count == 0) continue;
            const btCollisionObject* o0 = pm->getBody0();
            const btCollisionObject* o1 = pm->getBody1();
            if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) continue;
            const bool t0 = IsTriggerObject(*o0);
            const bool t1 = IsTriggerObject(*o1);
            if (t0 && t1) continue;
            // The points of one manifold may touch several boxes of a cluster, each with a
            // body of its own: pairs are keyed by the bodies behind each point.
            const bool perPoint = IsCluster(*o0) || IsCluster(*o1);
            // The body behind one contact point: the object's own, or for a cluster the owner of
            // the box that was hit. -1 when that box is not known.
            const auto bodyOf = [&](const btCollisionObject& o, int collider) {
                if (!IsCluster(o)) return o.getUserIndex();
                return collider >= 0 ? static_cast<int>(Colliders[static_cast<std::size_t>(collider)].Body) : -1;
            };

            if (t0 || t1) {
                const int trigger = t0 ? o0->getUserIndex2() : o1->getUserIndex2();
                const btCollisionObject* other = t0 ? o1 : o0;
                for (int p = 0; p < count; ++p) {
                    const btManifoldPoint& pt = pm->getContactPoint(p);
                    const int otherCollider = ColliderOf(*other, t0 ? pt.m_index1 : pt.m_index0);
                    const int otherBody = bodyOf(*other, otherCollider);
                    // A trigger does not report the body it belongs to, which with clusters can
                    // only be seen per point.
                    if (otherBody < 0 || otherBody == static_cast<int>(Colliders[static_cast<std::size_t>(trigger)].Body))
                        continue;
                    const std::uint64_t key =
                        PairKey(static_cast<std::uint32_t>(trigger), static_cast<std::uint32_t>(otherBody));
                    // The value offered is the place the new accumulator will get; when the key
                    // exists already, the old place comes back and nothing is pushed.
                    auto [it, fresh] = TriggerAccIndex.try_emplace(key, TriggerAccs.size());
                    if (fresh)
                        TriggerAccs.push_back(
                            {static_cast<std::uint32_t>(trigger), static_cast<std::uint32_t>(otherBody), -1, 1e30f});
                    TriggerAcc& acc = TriggerAccs[it->second];
                    // The body's nearest collider is the one named as the other side of the event.
                    if (pt.getDistance() < acc.MinDistance) {
                        acc.MinDistance = pt.getDistance();
                        acc.OtherCollider = otherCollider;
                    }
                }
                continue;
            }

            // Kept from point to point, because neighbouring points mostly belong to one pair; it
            // is looked up again when the key changes.
            CollisionAcc* acc = nullptr;
            std::uint64_t accKey = 0;
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& pt = pm->getContactPoint(p);
                const int c0 = ColliderOf(*o0, pt.m_index0);
                const int c1 = ColliderOf(*o1, pt.m_index1);
                const int b0 = perPoint ? bodyOf(*o0, c0) : o0->getUserIndex();
                const int b1 = perPoint ? bodyOf(*o1, c1) : o1->getUserIndex();
                if (b0 < 0 || b1 < 0 || b0 == b1) continue;
                // The lower body index becomes A, so that the pair has one key whichever way round
                // Bullet stored it. Bodies 9 and 4 give a = 4, b = 9 and swapped sides.
                const bool swapped = b0 > b1;
                const auto a = static_cast<std::uint32_t>(swapped ? b1 : b0);
                const auto b = static_cast<std::uint32_t>(swapped ? b0 : b1);
                if (!acc || accKey != PairKey(a, b)) {
                    accKey = PairKey(a, b);
                    auto [it, fresh] = CollisionAccIndex.try_emplace(accKey, CollisionAccs.size());
                    if (fresh) {
                        CollisionAccs.emplace_back();
                        CollisionAccs.back().A = a;
                        CollisionAccs.back().B = b;
                    }
                    // Taken by its place after the insertion, since adding an accumulator may have
                    // moved the vector.
                    acc = &CollisionAccs[it->second];
                }
                const float d = pt.getDistance();
                const int ca = swapped ? c1 : c0;
                const int cb = swapped ? c0 : c1;
                // Counted before the distance limit below, so a pair that is merely near still
                // gets a state and its approach velocity.
                if (d < acc->MinDistance) {
                    acc->MinDistance = d;
                    acc->ColliderA = ca;
                    acc->ColliderB = cb;
                }
                // Bullet also predicts contacts that are still apart; those beyond 2 cm are not
                // passed on.
                if (d > kKeepDistance) continue;
                ContactPoint cp;
                // The midpoint between the two surfaces, so the result does not depend on which
                // side was A.
                cp.Point = 0.5f * ToGlm(pt.getPositionWorldOnA() + pt.getPositionWorldOnB());
                // Bullet's normal points from its second body to its first. With swapped sides it
                // is turned round, so it runs from B toward A in the event.
                cp.Normal = ToGlm(swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
                cp.Separation = d;
                cp.Impulse = pt.getAppliedImpulse();
                cp.ColliderA = ColliderIdOf(static_cast<std::uint32_t>(std::max(ca, 0)));
                cp.ColliderB = ColliderIdOf(static_cast<std::uint32_t>(std::max(cb, 0)));
                acc->Impulse += cp.Normal * cp.Impulse;
                acc->Points.push_back(cp);
            }
        }

        // A new pair 0.01 apart does not touch, but one already touching at 0.01 goes on, and ends
        // beyond 0.02.
        auto touching = [](const PairState* prev, float minDistance) {
            return minDistance <= kTouchDistance || (prev && prev->Touching && minDistance <= kKeepDistance);
        };
        // Compares squared lengths, which orders the vectors the same way without a square root.
        auto larger = [](glm::vec3 x, glm::vec3 y) { return glm::dot(x, x) >= glm::dot(y, y) ? x : y; };

        for (CollisionAcc& acc : CollisionAccs) {
            const std::uint64_t key = PairKey(acc.A, acc.B);
            // Looked up before operator[] inserts, so that a null `prev` means the pair is new.
            // Both refer to the same entry otherwise, and `prev` must be read before the state is
            // changed.
            auto found = CollisionPairs.find(key);
            PairState* prev = found == CollisionPairs.end() ? nullptr : &found->second;
            PairState& state = CollisionPairs[key];
            const bool wasTouching = prev && prev->Touching;
            // Velocities from before the step, as the solver has already changed the present ones.
            const glm::vec3 relative = PreVelocityOf(acc.A) - PreVelocityOf(acc.B);
            const bool now = touching(prev, acc.MinDistance);
            state.A = InfoOf(acc.ColliderA);
            state.B = InfoOf(acc.ColliderB);
            state.Seen = StepCount;
            if (now && wasTouching && !Awake(acc.A) && !Awake(acc.B)) {
                // Resting pairs that sleep stay touching but report nothing until they wake.
            } else if (now) {
                CollisionEvent e;
                e.Phase = wasTouching ? ContactPhase::Stay : ContactPhase::Enter;
                e.A = state.A;
                e.B = state.B;
                // The approach speed: a fast body may be slowed by a predicted contact the
                // step before it touches, so the largest speed seen while closing counts.
                e.RelativeVelocity = wasTouching ? relative : larger(state.Approach, relative);
                e.Impulse = acc.Impulse;
                e.Contacts = std::move(acc.Points);
                CollisionEvents.push_back(std::move(e));
                state.Approach = glm::vec3(0.0f);
            } else {
                // The contact is still known but has opened beyond the keep distance, so this is
                // an Exit although the pair keeps its state.
                if (wasTouching) CollisionEvents.push_back({ContactPhase::Exit, state.A, state.B, relative, {}, {}});
                state.Approach = wasTouching ? relative : larger(state.Approach, relative);
            }
            // Written last; everything above compares with the value of the previous step.
            state.Touching = now;
        }
        for (auto it = CollisionPairs.begin(); it != CollisionPairs.end();) {
            if (it->second.Seen == StepCount) {
                // Seen again, so a single gap is forgiven and the count starts over.
                it->second.Missed = false;
                ++it;
                continue;
            }
            // A compound of clustered boxes drops a resting contact for a step now and then
            // (it prunes by exact bounds); such a pair ends only when missing twice running.
            if (it->second.Touching && !it->second.Missed && (Clustered(it->second.A) || Clustered(it->second.B))) {
                // Puts the Exit off by one step. If the pair comes back in the next one, it goes
                // on with Stay and game code sees no flicker.
                it->second.Missed = true;
                ++it;
                continue;
            }
            if (it->second.Touching)
                CollisionEvents.push_back({ContactPhase::Exit, it->second.A, it->second.B,
                                           PreVelocityOf(static_cast<std::uint32_t>(it->first >> 32)) -
                                               PreVelocityOf(static_cast<std::uint32_t>(it->first & 0xFFFFFFFFu)),
                                           {}, {}});
            // Ended pairs, and near ones that never touched, lose their state, so a later touch
            // begins with Enter again.
            it = CollisionPairs.erase(it);
        }

        for (const TriggerAcc& acc : TriggerAccs) {
            const std::uint64_t key = PairKey(acc.Trigger, acc.OtherBody);
            auto found = TriggerPairs.find(key);
            PairState* prev = found == TriggerPairs.end() ? nullptr : &found->second;
            // Must be read before the state is written, because `prev` and `state` are the same
            // entry for a known pair.
            const bool wasTouching = prev && prev->Touching;
            const bool now = touching(prev, acc.MinDistance);
            PairState& state = TriggerPairs[key];
            state.A = InfoOf(static_cast<int>(acc.Trigger));
            state.B = InfoOf(acc.OtherCollider);
            state.Seen = StepCount;
            // Triggers have no exception for sleeping bodies: a car asleep inside one goes on
            // reporting Stay.
            if (now) TriggerEvents.push_back({wasTouching ? ContactPhase::Stay : ContactPhase::Enter, state.A, state.B});
            else if (wasTouching) TriggerEvents.push_back({ContactPhase::Exit, state.A, state.B});
            state.Touching = now;
        }
        for (auto it = TriggerPairs.begin(); it != TriggerPairs.end();) {
            if (it->second.Seen == StepCount) {
                ++it;
                continue;
            }
            // Unlike collisions, a trigger pair ends at the first step without contacts.
            if (it->second.Touching) TriggerEvents.push_back({ContactPhase::Exit, it->second.A, it->second.B});
            it = TriggerPairs.erase(it);
        }
    }

    // One fixed step. The order carries meaning: damping and recording, wheel forces, the
    // simulation, corrections, and events last, so that they describe the final poses.
    void Step(float dt) {
        if (InStep) return;
        // Cleared before the time step is tested, so a refused step does not leave the old events
        // to be handled a second time.
        TriggerEvents.clear();
        CollisionEvents.clear();
        if (!(dt > 0) || !std::isfinite(dt)) {
            LogWarning("Step needs a positive time step");
            return;
        }
        // Comes before InStep is set and before the wheels cast their rays, so that both see every
        // box.
        FlushClusters();
        InStep = true;
        // Marks the pairs seen in this step; it has to change between steps, or ended pairs would
        // look current.
        ++StepCount;
        PreStep(dt);
        StepWheels(dt);
        // With no substeps allowed, Bullet advances once by exactly dt and does not split or save
        // up time.
        World->stepSimulation(dt, 0, dt);
        PostStep();
        CollectEvents();
        InStep = false;
    }

    // Carries out all four modes. `arm` runs from the centre of mass to the point in world axes
    // and counts just when atPoint is set; callers have ruled out kinematic bodies.
    void ApplyForce(BodyRec& b, glm::vec3 force, glm::vec3 arm, bool atPoint, ForceMode mode) {
        btRigidBody& r = *b.Dyn->Rigid;
        const float mass = b.Dyn->Mass;
        const btVector3 f = ToBt(force);
        const btVector3 rel = ToBt(arm);
        switch (mode) {
            case ForceMode::Force: atPoint ? r.applyForce(f, rel) : r.applyCentralForce(f); break;
            // Multiplying by the mass cancels the division Bullet will do: an acceleration of 2 on
            // 1000 kg is applied as a force of 2000. Forces wait for the next step, while impulses
            // change the velocity at once.
            case ForceMode::Acceleration: atPoint ? r.applyForce(f * mass, rel) : r.applyCentralForce(f * mass); break;
            case ForceMode::Impulse: atPoint ? r.applyImpulse(f, rel) : r.applyCentralImpulse(f); break;
            case ForceMode::VelocityChange:
                atPoint ? r.applyImpulse(f * mass, rel) : r.applyCentralImpulse(f * mass);
                break;
        }
        // A sleeping body would otherwise not react.
        r.activate();
    }

    void ApplyTorque(BodyRec& b, glm::vec3 torque, ForceMode mode) {
        btRigidBody& r = *b.Dyn->Rigid;
        const btVector3 t = ToBt(torque);
        switch (mode) {
            case ForceMode::Force: r.applyTorque(t); break;
            case ForceMode::Impulse: r.applyTorqueImpulse(t); break;
            // Only the inverse tensor is at hand, so it is inverted back; the torque then gives
            // the asked acceleration whatever the inertia.
            case ForceMode::Acceleration: r.applyTorque(r.getInvInertiaTensorWorld().inverse() * t); break;
            // A plain addition to the velocity, as no inertia has a say in it.
            case ForceMode::VelocityChange: r.setAngularVelocity(r.getAngularVelocity() + t); break;
        }
        r.activate();
    }
};

// ---- public surface ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type and can be destroyed.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const { return _impl->Gravity; }

// Takes effect from the next step. Sleeping bodies get the new value but are not woken, so they
// stay where they are until something else wakes them.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _impl->Gravity = gravity;
    _impl->World->setGravity(ToBt(gravity));
    // Sleeping bodies keep their own copy of gravity; give it to every body that uses it.
    for (std::uint32_t bi : _impl->DynamicBodies) {
        const BodyRec& b = _impl->Bodies[bi];
        // Bodies without gravity keep their zero.
        if (b.UseGravity) b.Dyn->Rigid->setGravity(ToBt(gravity));
    }
}

// Adds the time spent, refused calls included, to a running total that is not reset.
void PhysicsWorld::Step(float dt) {
    const auto start = std::chrono::steady_clock::now();
    _impl->Step(dt);
    _impl->StepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
double PhysicsWorld::StepSeconds() const { return _impl->StepSeconds; }
std::uint64_t PhysicsWorld::StepCount() const { return _impl->StepCount; }
// Counts simulation objects, not bodies: a whole cluster of boxes is one, and each trigger on a
// moving body is another.
int PhysicsWorld::SimulationObjectCount() const { return _impl->World->getNumCollisionObjects(); }
int PhysicsWorld::OverlappingPairCount() const { return _impl->World->getPairCache()->getNumOverlappingPairs(); }

// Changes the matrix in both directions and then makes Bullet ask the pair filter again for every
// object in the two layers.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        LogWarning("SetLayerCollision: layers are 0..31");
        return;
    }
    if (_impl->InStep) {
        LogWarning("SetLayerCollision during Step is refused");
        return;
    }
    auto& m = _impl->Matrix;
    // One row is enough to see whether anything changes, because the matrix is symmetric; an
    // unchanged call spares the costly walk below.
    const std::uint32_t before = m[layerA];
    if (collide) {
        m[layerA] |= LayerBit(layerB);
        m[layerB] |= LayerBit(layerA);
    } else {
        m[layerA] &= ~LayerBit(layerB);
        m[layerB] &= ~LayerBit(layerA);
    }
    if (before == m[layerA]) return;
    // Walks all records, hidden ones too, as those are what brings the clusters of the layer
    // along.
    for (std::uint32_t i = 0; i < _impl->Bodies.size(); ++i) {
        BodyRec& b = _impl->Bodies[i];
        if (b.Alive && (b.Layer == layerA || b.Layer == layerB)) _impl->Reinsert(b);
    }
}

// Layers out of range collide with nothing; the mask below is 0 for them in the same way.
bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (_impl->Matrix[layerA] & LayerBit(layerB)) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? _impl->Matrix[layer] : 0u;
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) { return _impl->CreateBody(desc); }

// A stale id is passed over silently, so destroying twice does no harm. Touching partners get no
// Exit event for the lost body.
void PhysicsWorld::DestroyBody(BodyId body) {
    if (_impl->InStep) {
        LogWarning("DestroyBody during Step is refused");
        return;
    }
    if (_impl->Body(body)) _impl->DestroyBody(body.Index);
}

bool PhysicsWorld::IsValid(BodyId body) const { return _impl->Body(body) != nullptr; }

// An invalid id reads as Static; IsValid tells the two apart.
BodyType PhysicsWorld::GetBodyType(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b ? b->Type : BodyType::Static;
}

// 0 is both the default handle and the answer for an invalid id.
std::uint64_t PhysicsWorld::GetBodyUserHandle(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b ? b->User : 0;
}

void PhysicsWorld::SetBodyUserHandle(BodyId body, std::uint64_t handle) {
    if (BodyRec* b = _impl->BodyForChange(body, "SetBodyUserHandle")) b->User = handle;
}

int PhysicsWorld::GetLayer(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b ? b->Layer : 0;
}

// The new layer is stored first, because both the re-insertion and the choice of cluster read it
// from the record.
void PhysicsWorld::SetLayer(BodyId body, int layer) {
    BodyRec* b = _impl->BodyForChange(body, "SetLayer");
    if (!b) return;
    if (!ValidLayer(layer)) {
        LogWarning("SetLayer: layers are 0..31");
        return;
    }
    if (b->Layer == layer) return;
    b->Layer = static_cast<std::uint8_t>(layer);
    _impl->Reinsert(*b);
    // Clustered boxes move to the cluster of their new layer.
    for (const std::uint32_t ci : b->Colliders) {
        if (_impl->Colliders[ci].Cluster < 0) continue;
        // The hidden body of the old cluster keeps its layer for the boxes that remain there.
        _impl->LeaveCluster(ci);
        _impl->JoinCluster(ci);
    }
}

// Adds to a finished body. A solid on a dynamic body changes its centre of mass and inertia but
// not its mass; the returned id is invalid if the collider was refused.
ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    BodyRec* b = _impl->BodyForChange(body, "AddCollider");
    if (!b) return {};
    const int index = _impl->CreateColliderRecord(body.Index, desc);
    if (index < 0) return {};
    ColliderRec& c = _impl->Colliders[index];
    // Triggers weigh nothing, so they do not call for a rebuild.
    if (b->Type == BodyType::Dynamic && !c.IsTrigger) _impl->RebuildDynamic(*b);
    if (c.Object) {
        _impl->AddObjectToWorld(c, *b);
        // The object was added at the origin; this moves it to the body and refreshes its bounds.
        _impl->SyncOwnObjects(*b);
    } else if (c.Clustered) {
        _impl->JoinCluster(static_cast<std::uint32_t>(index));
    }
    return _impl->ColliderIdOf(static_cast<std::uint32_t>(index));
}

// The body remains, even without any colliders. A stale id is passed over silently.
void PhysicsWorld::RemoveCollider(ColliderId collider) {
    ColliderRec* c = _impl->Collider(collider);
    if (!c) return;
    if (_impl->InStep) {
        LogWarning("RemoveCollider during Step is refused");
        return;
    }
    BodyRec& b = _impl->Bodies[c->Body];
    // Asked now, since releasing the collider resets its trigger flag and its body.
    const bool solidOfDynamic = b.Type == BodyType::Dynamic && !c->IsTrigger;
    _impl->ForgetPairsOf(c->Body, static_cast<int>(collider.Index));
    b.Colliders.erase(collider.Index);
    _impl->ReleaseCollider(collider.Index);
    if (solidOfDynamic) _impl->RebuildDynamic(b);
}

bool PhysicsWorld::IsValid(ColliderId collider) const { return _impl->Collider(collider) != nullptr; }

BodyId PhysicsWorld::GetColliderBody(ColliderId collider) const {
    const ColliderRec* c = _impl->Collider(collider);
    return c ? _impl->BodyIdOf(c->Body) : BodyId{};
}

// In the order they were added; removal keeps the order of the rest. An invalid body gives an
// empty list.
std::vector<ColliderId> PhysicsWorld::GetColliders(BodyId body) const {
    std::vector<ColliderId> out;
    if (const BodyRec* b = _impl->Body(body))
        for (std::uint32_t ci : b->Colliders) out.push_back(_impl->ColliderIdOf(ci));
    return out;
}

ColliderInfo PhysicsWorld::GetColliderInfo(ColliderId collider) const {
    return _impl->Collider(collider) ? _impl->InfoOf(static_cast<int>(collider.Index)) : ColliderInfo{};
}

// Seen by later hits and events; those already handed out hold a copy of the old tag. Works during
// a step as well, since the simulation does not read tags.
void PhysicsWorld::SetColliderTag(ColliderId collider, const std::string& tag) {
    if (ColliderRec* c = _impl->Collider(collider)) c->Tag = _impl->InternTag(tag);
}

void PhysicsWorld::SetColliderUserHandle(ColliderId collider, std::uint64_t handle) {
    if (ColliderRec* c = _impl->Collider(collider)) c->UserHandle = handle;
}

// The body's origin and not its centre of mass. An invalid id gives the world's origin, which is
// no different from a body that is really there.
glm::vec3 PhysicsWorld::GetPosition(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b ? _impl->PositionOf(*b) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b ? _impl->RotationOf(*b) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// A teleport: the velocity is kept, nothing between the old and the new place is hit, and a
// sleeping body wakes.
void PhysicsWorld::SetPose(BodyId body, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = _impl->BodyForChange(body, "SetPose");
    if (!b) return;
    b->Position = position;
    b->Rotation = glm::normalize(rotation);
    if (b->Dyn) {
        b->Dyn->Rigid->setWorldTransform(MakeTransform(position, rotation) * b->Dyn->CenterFrame);
        // Setting the previous pose too keeps Bullet from deriving a velocity for a kinematic
        // body; MoveKinematic leaves it out on purpose.
        b->Dyn->Rigid->setInterpolationWorldTransform(b->Dyn->Rigid->getWorldTransform());
        if (b->Dyn->Rigid->getBroadphaseHandle()) _impl->World->updateSingleAabb(b->Dyn->Rigid.get());
        b->Dyn->Rigid->activate();
    }
    // For a static body this is the whole move, including its boxes' change of cluster; for a
    // dynamic one it brings the triggers along.
    _impl->SyncOwnObjects(*b);
}

void PhysicsWorld::MoveKinematic(BodyId body, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = _impl->BodyForChange(body, "MoveKinematic");
    if (!b) return;
    if (!b->Kinematic) {
        LogWarning("MoveKinematic needs a kinematic body; use SetPose to teleport others");
        return;
    }
    // The simulation derives the velocity from the old pose it kept, so the move pushes.
    b->Dyn->Rigid->setWorldTransform(MakeTransform(position, rotation) * b->Dyn->CenterFrame);
}

// A kinematic body gives its stored mass, although the simulation treats it as immovable; static
// and invalid ones give 0.
float PhysicsWorld::GetMass(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Type == BodyType::Dynamic ? b->Dyn->Mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId body, float mass) {
    BodyRec* b = _impl->DynamicForChange(body, "SetMass");
    if (!b) return;
    if (!(mass > 0)) {
        LogWarning("SetMass: mass must be positive");
        return;
    }
    b->Dyn->Mass = mass;
    // The inertia and the centre frame are worked out again from the new mass; writing the field
    // alone would not reach the simulation.
    _impl->RebuildDynamic(*b);
}

// In the body's frame: either the value set or the volume centroid.
glm::vec3 PhysicsWorld::GetCenterOfMass(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Dyn ? ToGlm(b->Dyn->CenterFrame.getOrigin()) : glm::vec3(0.0f);
}

// The given centre holds through later changes of colliders, until ResetCenterOfMass; the inertia
// is worked out about it anew.
void PhysicsWorld::SetCenterOfMass(BodyId body, glm::vec3 localCenter) {
    BodyRec* b = _impl->DynamicForChange(body, "SetCenterOfMass");
    if (!b) return;
    b->Dyn->ComOverride = localCenter;
    _impl->RebuildDynamic(*b);
}

void PhysicsWorld::ResetCenterOfMass(BodyId body) {
    BodyRec* b = _impl->DynamicForChange(body, "ResetCenterOfMass");
    if (!b) return;
    b->Dyn->ComOverride.reset();
    _impl->RebuildDynamic(*b);
}

// A static body has no centre of mass here, so its origin is given.
glm::vec3 PhysicsWorld::GetWorldCenterOfMass(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    if (!b) return glm::vec3(0.0f);
    return b->Dyn ? ToGlm(b->Dyn->Rigid->getCenterOfMassPosition()) : b->Position;
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Kinematic;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
    BodyRec* b = _impl->DynamicForChange(body, "SetKinematic");
    if (!b || b->Kinematic == kinematic) return;
    // Out of the world while flags and mass change, since Bullet sorts a body into its lists when
    // it is added.
    _impl->World->removeRigidBody(b->Dyn->Rigid.get());
    b->Kinematic = kinematic;
    // Speed from the old mode does not carry over in either direction.
    b->Dyn->Rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->Dyn->Rigid->setAngularVelocity(btVector3(0, 0, 0));
    _impl->ApplyKinematicFlags(*b);
    _impl->RebuildDynamic(*b);
    // RebuildDynamic puts back just what it took out itself, and the body was out already, so it
    // has to be added here.
    _impl->AddRigidToWorld(*b);
}

bool PhysicsWorld::GetUseGravity(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->UseGravity;
}

void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity) {
    BodyRec* b = _impl->DynamicForChange(body, "SetUseGravity");
    if (!b) return;
    b->UseGravity = useGravity;
    int flags = b->Dyn->Rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag keeps Bullet from handing the world's gravity to this body later, and the
    // setGravity below changes the value it uses right now; both are needed.
    if (!useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    b->Dyn->Rigid->setFlags(flags);
    b->Dyn->Rigid->setGravity(useGravity ? ToBt(_impl->Gravity) : btVector3(0, 0, 0));
    b->Dyn->Rigid->activate();
}

void PhysicsWorld::SetDamping(BodyId body, float linear, float angular) {
    BodyRec* b = _impl->DynamicForChange(body, "SetDamping");
    if (!b) return;
    // Negative damping would speed the body up, so it becomes 0. The next PreStep uses the new
    // values.
    b->Dyn->LinearDamping = std::max(0.0f, linear);
    b->Dyn->AngularDamping = std::max(0.0f, angular);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Dyn ? ToGlm(b->Dyn->Rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

// Ignored without a warning for kinematic bodies, whose velocity comes from their moves.
void PhysicsWorld::SetVelocity(BodyId body, glm::vec3 velocity) {
    BodyRec* b = _impl->DynamicForChange(body, "SetVelocity");
    if (!b || b->Kinematic) return;
    b->Dyn->Rigid->setLinearVelocity(ToBt(velocity));
    b->Dyn->Rigid->activate();
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Dyn ? ToGlm(b->Dyn->Rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId body, glm::vec3 velocity) {
    BodyRec* b = _impl->DynamicForChange(body, "SetAngularVelocity");
    if (!b || b->Kinematic) return;
    b->Dyn->Rigid->setAngularVelocity(ToBt(velocity));
    b->Dyn->Rigid->activate();
}

// The velocity of the body's material at the point, turning included. Static and invalid bodies
// give zero.
glm::vec3 PhysicsWorld::GetPointVelocity(BodyId body, glm::vec3 worldPoint) const {
    const BodyRec* b = _impl->Body(body);
    if (!b || !b->Dyn) return glm::vec3(0.0f);
    return ToGlm(b->Dyn->Rigid->getVelocityInLocalPoint(ToBt(worldPoint) - b->Dyn->Rigid->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForce(BodyId body, glm::vec3 force, ForceMode mode) {
    BodyRec* b = _impl->DynamicForChange(body, "AddForce");
    if (b && !b->Kinematic) _impl->ApplyForce(*b, force, glm::vec3(0.0f), false, mode);
}

// Turns the vector from the body's axes into the world's once, at the call; a force does not go on
// turning with the body during the step.
void PhysicsWorld::AddRelativeForce(BodyId body, glm::vec3 localForce, ForceMode mode) {
    BodyRec* b = _impl->DynamicForChange(body, "AddRelativeForce");
    if (b && !b->Kinematic) _impl->ApplyForce(*b, _impl->RotationOf(*b) * localForce, glm::vec3(0.0f), false, mode);
}

// A point away from the centre of mass gives a turn as well as a push, hence the arm measured from
// the world centre.
void PhysicsWorld::AddForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    BodyRec* b = _impl->DynamicForChange(body, "AddForceAtPosition");
    if (b && !b->Kinematic)
        _impl->ApplyForce(*b, force, worldPoint - ToGlm(b->Dyn->Rigid->getCenterOfMassPosition()), true, mode);
}

void PhysicsWorld::AddTorque(BodyId body, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = _impl->DynamicForChange(body, "AddTorque");
    if (b && !b->Kinematic) _impl->ApplyTorque(*b, torque, mode);
}

void PhysicsWorld::AddRelativeTorque(BodyId body, glm::vec3 localTorque, ForceMode mode) {
    BodyRec* b = _impl->DynamicForChange(body, "AddRelativeTorque");
    if (b && !b->Kinematic) _impl->ApplyTorque(*b, _impl->RotationOf(*b) * localTorque, mode);
}

// True just for a body that really sleeps; one that is merely slow and about to sleep counts as
// awake.
bool PhysicsWorld::IsSleeping(BodyId body) const {
    const BodyRec* b = _impl->Body(body);
    return b && b->Dyn && b->Dyn->Rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyId body) {
    BodyRec* b = _impl->DynamicForChange(body, "Sleep");
    // Bodies that must stay active are left alone, as forcing the state would undo that setting.
    if (!b || b->Kinematic || !b->CanSleep) return;
    b->Dyn->Rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->Dyn->Rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->Dyn->Rigid->forceActivationState(ISLAND_SLEEPING);
}

// The forced form is needed for kinematic bodies, which the plain call passes over.
void PhysicsWorld::WakeUp(BodyId body) {
    BodyRec* b = _impl->DynamicForChange(body, "WakeUp");
    if (b) b->Dyn->Rigid->activate(true);
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, TriggerQuery triggers) const {
    // -1 leaves no body out. `hit` keeps its old content when nothing is found.
    return _impl->CastRay(origin, direction, maxDistance, layerMask, triggers, -1, hit);
}

// Colliders that a ball touches or contains, each once, in the order Bullet finds them. The ball
// is a temporary object that is tested against the world and not added to it.
std::vector<ColliderInfo> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                      TriggerQuery triggers) const {
    struct Callback final : btCollisionWorld::ContactResultCallback {
        const Impl* World = nullptr;
        const btCollisionObject* Probe = nullptr;
        std::uint32_t LayerMask = kAllLayers;
        TriggerQuery Triggers = TriggerQuery::Ignore;
        std::vector<int> Found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The user index of a cluster is its hidden body, so boxes are filtered by layer here
            // and told apart by child below.
            return o != Probe && World->QueryAccepts(*o, LayerMask, Triggers, -1);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Contacts are also reported for shapes that are near but apart; just those at zero
            // distance or less overlap.
            if (cp.getDistance() > 0) return 0;
            // Bullet may hand over the two sides in either order, and the child number has to come
            // from the side that is not the probe.
            const bool probeIs0 = w0->getCollisionObject() == Probe;
            const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
            const int collider = World->ColliderOf(*other, probeIs0 ? index1 : index0);
            // One collider can report several points, so it is added the first time alone.
            if (collider >= 0 && std::find(Found.begin(), Found.end(), collider) == Found.end())
                Found.push_back(collider);
            return 0;
        }
    };
    std::vector<ColliderInfo> out;
    // Zero, negative and NaN radii find nothing.
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(-1);
    probe.setUserIndex2(-1);
    Callback cb;
    cb.World = _impl.get();
    cb.Probe = &probe;
    cb.LayerMask = layerMask;
    cb.Triggers = triggers;
    // Brings in boxes that were added or moved since the last step.
    _impl->FlushClusters();
    _impl->World->contactTest(&probe, cb);
    out.reserve(cb.Found.size());
    for (int c : cb.Found) out.push_back(_impl->InfoOf(c));
    return out;
}

// The list belongs to the world and is cleared by the next Step; copy what has to last longer.
const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return _impl->TriggerEvents; }
const std::vector<CollisionEvent>& PhysicsWorld::CollisionEvents() const { return _impl->CollisionEvents; }

// Needs a dynamic body, kinematic ones included. The pose is worked out at once, so that the wheel
// can be drawn before the first step, and the body is woken so that the new wheel is simulated.
WheelId PhysicsWorld::CreateWheel(BodyId body, glm::vec3 localCenter) {
    BodyRec* b = _impl->DynamicForChange(body, "CreateWheel");
    if (!b) return {};
    const std::uint32_t index = Allocate(_impl->Wheels, _impl->FreeWheels);
    WheelRec& w = _impl->Wheels[index];
    w.Wheel = std::make_unique<WheelCollider>(body, localCenter);
    detail::WheelSolver::UpdatePose(*w.Wheel, _impl->PositionOf(*b), _impl->RotationOf(*b));
    b->Dyn->Wheels.push_back(index);
    b->Dyn->Rigid->activate(true);
    return {index, w.Generation};
}

// Taken off the body's list before it is released, as the step loops follow the list without
// testing whether a wheel is alive.
void PhysicsWorld::DestroyWheel(WheelId wheel) {
    if (!IsValid(wheel)) return;
    if (_impl->InStep) {
        LogWarning("DestroyWheel during Step is refused");
        return;
    }
    WheelRec& w = _impl->Wheels[wheel.Index];
    if (BodyRec* b = _impl->Body(w.Wheel->Body()); b && b->Dyn) std::erase(b->Dyn->Wheels, wheel.Index);
    _impl->ReleaseWheel(wheel.Index);
}

// Checks in the same order as the other ids: range, alive, generation. Wheels also end with their
// body, so an id can go stale without DestroyWheel.
bool PhysicsWorld::IsValid(WheelId wheel) const {
    return wheel.Index < _impl->Wheels.size() && _impl->Wheels[wheel.Index].Alive &&
           _impl->Wheels[wheel.Index].Generation == wheel.Generation;
}

// The pointer is good until the wheel or its body is destroyed; keep the id and ask again instead
// of storing it.
WheelCollider* PhysicsWorld::GetWheel(WheelId wheel) {
    return IsValid(wheel) ? _impl->Wheels[wheel.Index].Wheel.get() : nullptr;
}

const WheelCollider* PhysicsWorld::GetWheel(WheelId wheel) const {
    return IsValid(wheel) ? _impl->Wheels[wheel.Index].Wheel.get() : nullptr;
}

}  // namespace physics
