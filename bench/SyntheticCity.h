// A city-sized static mesh for the physics and vehicle benches: a gently rolling ground grid
// and one box building per block, with roads between the blocks.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace benchcity {

// With 200 cells a side, each ground cell is 8 m wide.
constexpr float kCitySize = 1600.0f;  // metres, square
constexpr int kGroundCells = 200;
constexpr float kBlock = 40.0f;  // one building per block, roads between
constexpr float kRoad = 12.0f;
constexpr float kHalf = kCitySize / 2;

// A triangle list: each three indices form one triangle.
struct CityMesh {
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Indices;
};

// The bits of i pick the corner: 1 for x, 2 for y, 4 for z, so corner 5 is (hi.x, lo.y, hi.z). The
// faces wind outward as long as lo is below hi on each axis.
inline void AddBox(CityMesh& mesh, glm::vec3 lo, glm::vec3 hi) {
    const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (int i = 0; i < 8; ++i)
        mesh.Vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    static constexpr std::array<std::uint32_t, 36> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (std::uint32_t f : faces) mesh.Indices.push_back(base + f);
}

// Built once per program.
inline const CityMesh& City() {
    static const CityMesh mesh = [] {
        CityMesh m;
        const float step = kCitySize / kGroundCells;
        for (int z = 0; z <= kGroundCells; ++z)
            for (int x = 0; x <= kGroundCells; ++x) {
                const float height = 0.15f * std::sin(0.05f * x) * std::cos(0.07f * z);
                m.Vertices.emplace_back(-kHalf + x * step, height, -kHalf + z * step);
            }
        const auto row = static_cast<std::uint32_t>(kGroundCells + 1);
        for (int z = 0; z < kGroundCells; ++z)
            for (int x = 0; x < kGroundCells; ++x) {
                const std::uint32_t i = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
                // Two triangles per cell, wound to face up. A row holds 201 vertices, one more
                // than its cells, so i + row is the neighbour in z.
                m.Indices.insert(m.Indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            }
        // Starts run from -788 to 732, giving 39 buildings along each axis.
        for (float bz = -kHalf + kRoad; bz + kBlock < kHalf; bz += kBlock)
            for (float bx = -kHalf + kRoad; bx + kBlock < kHalf; bx += kBlock) {
                // Depends on position alone, so each build is identical: at (-788, -788) the sum
                // is -378.24, the remainder 18.24 and the height 26.24 m.
                const float height = 8.0f + std::fmod(std::abs(bx * 0.37f + bz * 0.11f), 30.0f);
                // Taking kRoad off the block leaves a 28 m footprint and a 12 m gap.
                AddBox(m, {bx, 0.0f, bz}, {bx + kBlock - kRoad, height, bz + kBlock - kRoad});
            }
        return m;
    }();
    return mesh;
}

}  // namespace benchcity
