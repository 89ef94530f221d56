/*
 * Runs indexed work on the caller and helper threads, which draw the next index from one atomic
 * counter, so a slow item does not hold up the rest.
 */
#include "platform/engine/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads) {
    if (count == 0) return;
    // hardware_concurrency may return 0, hence the lower bound of 1.
    unsigned threads = maxThreads > 0 ? maxThreads : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    // With 3 items and 8 threads allowed, only 2 helpers start.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto drain = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                // Only the first failure is kept; the remaining indices still run.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    try {
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(drain);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and the caller share the work.
    }
    drain();
    // Helpers use this function's locals by reference, so they must end before it returns or
    // throws.
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
