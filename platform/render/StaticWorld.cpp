#include "platform/render/StaticWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace render {

StaticWorld::StaticWorld(float cellSize) : _cellSize(cellSize > 0.0f ? cellSize : 64.0f) {}

StaticObjectId StaticWorld::Add(MeshId mesh, const Bounds& meshBounds, const glm::mat4& world,
                                const Material& material, uint32_t layers) {
    const StaticObjectId id{_nextId++};
    _indexById[id.value] = _objects.size();
    _objects.push_back(Object{id, mesh, material.Blend(), IsMirrored(world), layers, meshBounds.Transformed(world),
                              InstanceData::From(world, material)});
    _dirty = true;
    return id;
}

bool StaticWorld::Remove(StaticObjectId id) {
    const auto found = _indexById.find(id.value);
    if (found == _indexById.end()) {
        return false;
    }
    const size_t index = found->second;
    _indexById.erase(found);
    if (index + 1 != _objects.size()) {
        _objects[index] = _objects.back();
        _indexById[_objects[index].id.value] = index;
    }
    _objects.pop_back();
    _dirty = true;
    return true;
}

size_t StaticWorld::RemoveMesh(MeshId mesh) {
    std::vector<StaticObjectId> doomed;
    for (const auto& object : _objects) {
        if (object.mesh == mesh) {
            doomed.push_back(object.id);
        }
    }
    for (const auto id : doomed) {
        Remove(id);
    }
    return doomed.size();
}

void StaticWorld::Clear() {
    _objects.clear();
    _indexById.clear();
    _dirty = true;
}

void StaticWorld::SetCellSize(float cellSize) {
    if (cellSize > 0.0f && cellSize != _cellSize) {
        _cellSize = cellSize;
        _dirty = true;
    }
}

size_t StaticWorld::CellCount() {
    Rebuild();
    return _cells.size();
}

size_t StaticWorld::GroupCount() {
    Rebuild();
    return _groups.size();
}

void StaticWorld::Rebuild() {
    if (!_dirty) {
        return;
    }
    _dirty = false;
    _cells.clear();
    _groups.clear();
    _instances.clear();
    _bounds.clear();

    // Cells are keyed by their grid position; an object belongs to the cell of its centre,
    // and the cell's box grows to hold it whole.
    std::unordered_map<uint64_t, uint32_t> cellByKey;
    std::vector<std::pair<int32_t, int32_t>> cellGrid;
    std::vector<uint32_t> cellOf(_objects.size());
    for (size_t i = 0; i < _objects.size(); ++i) {
        const glm::vec3 c = _objects[i].worldBounds.Center();
        const auto gx = static_cast<int32_t>(std::floor(c.x / _cellSize));
        const auto gz = static_cast<int32_t>(std::floor(c.z / _cellSize));
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(gx)) << 32) | static_cast<uint32_t>(gz);
        auto [it, added] = cellByKey.try_emplace(key, static_cast<uint32_t>(_cells.size()));
        if (added) {
            _cells.push_back(Bounds::Empty());
            cellGrid.emplace_back(gx, gz);
        }
        _cells[it->second].Encapsulate(_objects[i].worldBounds);
        cellOf[i] = it->second;
    }

    // Blocks of kBlockSpan x kBlockSpan cells, so that a view rejects or accepts whole stretches
    // of the city with one test. A block's box holds its cells' boxes, so its verdict of
    // outside or inside holds for every cell in it.
    _blocks.clear();
    _blockCells.clear();
    {
        std::unordered_map<uint64_t, uint32_t> blockByKey;
        std::vector<uint32_t> blockOf(_cells.size());
        for (size_t c = 0; c < _cells.size(); ++c) {
            const int32_t bx = cellGrid[c].first >= 0 ? cellGrid[c].first / kBlockSpan
                                                      : (cellGrid[c].first - kBlockSpan + 1) / kBlockSpan;
            const int32_t bz = cellGrid[c].second >= 0 ? cellGrid[c].second / kBlockSpan
                                                       : (cellGrid[c].second - kBlockSpan + 1) / kBlockSpan;
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(bx)) << 32) | static_cast<uint32_t>(bz);
            auto [it, added] = blockByKey.try_emplace(key, static_cast<uint32_t>(_blocks.size()));
            if (added) {
                _blocks.push_back(Block{Bounds::Empty(), 0, 0});
            }
            _blocks[it->second].bounds.Encapsulate(_cells[c]);
            ++_blocks[it->second].cellCount;
            blockOf[c] = it->second;
        }
        uint32_t next = 0;
        for (Block& b : _blocks) {
            b.firstCell = next;
            next += b.cellCount;
            b.cellCount = 0;
        }
        _blockCells.resize(_cells.size());
        for (size_t c = 0; c < _cells.size(); ++c) {
            Block& b = _blocks[blockOf[c]];
            _blockCells[b.firstCell + b.cellCount++] = static_cast<uint32_t>(c);
        }
    }

    std::vector<uint32_t> order(_objects.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<uint32_t>(i);
    }
    const auto key = [&](uint32_t i) {
        const Object& o = _objects[i];
        return std::make_tuple(static_cast<int>(o.blend), o.mesh.value, o.mirrored, o.layers, cellOf[i], o.id.value);
    };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });

    // Runs: consecutive instances of one group in one cell, numbered in group order and listed
    // under their cell, so a view visits only the runs of the cells it sees.
    _runRefs.clear();
    _cellRunsBegin.assign(_cells.size() + 1, 0);
    _instances.reserve(order.size());
    _bounds.reserve(order.size());
    for (const uint32_t i : order) {
        const Object& o = _objects[i];
        if (_groups.empty() || _groups.back().mesh != o.mesh || _groups.back().blend != o.blend ||
            _groups.back().mirrored != o.mirrored || _groups.back().layers != o.layers) {
            _groups.push_back(Group{o.mesh, o.blend, o.mirrored, o.layers, 0});
        }
        const auto group = static_cast<uint32_t>(_groups.size() - 1);
        if (_runRefs.empty() || _runRefs.back().group != group || _runRefs.back().cell != cellOf[i]) {
            _runRefs.push_back(RunRef{group, cellOf[i], static_cast<uint32_t>(_instances.size()), 0});
            ++_cellRunsBegin[cellOf[i] + 1];
        }
        ++_runRefs.back().count;
        ++_groups.back().objectCount;
        _instances.push_back(o.instance);
        _bounds.push_back(o.worldBounds);
    }
    for (size_t c = 0; c < _cells.size(); ++c) {
        _cellRunsBegin[c + 1] += _cellRunsBegin[c];
    }
    _cellRuns.assign(_runRefs.size(), 0);
    std::vector<uint32_t> fill(_cellRunsBegin.begin(), _cellRunsBegin.end() - 1);
    for (uint32_t r = 0; r < _runRefs.size(); ++r) {
        _cellRuns[fill[_runRefs[r].cell]++] = r;
    }
}

