#pragma once
// The key-value settings store: ints, floats and strings by key, kept in a JSON file in the
// user's config folder. Changes stay in memory until Save(); Save() replaces the file
// atomically. A file that cannot be parsed is kept aside and the store starts empty.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsStore {
public:
    // Loads `file` if it exists.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();

    // The store of the running game (tests may install their own).
    static SettingsStore& Get();
    static void SetCurrent(SettingsStore* store);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file when something changed since the last write.
    bool Save();

    const std::filesystem::path& File() const { return _file; }
    int WriteCount() const { return _writes; }

private:
    std::filesystem::path _file;
    nlohmann::json _values = nlohmann::json::object();
    bool _dirty = false;
    int _writes = 0;
};

}  // namespace engine
