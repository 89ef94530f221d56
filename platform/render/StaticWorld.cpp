/*
 * Keeps the static objects and picks those in view as instanced batches. Add, Remove and the other
 * changes touch the object list and its id index and set a dirty flag; Rebuild, run at the start
 * of CellCount, GroupCount and Collect, derives the cells, blocks, groups and sorted instance
 * storage from that list. Collect then narrows down from blocks to cells to runs of objects, notes
 * what it finds as spans, and copies them so that each group fills one stretch. The spans and
 * counts are members, so two Collect calls on one world must not overlap.
 */
#include "platform/render/StaticWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace render {

// A size of 0, below 0 or NaN falls back to 64, since the size is later used as a divisor.
StaticWorld::StaticWorld(float cellSize) : _cellSize(cellSize > 0.0f ? cellSize : 64.0f) {}

// World bounds, mirroring and instance data are worked out once here, so a later change to the
// caller's matrix or material has no effect on the object.
StaticObjectId StaticWorld::Add(MeshId mesh, const Bounds& meshBounds, const glm::mat4& world,
                                const Material& material, uint32_t layers) {
    const StaticObjectId id{_nextId++};
    // Read before the push, when the size is still the slot the new object will get.
    _indexById[id.value] = _objects.size();
    _objects.push_back(Object{id, mesh, material.Blend(), IsMirrored(world), layers, meshBounds.Transformed(world),
                              InstanceData::From(world, material)});
    _dirty = true;
    return id;
}

// Fills the gap with the last object instead of shifting the rest. With ids 1, 2, 3 in slots 0 to
// 2, removing 1 moves 3 to slot 0 and re-points its index. An unknown id returns false and changes
// nothing.
bool StaticWorld::Remove(StaticObjectId id) {
    const auto found = _indexById.find(id.value);
    if (found == _indexById.end()) {
        return false;
    }
    const size_t index = found->second;
    _indexById.erase(found);
    // When the object is itself the last one, this must be skipped, or the index line would put
    // the id just erased back into the map.
    if (index + 1 != _objects.size()) {
        _objects[index] = _objects.back();
        _indexById[_objects[index].id.value] = index;
    }
    _objects.pop_back();
    _dirty = true;
    return true;
}

