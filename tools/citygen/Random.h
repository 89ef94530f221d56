#pragma once
// A small seeded generator with its own number conversions, so a seed gives the same city on
// every compiler and standard library (the standard distributions are not portable).

#include <cstdint>
#include <utility>
#include <vector>

namespace citygen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in [lo, hi], both included.
    int Int(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(Next() % i);
            std::swap(v[i - 1], v[j]);
        }
    }
    // A child generator for one stage, so adding draws to one stage leaves the others alone.
    Rng Fork(std::uint64_t salt) { return Rng(Next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    std::uint64_t _state;
};

}  // namespace citygen
