#pragma once
// The source of real time. The windowed loop reads the system clock; headless runs and tests
// use a fake clock that moves only when told, so that real-time waits are deterministic too.

#include <chrono>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;  // seconds since an arbitrary start
};

class SystemClock final : public IClock {
public:
    SystemClock() : _start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start;
};

class FakeClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0.0;
};

}  // namespace engine