size_t StaticWorld::RemoveMesh(MeshId mesh) {
    // Ids are gathered first because Remove reorders the object list and would upset a loop over
    // it.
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

// The id counter is not reset, so ids from before the call do not name objects added after it.
void StaticWorld::Clear() {
    _objects.clear();
    _indexById.clear();
    _dirty = true;
}

void StaticWorld::SetCellSize(float cellSize) {
    // An unchanged size is ignored to spare a rebuild, and one that is not positive leaves the old
    // size in place.
    if (cellSize > 0.0f && cellSize != _cellSize) {
        _cellSize = cellSize;
        _dirty = true;
    }
}

// Includes the cells made for single wide objects.
size_t StaticWorld::CellCount() {
    Rebuild();
    return _cellBoxes.size();
}

size_t StaticWorld::GroupCount() {
    Rebuild();
    return _groups.size();
}

// Works in stages that build on each other: cells, blocks, groups, then storage order and runs.
// The object list is only read, so the slots in the id index stay valid.
void StaticWorld::Rebuild() {
    if (!_dirty) {
        return;
    }
    _dirty = false;
    std::vector<Bounds> cells;       // per cell, the box round its objects
    std::vector<uint32_t> wideCells;  // the cells of single wide objects
    _groups.clear();
    _instances.clear();
    _boxes.clear();
    _runs.clear();
    // The cached totals were counted from the groups just dropped.
    _matching.clear();

    // Cells are keyed by their grid position; an object belongs to the cell of its centre,
    // and the cell's box grows to hold it whole. An object wider than two cells gets a cell
    // of its own.
    const float wideLimit = 2.0f * _cellSize;
    std::unordered_map<uint64_t, uint32_t> cellByKey;
    // This list and cellWide run parallel to cells, so every push to cells needs one to both.
    std::vector<std::pair<int32_t, int32_t>> cellGrid;
    std::vector<bool> cellWide;
    std::vector<uint32_t> cellOf(_objects.size());
    for (size_t i = 0; i < _objects.size(); ++i) {
        const Bounds& b = _objects[i].worldBounds;
        const glm::vec3 size = b.Size();
        // Height does not count, so a tall, narrow object stays in the grid. With cells of 64 the
        // limit is 128; a wider object would swell the box of a shared cell and spoil its culling.
        if (std::max(size.x, size.z) > wideLimit) {
            cellOf[i] = static_cast<uint32_t>(cells.size());
            wideCells.push_back(cellOf[i]);
            cells.push_back(b);
            // A placeholder to keep the lists in step; wide cells are skipped before their grid
            // position is read.
            cellGrid.emplace_back(0, 0);
            cellWide.push_back(true);
            continue;
        }
        const glm::vec3 c = b.Center();
        // Floor, not truncation, keeps the cells on both sides of zero apart: with cells of 64, x
        // = -10 falls in cell -1 and x = 10 in cell 0.
        const auto gx = static_cast<int32_t>(std::floor(c.x / _cellSize));
        const auto gz = static_cast<int32_t>(std::floor(c.z / _cellSize));
        // The cast to 32 bits unsigned comes first, because a negative gz widened directly would
        // set the upper half and overwrite gx.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(gx)) << 32) | static_cast<uint32_t>(gz);
        auto [it, added] = cellByKey.try_emplace(key, static_cast<uint32_t>(cells.size()));
        if (added) {
            cells.push_back(Bounds::Empty());
            cellGrid.emplace_back(gx, gz);
            cellWide.push_back(false);
        }
        cells[it->second].Encapsulate(b);
        cellOf[i] = it->second;
    }

    // Blocks of kBlockSpan x kBlockSpan cells, so that a view rejects or accepts whole stretches
    // of the city with one test. A block's box holds its cells' boxes, so its verdict of
    // outside or inside holds for every cell in it.
    _blocks.clear();
    _blockCells.clear();
    _blockGrid.clear();
    _gridWidth = _gridDepth = 0;
    _blockReach = 0.0f;
    {
        // Rounds down for negative cells as well. If the span were 4, cells -4 to -1 would give
        // block -1 and -5 would give -2, where plain division would put -1 in block 0.
        const auto blockCoord = [](int32_t g) { return g >= 0 ? g / kBlockSpan : (g - kBlockSpan + 1) / kBlockSpan; };
        std::unordered_map<uint64_t, uint32_t> blockByKey;
        std::vector<std::pair<int32_t, int32_t>> blockGrid;
        std::vector<uint32_t> blockOf(cells.size(), kNoBlock);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cellWide[c]) {
                continue;
            }
            const int32_t bx = blockCoord(cellGrid[c].first);
            const int32_t bz = blockCoord(cellGrid[c].second);
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(bx)) << 32) | static_cast<uint32_t>(bz);
            auto [it, added] = blockByKey.try_emplace(key, static_cast<uint32_t>(_blocks.size()));
            if (added) {
                _blocks.push_back(Block{Bounds::Empty(), 0, 0});
                blockGrid.emplace_back(bx, bz);
            }
            _blocks[it->second].bounds.Encapsulate(cells[c]);
            ++_blocks[it->second].cellCount;
            blockOf[c] = it->second;
        }
        uint32_t next = 0;
        // Turns the counts into start positions, 3 and 2 cells giving starts 0 and 3, then zeroes
        // each count for use as a write cursor below.
        for (Block& b : _blocks) {
            b.firstCell = next;
            next += b.cellCount;
            b.cellCount = 0;
        }
        _blockCells.resize(next);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (blockOf[c] == kNoBlock) {
                continue;
            }
            Block& b = _blocks[blockOf[c]];
            // The cursor ends at the block's full cell count again.
            _blockCells[b.firstCell + b.cellCount++] = static_cast<uint32_t>(c);
        }
        // The wide objects' cells, bucketed by centre into blocks of their own, twice as wide.
        _wideBlocks.clear();
        std::unordered_map<uint64_t, std::vector<uint32_t>> wideByKey;
        // Keeps the keys in the order first seen, so the order of the wide blocks does not hang on
        // how the hash map iterates.
        std::vector<uint64_t> wideKeys;
        const float wideSide = 2.0f * _cellSize * static_cast<float>(kBlockSpan);
        for (const uint32_t c : wideCells) {
            const glm::vec3 centre = cells[c].Center();
            const auto bx = static_cast<int32_t>(std::floor(centre.x / wideSide));
            const auto bz = static_cast<int32_t>(std::floor(centre.z / wideSide));
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(bx)) << 32) | static_cast<uint32_t>(bz);
            // From here to the end of the loop body, cells means this key's bucket and hides the
            // outer list of boxes.
            auto& cells = wideByKey[key];
            if (cells.empty()) {
                wideKeys.push_back(key);
            }
            cells.push_back(c);
        }
        for (const uint64_t key : wideKeys) {
            // Appended behind the cells of the grid blocks, so both kinds of block share one index
            // list.
            Block b{Bounds::Empty(), static_cast<uint32_t>(_blockCells.size()), 0};
            for (const uint32_t c : wideByKey[key]) {
                b.bounds.Encapsulate(cells[c]);
                _blockCells.push_back(c);
                ++b.cellCount;
            }
            _wideBlocks.push_back(b);
        }

        // With no grid blocks the width stays 0, which sends Collect to the plain block list.
        if (!_blocks.empty()) {
            int32_t x0 = INT32_MAX, z0 = INT32_MAX, x1 = INT32_MIN, z1 = INT32_MIN;
            for (const auto& [bx, bz] : blockGrid) {
                x0 = std::min(x0, bx);
                z0 = std::min(z0, bz);
                x1 = std::max(x1, bx);
                z1 = std::max(z1, bz);
            }
            _gridX0 = x0;
            _gridZ0 = z0;
            _gridWidth = x1 - x0 + 1;
            _gridDepth = z1 - z0 + 1;
            // A full table over the extent of the blocks, so its size follows how far apart they
            // lie, not how many there are. Squares without a block hold kNoBlock.
            _blockGrid.assign(static_cast<size_t>(_gridWidth) * static_cast<size_t>(_gridDepth), kNoBlock);
            const float side = _cellSize * static_cast<float>(kBlockSpan);
            for (uint32_t index = 0; index < _blocks.size(); ++index) {
                const auto [bx, bz] = blockGrid[index];
                _blockGrid[static_cast<size_t>(bz - z0) * static_cast<size_t>(_gridWidth) + static_cast<size_t>(bx - x0)] =
                    index;
                const Bounds& b = _blocks[index].bounds;
                const float sx = static_cast<float>(bx) * side;
                const float sz = static_cast<float>(bz) * side;
                // The furthest a block's box sticks out past its square, as objects are placed by
                // their centre. With a side of 256, block 0 and a box ending at x = 270, the reach
                // is 14. Objects wider than two cells are left out, so it stays within about one
                // cell.
                _blockReach = std::max({_blockReach, sx - b.min.x, b.max.x - (sx + side), sz - b.min.z,
                                        b.max.z - (sz + side)});
            }
        }
    }

    // Groups: one per mesh, blend, mirroring and layers, numbered in a fixed order.
    std::vector<uint32_t> order(_objects.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<uint32_t>(i);
    }
    const auto groupKey = [&](uint32_t i) {
        const Object& o = _objects[i];
        return std::make_tuple(static_cast<int>(o.blend), o.mesh.value, o.mirrored, o.layers);
    };
    // The id settles ties, so the result does not depend on the order of the object list, which
    // Remove changes.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const auto ka = groupKey(a);
        const auto kb = groupKey(b);
        return ka != kb ? ka < kb : _objects[a].id.value < _objects[b].id.value;
    });
    std::vector<uint32_t> groupOf(_objects.size());
    for (const uint32_t i : order) {
        const Object& o = _objects[i];
        // Equal keys are adjacent after the sort, so comparing with the last group is enough.
        if (_groups.empty() || _groups.back().mesh != o.mesh || _groups.back().blend != o.blend ||
            _groups.back().mirrored != o.mirrored || _groups.back().layers != o.layers) {
            _groups.push_back(Group{o.mesh, o.blend, o.mirrored, o.layers, 0});
        }
        groupOf[i] = static_cast<uint32_t>(_groups.size() - 1);
        ++_groups.back().objectCount;
    }

    // Storage order: cell by cell, then group by group, then by id.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        // Puts the objects of one cell and group side by side, which is what lets a run be a start
        // and a count.
        return std::tie(cellOf[a], groupOf[a], _objects[a].id.value) <
               std::tie(cellOf[b], groupOf[b], _objects[b].id.value);
    });
    // Counts go one slot up so that the running sum turns them into starts, with the end of cell c
    // at c + 1. Cells of 2, 0 and 3 objects give 0, 2, 0, 3 and then 0, 2, 2, 5.
    _cellBegin.assign(cells.size() + 1, 0);
    _cellRunBegin.assign(cells.size() + 1, 0);
    uint32_t runCell = kNoBlock;  // the cell of the last run
    _cellLayers.assign(cells.size(), 0);
    _instances.reserve(order.size());
    _boxes.reserve(order.size());
    for (const uint32_t i : order) {
        const Object& o = _objects[i];
        ++_cellBegin[cellOf[i] + 1];
        // The union of the layers lets a view skip the whole cell with one test.
        _cellLayers[cellOf[i]] |= o.layers;
        _instances.push_back(o.instance);
        _boxes.push_back(Box{o.worldBounds.Center(), o.worldBounds.Size() * 0.5f});
        // Runs: consecutive objects of one group in one cell.
        if (_runs.empty() || _runs.back().group != groupOf[i] || runCell != cellOf[i]) {
            _runs.push_back(Run{static_cast<uint32_t>(_instances.size() - 1), 0, groupOf[i], o.layers});
            ++_cellRunBegin[cellOf[i] + 1];
            runCell = cellOf[i];
        }
        ++_runs.back().count;
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        _cellBegin[c + 1] += _cellBegin[c];
        _cellRunBegin[c + 1] += _cellRunBegin[c];
    }
    _cellBoxes.resize(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
        _cellBoxes[c] = Box{cells[c].Center(), cells[c].Size() * 0.5f};
    }
}

