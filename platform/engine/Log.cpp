/*
 * Passes each log entry to the console and then to the registered sinks, all held in one
 * process-wide state. The switches are atomics, so a disabled log costs no lock, while the sink
 * list has its own mutex. Memory sinks lock their entries separately, because one thread may read
 * them while another logs.
 */
#include "platform/engine/Log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <regex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    std::atomic<bool> enabled{true};
    std::atomic<bool> console{true};
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string Log::ForConsole(std::string_view message, bool tty) {
    static const std::regex open("<color=#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})>");
    static const std::regex close("</color>");
    std::string text(message);
    // Most text has no tags and skips the regular expressions.
    if (text.find("<color") == std::string::npos) return text;
    if (!tty) return std::regex_replace(std::regex_replace(text, open, ""), close, "");
    std::string out;
    std::smatch m;
    std::string rest = text;
    while (std::regex_search(rest, m, open)) {
        out += m.prefix();
        // The hex pairs become decimal: <color=#FF8000> turns into the escape sequence for
        // 38;2;255;128;0.
        out += "\x1b[38;2;" + std::to_string(std::stoi(m[1], nullptr, 16)) + ";" +
               std::to_string(std::stoi(m[2], nullptr, 16)) + ";" +
               std::to_string(std::stoi(m[3], nullptr, 16)) + "m";
        // The match points into rest, so the suffix is first converted to a string of its own and
        // only then replaces rest.
        rest = m.suffix();
    }
    out += rest;
    return std::regex_replace(out, close, "\x1b[0m");
}

namespace {

void WriteConsole(const LogEntry& entry) {
    // Asked once: redirecting stderr later in the run does not change the choice.
    static const bool tty = isatty(fileno(stderr)) != 0;
    const char* prefix = entry.level == LogLevel::Error     ? "[error] "
                         : entry.level == LogLevel::Warning ? "[warning] "
                                                            : "";
    const std::string text = Log::ForConsole(entry.message, tty);
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

}  // namespace

void MemoryLogSink::Write(const LogEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

// Returns a copy, so the caller can walk it without the lock while other threads go on logging.
std::vector<LogEntry> MemoryLogSink::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

int MemoryLogSink::Count(std::string_view message) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.message == message; }));
}

int MemoryLogSink::CountContaining(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.message.find(fragment) != std::string::npos;
    }));
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Checked before the message is copied into an entry.
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    const LogEntry entry{level, std::string(message)};
    if (s.console.load(std::memory_order_relaxed) &&
        static_cast<int>(level) >= s.consoleLevel.load(std::memory_order_relaxed)) {
        WriteConsole(entry);
    }
    // Held while the sinks run, so once RemoveSink returns no call into that sink is still under
    // way. The mutex is not recursive: a sink must not log, add or remove sinks from its Write.
    // The console line is written before this lock, so threads may appear there in another order
    // than in the sinks.
    std::lock_guard lock(s.mutex);
    for (ILogSink* sink : s.sinks) sink->Write(entry);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

void Log::AddSink(ILogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A sink added twice is kept once, so it gets each entry once and a single RemoveSink is
    // enough.
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end()) s.sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = static_cast<int>(level); }

ScopedLogCapture::ScopedLogCapture() { Log::AddSink(&_sink); }
// Runs before _sink is destroyed, so the log never holds a dead pointer.
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(&_sink); }

}  // namespace engine
