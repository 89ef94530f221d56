#pragma once
// Objects that never move (the city): registered once, bucketed into square cells on the
// ground plane, and grouped by mesh and blend mode so that each group becomes one
// instanced draw. Colours travel with each instance, so differently painted buildings of
// one mesh still share a draw.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/FrameData.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace render {

// Static objects on `layers` are left out beyond `distance` from `eye` (small things that the
// fog has all but swallowed); decided per cell, by the cell's nearest point.
struct DetailCut {
    glm::vec3 eye{0.0f};
    uint32_t layers = 0;
    float distance = 0.0f;
};

class StaticWorld {
public:
    explicit StaticWorld(float cellSize = 64.0f);

    StaticObjectId Add(MeshId mesh, const Bounds& meshBounds, const glm::mat4& world, const Material& material,
                       uint32_t layers);
    bool Remove(StaticObjectId id);
    // Removes every object drawn with `mesh`; returns how many.
    size_t RemoveMesh(MeshId mesh);
    void Clear();
    void SetCellSize(float cellSize);

    size_t ObjectCount() const { return _objects.size(); }
    size_t CellCount();
    size_t GroupCount();

    struct Counts {
        uint32_t visible = 0;
        uint32_t culled = 0;
        uint32_t cellsVisible = 0;
        uint32_t cellsTotal = 0;
    };
    // Appends the objects inside the frustum whose layers meet `cullingMask`: their
    // instances go to `instances`, one batch per group to `opaque` or `blended`.
    void Collect(const Frustum& frustum, uint32_t cullingMask, std::vector<InstanceData>& instances,
                 std::vector<DrawBatch>& opaque, std::vector<DrawBatch>& blended, Counts& counts,
                 const DetailCut& detail = DetailCut());

private:
    struct Object {
        StaticObjectId id;
        MeshId mesh;
        BlendMode blend;
        bool mirrored;
        uint32_t layers;
        Bounds worldBounds;
        InstanceData instance;
    };
    struct Group {
        MeshId mesh;
        BlendMode blend;
        bool mirrored;
        uint32_t layers;
        uint32_t objectCount = 0;
    };
    struct Block {
        Bounds bounds;
        uint32_t firstCell;  // into _blockCells
        uint32_t cellCount;
    };
    struct Box {
        glm::vec3 center;
        glm::vec3 half;
    };
    struct Run {  // consecutive objects of one group in one cell
        uint32_t begin;
        uint32_t count;
        uint32_t group;
        uint32_t layers;
    };
    struct Span {  // consecutive objects of one group in view
        uint32_t begin;
        uint32_t count;
        uint32_t group;
    };
    static constexpr int32_t kBlockSpan = 4;
    static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

    void Rebuild();
    void CollectCell(uint32_t cell, Containment state, uint8_t planes, const Frustum& frustum, uint32_t cullingMask);
    uint32_t ObjectsMatching(uint32_t cullingMask);

    float _cellSize;
    uint32_t _nextId = 1;
    std::vector<Object> _objects;
    std::unordered_map<uint32_t, size_t> _indexById;
    bool _dirty = false;

    // Built from _objects on demand. Objects are stored cell by cell (within a cell, group by
    // group), so that a view reads each cell it sees in one stretch of memory.
    std::vector<Box> _cellBoxes;  // per cell, the box round its objects (centre and half size)
    std::vector<uint32_t> _cellBegin;  // per cell, its first object (one extra at the end)
    std::vector<uint32_t> _cellLayers;  // per cell, the layers of all its objects
    std::vector<Block> _blocks;
    std::vector<uint32_t> _blockCells;  // cell indices, block by block
    // Blocks by grid position (row-major, kNoBlock where the city has none), so that a view
    // visits only the blocks under the box round its volume. Objects much wider than a cell
    // (ground sheets, whole road meshes) keep cells of their own outside the blocks, so that
    // no block's box reaches far past its square.
    std::vector<uint32_t> _blockGrid;
    int32_t _gridX0 = 0;
    int32_t _gridZ0 = 0;
    int32_t _gridWidth = 0;
    int32_t _gridDepth = 0;
    float _blockReach = 0.0f;
    std::vector<Block> _wideBlocks;
    std::vector<Group> _groups;
    std::vector<InstanceData> _instances;
    std::vector<Box> _boxes;
    std::vector<Run> _runs;             // cell by cell
    std::vector<uint32_t> _cellRunBegin;  // per cell, its first run (one extra at the end)
    std::vector<std::pair<uint32_t, uint32_t>> _matching;  // culling mask -> objects it admits

    // Scratch for the view being collected.
    std::vector<Span> _spans;  // what is in view, in visiting order (the first _spanCount)
    uint32_t _spanCount = 0;
    std::vector<uint32_t> _groupCount;  // per group, its objects in view (zero between views)
    std::vector<uint32_t> _groupStart;  // per group in view, where its stretch begins, then ends
    std::vector<uint32_t> _touched;     // the groups in view
};

}  // namespace render
