#pragma once
// Reading designer records field by field: a missing field keeps its default, a field of the
// wrong type keeps its default and is reported once with the record's name.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace game {

class ConfigReader {
public:
    ConfigReader(const nlohmann::json& json, std::string recordName) : _json(json), _name(std::move(recordName)) {}

    bool IsObject() const { return _json.is_object(); }
    template <class T>
    void Read(std::string_view key, T& out) const {
        if (!_json.is_object()) return;
        auto it = _json.find(key);
        if (it == _json.end()) return;
        try {
            out = it->get<T>();
        } catch (const nlohmann::json::exception&) {
            engine::Log::Error("Config record " + _name + ": field \"" + std::string(key) +
                               "\" has the wrong type; its default is used");
        }
    }
    const nlohmann::json& Json() const { return _json; }
    const std::string& Name() const { return _name; }

private:
    const nlohmann::json& _json;
    std::string _name;
};

}  // namespace game
