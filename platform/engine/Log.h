#pragma once
// The engine log: information, warning and error entries, a global on/off switch and
// pluggable sinks. Quoted game messages pass through unchanged, colour tags included.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

// Receives every entry while the log is enabled. Sinks are called on the thread that logs.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Keeps entries in memory; tests read them back.
class MemoryLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    // Number of entries whose message equals `message` exactly.
    int Count(std::string_view message) const;
    // Number of entries whose message contains `fragment`.
    int CountContaining(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The runtime config can switch the whole log off; sinks then receive nothing.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Sinks are not owned; remove a sink before it is destroyed.
    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);

    // The console sink (stderr) is on by default; tests and benchmarks switch it off.
    static void SetConsoleEnabled(bool enabled);
    // Only entries at or above this level reach the console (sinks get everything).
    static void SetConsoleLevel(LogLevel level);
    // A message as the console shows it: on a terminal the <color=#RRGGBB> tags become ANSI
    // colours; anywhere else (a file, a pipe) they are left out.
    static std::string ForConsole(std::string_view message, bool terminal);
};

// Adds a memory sink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& Sink() { return _sink; }
    int Count(std::string_view message) const { return _sink.Count(message); }
    int CountContaining(std::string_view fragment) const { return _sink.CountContaining(fragment); }

private:
    MemoryLogSink _sink;
};

}  // namespace engine
