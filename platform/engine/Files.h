#pragma once
// File helpers: whole-file reads, atomic replacement, and keeping a damaged file aside.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes to a temporary file next to `path`, flushes it to disk and renames it over `path`,
// so a crash never leaves a half-written file. Creates missing folders. On failure returns
// false and, when `error` is given, says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// Renames a file that could not be read to "<name>.corrupt-YYYYMMDD-HHMMSS" (plus a counter
// when that exists) in the same folder and returns the new path.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

}  // namespace engine
