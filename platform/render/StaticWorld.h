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
                 std::vector<DrawBatch>& opaque, std::vector<DrawBatch>& blended, Counts& counts);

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
    struct RunRef {
        uint32_t group;
        uint32_t cell;
        uint32_t begin;
        uint32_t count;
    };

    struct Block {
        Bounds bounds;
        uint32_t firstCell;  // into _blockCells
        uint32_t cellCount;
    };
    static constexpr int32_t kBlockSpan = 4;

    void Rebuild();

    float _cellSize;
    uint32_t _nextId = 1;
    std::vector<Object> _objects;
    std::unordered_map<uint32_t, size_t> _indexById;
    bool _dirty = false;

    // Built from _objects on demand: instances ordered by group, then by cell.
    std::vector<Bounds> _cells;
    std::vector<Block> _blocks;
    std::vector<uint32_t> _blockCells;  // cell indices, block by block
    std::vector<Group> _groups;
    std::vector<InstanceData> _instances;
    std::vector<Bounds> _bounds;
    std::vector<RunRef> _runRefs;         // every run, group by group
    std::vector<uint32_t> _cellRunsBegin;  // per cell, its first entry in _cellRuns (one extra at the end)
    std::vector<uint32_t> _cellRuns;       // run numbers, cell by cell
    std::vector<uint32_t> _visibleRuns;    // scratch: the runs of the cells in view
    std::vector<uint32_t> _sortedRuns;     // scratch: the same, group by group
    std::vector<uint32_t> _groupStart;     // scratch: where each group's runs begin
    std::vector<uint8_t> _cellState;  // Containment per cell, for the view being collected
    std::vector<uint8_t> _cellPlanes;  // the planes each cell straddles, for that view
};

}  // namespace render