// Adds the objects of one cell to the spans of the current Collect. A cell wholly inside is taken
// run by run; otherwise each object in a matching run is tested against the given planes.
void StaticWorld::CollectCell(uint32_t cell, Containment state, uint8_t planes, const Frustum& frustum,
                              uint32_t cullingMask) {
    if ((_cellLayers[cell] & cullingMask) == 0) {
        return;
    }
    // What is in view is noted as stretches of one group (a whole run of a cell inside the
    // view, or the objects of a run that pass the test, joined where they follow each other)
    // and counted per group, for the copy to put each group in one stretch.
    const auto take = [this](uint32_t begin, uint32_t count, uint32_t group) {
        // Extends the last span when the new stretch directly follows it in storage. Objects 5, 6
        // and 8 of one group become the spans (5, 2) and (8, 1), which means fewer copies later.
        if (_spanCount > 0) {
            Span& last = _spans[_spanCount - 1];
            if (last.group == group && last.begin + last.count == begin) {
                last.count += count;
                _groupCount[group] += count;
                return;
            }
        }
        __builtin_prefetch(&_instances[begin]);
        _spans[_spanCount++] = Span{begin, count, group};
        // A zero count marks the first sight of a group in this call, so it is listed once. This
        // needs the counts to be zero between calls, which the end of Collect sees to.
        if (_groupCount[group] == 0) {
            _touched.push_back(group);
        }
        _groupCount[group] += count;
    };
    const uint32_t runsEnd = _cellRunBegin[cell + 1];
    if (state == Containment::Inside) {
        for (uint32_t r = _cellRunBegin[cell]; r < runsEnd; ++r) {
            const Run& run = _runs[r];
            if ((run.layers & cullingMask) != 0) {
                take(run.begin, run.count, run.group);
            }
        }
        return;
    }
    // Inside the cell's box, so only the planes the cell straddles can cut an object.
    for (uint32_t r = _cellRunBegin[cell]; r < runsEnd; ++r) {
        const Run& run = _runs[r];
        if ((run.layers & cullingMask) == 0) {
            continue;
        }
        for (uint32_t o = run.begin; o < run.begin + run.count; ++o) {
            if (!frustum.OutsideAny(_boxes[o].center, _boxes[o].half, planes)) {
                take(o, 1, run.group);
            }
        }
    }
}

