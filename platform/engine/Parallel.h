#pragma once
// Spreads independent pieces of work over the machine's cores: loaders use it for work that
// touches no engine object (meshes, search trees), then hand the results over on the main
// thread.

#include <cstddef>
#include <functional>

namespace engine {

// Calls work(i) once for every i in [0, count), on up to maxThreads threads including the
// caller's (0: as many as the machine has, at most 8). Returns when all calls are done. An
// exception from a call is passed on to the caller after the others have finished.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads = 0);

}  // namespace engine
