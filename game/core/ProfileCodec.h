#pragma once
// MainProfile.json: compact UTF-8 JSON of the profile, Base64-encoded (standard alphabet,
// "=" padding, no line breaks). Reading starts from defaults and takes each field present;
// unknown keys are ignored; values of the wrong type or out of range are skipped and reported.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/ProfileData.h"

namespace game {

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

nlohmann::ordered_json ProfileToJson(const GameData& data);
// Problems (wrong types, unknown enumeration values) are appended to `problems`.
GameData ProfileFromJson(const nlohmann::json& json, std::vector<std::string>* problems = nullptr);

std::string EncodeProfile(const GameData& data);
// Nothing when the text is not Base64 or not a JSON object; `error` says which.
std::optional<GameData> DecodeProfile(std::string_view fileText, std::string* error,
                                      std::vector<std::string>* problems = nullptr);

}  // namespace game