// Appends to the three lists and adds to the counts without clearing them, so a caller can gather
// several calls into the same ones.
void StaticWorld::Collect(const Frustum& frustum, uint32_t cullingMask, std::vector<InstanceData>& instances,
                          std::vector<DrawBatch>& opaque, std::vector<DrawBatch>& blended, Counts& counts,
                          const DetailCut& detail) {
    Rebuild();
    counts.cellsTotal += static_cast<uint32_t>(_cellBoxes.size());
    // One slot per object is enough: a cell belongs to one block and is visited at most once, so
    // there cannot be more spans than instances.
    _spans.resize(_instances.size());
    _spanCount = 0;
    // Resizing does not clear entries already there; they are zero because the previous call reset
    // the groups it touched.
    _groupCount.resize(_groups.size());
    _groupStart.resize(_groups.size());
    _touched.clear();
    // Squared once here, to compare with squared distances and avoid a root per cell.
    const float detailReach = detail.distance * detail.distance;
    const auto visitCell = [&](uint32_t c, Containment state, uint8_t planes) {
        // Counted before the layer tests, so it includes cells that end up adding no object.
        ++counts.cellsVisible;
        uint32_t mask = cullingMask;
        if ((_cellLayers[c] & detail.layers & mask) != 0) {
            // Small things are left out of cells that lie wholly beyond the detail distance.
            const Box& box = _cellBoxes[c];
            // The point of the cell's box closest to the eye, or the eye itself when it is inside.
            // For a box starting 100 straight ahead and a detail distance of 80, 10000 exceeds
            // 6400 and the detail layers are dropped.
            const glm::vec3 nearest = glm::clamp(detail.eye, box.center - box.half, box.center + box.half);
            const glm::vec3 d = nearest - detail.eye;
            if (glm::dot(d, d) > detailReach) {
                mask &= ~detail.layers;
            }
        }
        CollectCell(c, state, planes, frustum, mask);
    };
    const auto visitBlock = [&](const Block& block) {
        uint8_t blockPlanes = 0;
        const Containment blockState = frustum.Classify(block.bounds, Frustum::kAllPlanes, blockPlanes);
        if (blockState == Containment::Outside) {
            return;
        }
        for (uint32_t k = block.firstCell; k < block.firstCell + block.cellCount; ++k) {
            const uint32_t c = _blockCells[k];
            // A block wholly inside vouches for its cells, so they are taken without a test of
            // their own.
            if (blockState == Containment::Inside) {
                visitCell(c, Containment::Inside, 0);
                continue;
            }
            uint8_t cellPlanes = 0;
            const Box& box = _cellBoxes[c];
            if (frustum.MayTouchBox(box.center, box.half)) {
                // Only the planes left over from the block's test are tried, and the ones this
                // cell still straddles are passed on for its objects.
                const Containment state = frustum.ClassifyBox(box.center, box.half, blockPlanes, cellPlanes);
                if (state != Containment::Outside) {
                    visitCell(c, state, cellPlanes);
                }
            }
        }
    };
    Bounds hull;
    if (frustum.Hull(hull) && _gridWidth > 0) {
        // Only the blocks whose squares (widened by how far a block's contents may reach past
        // its square) meet the box round the view volume.
        const float side = _cellSize * static_cast<float>(kBlockSpan);
        // Clamped while still a float, because converting one outside the integer range is
        // undefined. The values -1 and size mean off the grid, so a view wholly to the left gives
        // x0 = 0 and x1 = -1 and the loop does not run.
        const auto gridIndex = [&](float v, int32_t origin, int32_t size) {
            const float g = std::floor(v / side) - static_cast<float>(origin);
            return static_cast<int32_t>(std::clamp(g, -1.0f, static_cast<float>(size)));
        };
        const int32_t x0 = std::max(gridIndex(hull.min.x - _blockReach, _gridX0, _gridWidth), 0);
        const int32_t x1 = std::min(gridIndex(hull.max.x + _blockReach, _gridX0, _gridWidth), _gridWidth - 1);
        const int32_t z0 = std::max(gridIndex(hull.min.z - _blockReach, _gridZ0, _gridDepth), 0);
        const int32_t z1 = std::min(gridIndex(hull.max.z + _blockReach, _gridZ0, _gridDepth), _gridDepth - 1);
        for (int32_t z = z0; z <= z1; ++z) {
            const uint32_t* row = _blockGrid.data() + static_cast<size_t>(z) * static_cast<size_t>(_gridWidth);
            for (int32_t x = x0; x <= x1; ++x) {
                if (row[x] != kNoBlock) {
                    visitBlock(_blocks[row[x]]);
                }
            }
        }
    } else {
        for (const Block& block : _blocks) {
            visitBlock(block);
        }
    }
    // Wide blocks are not in the grid table, so they are tested in either case.
    for (const Block& block : _wideBlocks) {
        visitBlock(block);
    }

    // Each group's instances in one stretch (a counting sort on the counts taken above, over
    // the groups in view only); within a group, objects keep the order they were visited in,
    // the same every frame for the same view.
    std::sort(_touched.begin(), _touched.end());
    // Running start of each group in view, in rising group number: counts of 3 and 4 give starts 0
    // and 3 and 7 in total.
    uint32_t start = 0;
    for (const uint32_t g : _touched) {
        _groupStart[g] = start;
        start += _groupCount[g];
    }
    const uint32_t visible = start;
    const size_t base = instances.size();
    // Grown once before the pointer is taken, as later growth could move the storage. Instances
    // from before the call stay in front.
    instances.resize(base + visible);
    InstanceData* out = instances.data() + base;
    for (uint32_t k = 0; k < _spanCount; ++k) {
        const Span& span = _spans[k];
        // A byte copy, so InstanceData must stay trivially copyable.
        std::memcpy(out + _groupStart[span.group], &_instances[span.begin], span.count * sizeof(InstanceData));
        // The start doubles as the group's write cursor and ends just past its last instance.
        _groupStart[span.group] += span.count;
    }
    for (const uint32_t g : _touched) {
        const Group& group = _groups[g];
        const uint32_t count = _groupCount[g];
        auto& target = group.blend == BlendMode::Opaque ? opaque : blended;
        // Subtracting the count brings the cursor back to the group's start: for the group of 4
        // above, 7 - 4 = 3.
        target.push_back(DrawBatch{group.mesh, group.blend, group.mirrored,
                                   static_cast<uint32_t>(base) + _groupStart[g] - count, count});
        // Resetting just the groups in view leaves every count at zero for the next call.
        _groupCount[g] = 0;
    }
    counts.visible += visible;
    // Uses the full mask, so objects left out by the detail distance count as culled.
    counts.culled += ObjectsMatching(cullingMask) - visible;
}

// Remembers the total per mask, since it changes only when Rebuild makes new groups and empties
// the list. Rebuild must have run first, as it has in Collect.
uint32_t StaticWorld::ObjectsMatching(uint32_t cullingMask) {
    for (const auto& [mask, total] : _matching) {
        if (mask == cullingMask) {
            return total;
        }
    }
    uint32_t total = 0;
    for (const Group& group : _groups) {
        // Objects of a group have the same layers, so the group counts in full or not at all.
        if ((group.layers & cullingMask) != 0) {
            total += group.objectCount;
        }
    }
    _matching.emplace_back(cullingMask, total);
    return total;
}

}  // namespace render