void StaticWorld::Collect(const Frustum& frustum, uint32_t cullingMask, std::vector<InstanceData>& instances,
                          std::vector<DrawBatch>& opaque, std::vector<DrawBatch>& blended, Counts& counts) {
    Rebuild();
    _cellState.resize(_cells.size());
    counts.cellsTotal += static_cast<uint32_t>(_cells.size());
    _visibleRuns.clear();
    _cellPlanes.resize(_cells.size());
    for (const Block& block : _blocks) {
        uint8_t blockPlanes = 0;
        const Containment blockState = frustum.Classify(block.bounds, Frustum::kAllPlanes, blockPlanes);
        if (blockState == Containment::Outside) {
            continue;
        }
        for (uint32_t k = block.firstCell; k < block.firstCell + block.cellCount; ++k) {
            const uint32_t c = _blockCells[k];
            uint8_t cellPlanes = 0;
            Containment state = blockState;
            if (blockState == Containment::Intersects) {
                state = frustum.MayTouch(_cells[c]) ? frustum.Classify(_cells[c], blockPlanes, cellPlanes)
                                                    : Containment::Outside;
            }
            _cellState[c] = static_cast<uint8_t>(state);
            _cellPlanes[c] = cellPlanes;
            if (state == Containment::Outside) {
                continue;
            }
            ++counts.cellsVisible;
            _visibleRuns.insert(_visibleRuns.end(), _cellRuns.begin() + _cellRunsBegin[c],
                                _cellRuns.begin() + _cellRunsBegin[c + 1]);
        }
    }
    // Bucketed by group (a counting sort: groups are few, runs in view a few hundred), so
    // that each group's instances come in one stretch; within a group, cells keep the order
    // they were visited in, the same every frame for the same view.
    _groupStart.assign(_groups.size() + 1, 0);
    for (const uint32_t r : _visibleRuns) {
        ++_groupStart[_runRefs[r].group + 1];
    }
    for (size_t g = 0; g < _groups.size(); ++g) {
        _groupStart[g + 1] += _groupStart[g];
    }
    _sortedRuns.resize(_visibleRuns.size());
    for (const uint32_t r : _visibleRuns) {
        _sortedRuns[_groupStart[_runRefs[r].group]++] = r;
    }
    _visibleRuns.swap(_sortedRuns);

    uint32_t visible = 0;
    for (const Group& group : _groups) {
        if ((group.layers & cullingMask) != 0) {
            counts.culled += group.objectCount;
        }
    }
    size_t i = 0;
    while (i < _visibleRuns.size()) {
        const uint32_t g = _runRefs[_visibleRuns[i]].group;
        const Group& group = _groups[g];
        if ((group.layers & cullingMask) == 0) {
            while (i < _visibleRuns.size() && _runRefs[_visibleRuns[i]].group == g) {
                ++i;
            }
            continue;
        }
        const auto first = static_cast<uint32_t>(instances.size());
        for (; i < _visibleRuns.size() && _runRefs[_visibleRuns[i]].group == g; ++i) {
            const RunRef& run = _runRefs[_visibleRuns[i]];
            if (static_cast<Containment>(_cellState[run.cell]) == Containment::Inside) {
                instances.insert(instances.end(), _instances.begin() + run.begin,
                                 _instances.begin() + run.begin + run.count);
                continue;
            }
            const uint8_t planes = _cellPlanes[run.cell];
            uint8_t unused = 0;
            for (uint32_t o = run.begin; o < run.begin + run.count; ++o) {
                if (frustum.Classify(_bounds[o], planes, unused) != Containment::Outside) {
                    instances.push_back(_instances[o]);
                }
            }
        }
        const auto count = static_cast<uint32_t>(instances.size()) - first;
        visible += count;
        if (count > 0) {
            auto& target = group.blend == BlendMode::Opaque ? opaque : blended;
            target.push_back(DrawBatch{group.mesh, group.blend, group.mirrored, first, count});
        }
    }
    counts.visible += visible;
    counts.culled -= visible;
}

}  // namespace render
