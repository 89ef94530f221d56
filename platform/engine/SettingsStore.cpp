/*
 * Loads a JSON object once in the constructor and then serves reads and writes from memory.
 * Setters and deletions mark the store dirty, and Save writes the file just when that mark is set.
 * Get returns the installed store, or creates a fallback in the config folder.
 */
#include "platform/engine/SettingsStore.h"

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
SettingsStore* g_current = nullptr;
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {
    std::error_code ec;
    // A missing file is the normal first start: the store stays empty and nothing is logged.
    if (!std::filesystem::exists(_file, ec)) return;
    const auto text = ReadWholeFile(_file);
    std::string problem;
    if (!text) {
        problem = "cannot be read";
    } else {
        try {
            nlohmann::json parsed = nlohmann::json::parse(*text);
            if (parsed.is_object()) {
                _values = std::move(parsed);
                return;
            }
            problem = "does not hold a JSON object";
        } catch (const nlohmann::json::exception& e) {
            problem = std::string("is not valid JSON (") + e.what() + ")";
        }
    }
    // The rejected file is moved away because a later Save writes to the same path.
    const auto aside = KeepAside(_file);
    Log::Error("Settings file " + _file.string() + " " + problem + "; it was kept as " +
               (aside ? aside->string() : std::string("(could not be moved)")) + " and default settings are used");
}

SettingsStore::~SettingsStore() {
    if (g_current == this) g_current = nullptr;
}

SettingsStore& SettingsStore::Get() {
    if (!g_current) {
        // Built on the first Get with no store installed. As a static it outlives a later
        // SetCurrent, which just redirects the pointer.
        static SettingsStore fallback(Application::ConfigPath() / "settings.json");
        g_current = &fallback;
    }
    return *g_current;
}

void SettingsStore::SetCurrent(SettingsStore* store) { g_current = store; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    // Values are not converted: a key holding 2.5 or a string gives the default.
    if (it == _values.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_number_float()) return defaultValue;
    return it->get<float>();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    _values[std::string(key)] = value;
    _dirty = true;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // Every float fits a double exactly, so GetFloat returns the same value.
    _values[std::string(key)] = static_cast<double>(value);
    _dirty = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    _values[std::string(key)] = std::string(value);
    _dirty = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void SettingsStore::DeleteAll() {
    // Clearing an empty store changes nothing, so it does not cause a write.
    if (_values.empty()) return;
    _values = nlohmann::json::object();
    _dirty = true;
}

bool SettingsStore::Save() {
    if (!_dirty) return true;
    std::string error;
    if (!WriteFileAtomic(_file, _values.dump(2) + "\n", &error)) {
        Log::Error("Settings could not be saved: " + error);
        // _dirty stays set after a failure, so the next Save tries again; _writes counts
        // successful writes alone.
        return false;
    }
    _dirty = false;
    ++_writes;
    return true;
}

}  // namespace engine
