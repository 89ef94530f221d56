#pragma once
// File helpers: whole-file reads, atomic replacement, and keeping a damaged file aside.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes to a temporary file next to `path`, flushes it to disk and renames it over `path`,
// so a crash never leaves a half-written file. Creates missing folders. On failure returns
// false and, when `error` is given, says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// Renames a file that could not be read to "<name>.corrupt-YYYYMMDD-HHMMSS" (plus a counter
// when that exists) in the same folder and returns the new path.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

// Atomic writes (as WriteFileAtomic) on a worker thread of its own, for saves that must not hold
// up a frame while the disk flushes. Writes to one path happen in the order they were handed
// over; a newer content for a path replaces one still waiting. Flush() returns once everything
// handed over is written; the destructor flushes too. Failures are kept for the owner to collect
// on its own thread.
class BackgroundWriter {
public:
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(std::filesystem::path path, std::string content);
    void Flush();
    // The reasons of the writes that failed since the last call.
    std::vector<std::string> TakeErrors();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::pair<std::filesystem::path, std::string>> _queue;
    std::vector<std::string> _errors;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;  // started with the first write
};

}  // namespace engine
