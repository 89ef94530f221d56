/*
 * Reads whole files, replaces them through a temporary file and a rename, and moves damaged ones
 * out of the way. BackgroundWriter does the same replacement on a worker thread: Write queues
 * content, Run takes entries from the front and hands them to WriteFileAtomic, and failures
 * collect until TakeErrors. One mutex guards the queue, the errors and the busy and stop flags; it
 * is released during the disk work.
 */
#include "platform/engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace engine {

// An empty file gives an empty string, not nullopt, so callers can tell it from one that would not
// open.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail("cannot create folder " + path.parent_path().string() + ": " + ec.message());

    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::filesystem::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp.string() + ": " + std::strerror(errno));
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            // Saved before close and unlink, which can overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write " + tmp.string() + ": " + why);
        }
        written += static_cast<std::size_t>(n);
    }
    // Has to come before the rename, or a crash could leave the final name on unwritten data.
    if (::fsync(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush " + tmp.string() + ": " + why);
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail("cannot replace " + path.string() + ": " + why);
    }
    return true;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path target = path;
    target += std::string(".corrupt-") + stamp;
    // With stamp S, a.sav becomes a.sav.corrupt-S, or a.sav.corrupt-S-1 when that name is taken
    // within the same second.
    for (int i = 1; std::filesystem::exists(target, ec) && i < 1000; ++i) {
        target = path;
        target += std::string(".corrupt-") + stamp + "-" + std::to_string(i);
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return std::nullopt;
    return target;
}

BackgroundWriter::~BackgroundWriter() {
    {
        // Set under the lock, so the worker cannot test its condition, miss the change and sleep
        // through the notify.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void BackgroundWriter::Write(std::filesystem::path path, std::string content) {
    {
        std::lock_guard lock(_mutex);
        bool replaced = false;
        // A waiting entry keeps its place: with A and B queued, new content for A is still written
        // before B. An entry being written has already left the queue, so newer content for its
        // path waits behind it.
        for (auto& [waitingPath, waitingContent] : _queue) {
            if (waitingPath == path) {
                waitingContent = std::move(content);
                replaced = true;
                break;
            }
        }
        if (!replaced) _queue.emplace_back(std::move(path), std::move(content));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(_mutex);
    // The queue is already empty while the last entry is being written; _busy covers that gap.
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::vector<std::string> BackgroundWriter::TakeErrors() {
    std::lock_guard lock(_mutex);
    return std::exchange(_errors, {});
}

void BackgroundWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        // Whatever was handed over is written before the writer stops.
        if (_queue.empty()) return;
        auto [path, content] = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        std::string error;
        const bool ok = WriteFileAtomic(path, content, &error);
        lock.lock();
        _busy = false;
        if (!ok) _errors.push_back(std::move(error));
        if (_queue.empty()) _idle.notify_all();
    }
}

}  // namespace engine
