/*
 * Templates for walking, numbering and shuffling sequences. One shuffle returns a copy and uses
 * its own generator, while the other reorders the caller's vector with the engine's random source.
 */
#pragma once
// Small collection helpers.

#include <chrono>
#include <cstddef>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace game {

template <class T>
struct IndexerPair {
    T item;
    int index;
};

class Extensions {
public:
    template <class Seq, class F>
    static void Each(const Seq& sequence, F&& action) {
        // Only callables that convert to bool, such as std::function, can be empty and are tested;
        // for others the check is not compiled.
        if constexpr (std::is_constructible_v<bool, F>) {
            if (!action) return;
        }
        for (const auto& e : sequence) action(e);
    }

    template <class Seq>
    static auto Enumerated(const Seq& sequence) {
        using T = std::decay_t<decltype(*std::begin(sequence))>;
        std::vector<IndexerPair<T>> out;
        int i = 0;
        // Elements are copied, so the result does not depend on the sequence afterwards: {a, b}
        // gives {a, 0}, {b, 1}.
        for (const auto& e : sequence) out.push_back({e, i++});
        return out;
    }

    template <class Seq>
    static std::vector<int> GetIndexes(const Seq& sequence) {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(std::size(sequence)); ++i) out.push_back(i);
        return out;
    }

    // A shuffled copy: from the back, swap each element with one drawn from 0..i.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        // Seeded once per element type, on the first call.
        static std::mt19937 gen(static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        std::vector<T> out = list;
        // An empty list starts at -1 and skips the loop.
        for (int i = static_cast<int>(out.size()) - 1; i >= 1; --i) {
            const int j = std::uniform_int_distribution<int>(0, i)(gen);
            std::swap(out[i], out[j]);
        }
        return out;
    }
};

class UtilityDG {
public:
    // In place: from the front, swap each element with one drawn from i..count-1.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            // The upper bound is exclusive, so j stays a valid index and may equal i.
            const int j = engine::Random::Range(i, n);
            std::swap(list[i], list[j]);
        }
    }
};

}  // namespace game
