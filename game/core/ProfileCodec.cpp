/*
 * Converts a profile to file text and back: GameData becomes JSON, and the JSON becomes Base64.
 * DecodeProfile runs the same steps in reverse and fails as a whole only when the text is not
 * Base64, not JSON or not a JSON object. Below that level reading is lenient: a missing or wrong
 * field keeps its default, and wrong ones are listed in problems. The key names appear once in the
 * writer and once in the reader, and the two must stay equal.
 */
#include "game/core/ProfileCodec.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace game {
namespace {

// A character's position is its six-bit value: the encoder indexes by it, and the decoder builds
// the inverse table from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Reads single fields into values that already hold their defaults. A missing key is silent, a
// wrong type is reported, and in both cases the target is left as it was. The problem list may be
// null.
struct Reader {
    std::vector<std::string>* problems;
    void Problem(const std::string& p) const {
        if (problems) problems->push_back(p);
    }

    template <class T>
    void Value(const Json& obj, const char* key, T& out, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // bool is tested before the integral branch because it counts as an integral type too, and
        // would otherwise be expected as a number. The last branch accepts whole numbers as well,
        // so a volume written as 1 is read.
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) return Problem(path + key + " is not a boolean");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) return Problem(path + key + " is not a text");
        } else if constexpr (std::is_integral_v<T>) {
            if (!it->is_number_integer()) return Problem(path + key + " is not a whole number");
        } else {
            if (!it->is_number()) return Problem(path + key + " is not a number");
        }
        out = it->get<T>();
    }

    // The range is checked before the cast, so no value outside the enumeration gets into the
    // profile; on failure the target stays untouched and the caller learns of it.
    template <class E>
    bool Enum(const Json& v, E& out, const std::string& what) const {
        if (!v.is_number_integer() || !InRange<E>(v.get<int>())) {
            Problem(what + " has an unknown value " + v.dump());
            return false;
        }
        out = static_cast<E>(v.get<int>());
        return true;
    }

    // The result is dropped on purpose of the keyed form: an unknown value simply leaves the
    // default in place.
    template <class E>
    void Enum(const Json& obj, const char* key, E& out, const std::string& path) const {
        auto it = obj.find(key);
        if (it != obj.end()) Enum(*it, out, path + key);
    }

    template <class E>
    void EnumList(const Json& obj, const char* key, std::vector<E>& out, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) return Problem(path + key + " is not a list");
        // Cleared only once the value is known to be a list: a wrong type keeps the default
        // entries, an empty list removes them, and a list with one unknown value loses just that
        // one.
        out.clear();
        for (const auto& v : *it) {
            E e{};
            if (Enum(v, e, path + key)) out.push_back(e);
        }
    }

    // Lists of records: each element read from a default record; non-objects are skipped.
    template <class T, class F>
    void RecordList(const Json& obj, const char* key, std::vector<T>& out, const std::string& path, F read) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) return Problem(path + key + " is not a list");
        out.clear();
        for (const auto& v : *it) {
            if (!v.is_object()) {
                Problem(path + key + " holds an entry that is not a record");
                continue;
            }
            T t{};
            // The readers passed in this codec return true throughout, so a record with a bad
            // field is kept, with the default in that field.
            if (read(v, t)) out.push_back(std::move(t));
        }
    }
};

// A float written with its shortest exact text ("0.3", not "0.30000001192092896").
double Clean(float f) {
    // Going through text matters: widening the float directly would carry its binary error into
    // the double. to_chars writes no terminator, so the string is cut at res.ptr.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

template <class E>
OJson EnumArray(const std::vector<E>& v) {
    // Enumerations are stored as their numbers, so renumbering one changes the meaning of profiles
    // already saved.
    OJson a = OJson::array();
    for (E e : v) a.push_back(static_cast<int>(e));
    return a;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for texts shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four indices: "Man" is 77, 97, 110, which gives 19,
        // 22, 5, 46 and so "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i + 1 == bytes.size()) {
        // One byte left fills two characters, the missing bits being zero: "M" becomes "TQ==".
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left fill three characters: "Ma" becomes "TWE=".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Built on the first call and then reused. Characters outside the alphabet, '=' among them,
    // stay at -1.
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
        return t;
    }();
    // Tolerate surrounding white space (an editor may add a final newline).
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    // Empty text passes this test and decodes to an empty string; DecodeProfile then rejects it as
    // JSON.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group. Anywhere else '=' goes
            // to the table, finds -1 and fails the decoding.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Nothing may follow padding within the group: "TQ=A" is refused here.
            if (pad > 0) return std::nullopt;
            v[k] = table[static_cast<unsigned char>(c)];
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((n >> 16) & 0xFF);
        // Each '=' stands for one byte less: "TQ==" yields one byte, "TWE=" two.
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// Uses the ordered JSON type, so the fields are written in the order they are set here, not sorted
// by key.
OJson ProfileToJson(const GameData& data) {
    const PlayerData& p = data.PlayerData;
    OJson completed = OJson::array();
    for (const auto& c : p.CompletedLevel) {
        OJson o;
        o["_typeLocation"] = static_cast<int>(c._typeLocation);
        o["_countCompleted"] = c._countCompleted;
        completed.push_back(std::move(o));
    }
    OJson cars = OJson::array();
    for (const auto& c : p.CarData) {
        OJson o;
        o["_typeCar"] = static_cast<int>(c._typeCar);
        o["_typeColor"] = static_cast<int>(c._typeColor);
        o["UnlockColor"] = EnumArray(c.UnlockColor);
        o["Fuel"] = Clean(c.Fuel);
        cars.push_back(std::move(o));
    }
    OJson quests = OJson::array();
    for (const auto& q : p.DailyQuestInfoObject._dailyQuestInfos) {
        OJson o;
        o["questType"] = static_cast<int>(q.questType);
        o["currCount"] = q.currCount;
        o["needCount"] = q.needCount;
        o["isCompleted"] = q.isCompleted;
        o["isRewardClaimed"] = q.isRewardClaimed;
        quests.push_back(std::move(o));
    }
    OJson player;
    player["adsDisabled"] = p.adsDisabled;
    player["Money"] = p.Money;
    player["CompletedLevel"] = std::move(completed);
    player["UnlockLocation"] = EnumArray(p.UnlockLocation);
    player["CarData"] = std::move(cars);
    player["CommonColors"] = EnumArray(p.CommonColors);
    player["SelectCar"] = static_cast<int>(p.SelectCar);
    // The list sits inside a record of its own; ProfileFromJson looks for it at the same depth.
    player["DailyQuestInfoObject"] = OJson{{"_dailyQuestInfos", std::move(quests)}};
    player["GetAchievement"] = EnumArray(p.GetAchievement);
    player["Experience"] = p.Experience;
    player["IndexControl"] = p.IndexControl;

    OJson root;
    root["Version"] = data.Version;
    root["SoundValue"] = Clean(data.SoundValue);
    root["MusicValue"] = Clean(data.MusicValue);
    root["PlayerData"] = std::move(player);
    root["TypeLanguage"] = static_cast<int>(data.TypeLanguage);
    return root;
}

// Starts from a default GameData and overwrites what it can read, so it returns a usable profile
// for any input. Version is read like any other field and does not change how the rest is handled.
GameData ProfileFromJson(const Json& json, std::vector<std::string>* problems) {
    const Reader r{problems};
    GameData data;
    if (!json.is_object()) return data;
    r.Value(json, "Version", data.Version, "");
    r.Value(json, "SoundValue", data.SoundValue, "");
    r.Value(json, "MusicValue", data.MusicValue, "");
    r.Enum(json, "TypeLanguage", data.TypeLanguage, "");
    auto pit = json.find("PlayerData");
    // A profile without this record keeps its default player and is not reported; one of the wrong
    // type is.
    if (pit == json.end()) return data;
    if (!pit->is_object()) {
        r.Problem("PlayerData is not a record");
        return data;
    }
    const Json& pj = *pit;
    PlayerData& p = data.PlayerData;
    const std::string at = "PlayerData.";
    r.Value(pj, "adsDisabled", p.adsDisabled, at);
    r.Value(pj, "Money", p.Money, at);
    // The prefix passed along serves only the messages, so that a problem names its place, such as
    // "PlayerData.CompletedLevel._countCompleted".
    r.RecordList(pj, "CompletedLevel", p.CompletedLevel, at, [&](const Json& v, CompletedMissionData& c) {
        r.Enum(v, "_typeLocation", c._typeLocation, at + "CompletedLevel.");
        r.Value(v, "_countCompleted", c._countCompleted, at + "CompletedLevel.");
        return true;
    });
    r.EnumList(pj, "UnlockLocation", p.UnlockLocation, at);
    r.RecordList(pj, "CarData", p.CarData, at, [&](const Json& v, CarData& c) {
        r.Enum(v, "_typeCar", c._typeCar, at + "CarData.");
        r.Enum(v, "_typeColor", c._typeColor, at + "CarData.");
        r.EnumList(v, "UnlockColor", c.UnlockColor, at + "CarData.");
        r.Value(v, "Fuel", c.Fuel, at + "CarData.");
        return true;
    });
    r.EnumList(pj, "CommonColors", p.CommonColors, at);
    r.Enum(pj, "SelectCar", p.SelectCar, at);
    if (auto q = pj.find("DailyQuestInfoObject"); q != pj.end()) {
        // Checked here because RecordList searches inside an object; a missing record keeps the
        // default quests.
        if (q->is_object()) {
            r.RecordList(*q, "_dailyQuestInfos", p.DailyQuestInfoObject._dailyQuestInfos, at + "DailyQuestInfoObject.",
                         [&](const Json& v, DailyQuestInfo& d) {
                             const std::string qa = at + "DailyQuestInfoObject._dailyQuestInfos.";
                             r.Enum(v, "questType", d.questType, qa);
                             r.Value(v, "currCount", d.currCount, qa);
                             r.Value(v, "needCount", d.needCount, qa);
                             r.Value(v, "isCompleted", d.isCompleted, qa);
                             r.Value(v, "isRewardClaimed", d.isRewardClaimed, qa);
                             return true;
                         });
        } else {
            r.Problem(at + "DailyQuestInfoObject is not a record");
        }
    }
    r.EnumList(pj, "GetAchievement", p.GetAchievement, at);
    r.Value(pj, "Experience", p.Experience, at);
    r.Value(pj, "IndexControl", p.IndexControl, at);
    return data;
}

std::string EncodeProfile(const GameData& data) { return Base64Encode(ProfileToJson(data).dump()); }

// Both output pointers may be null. error is set only when nothing is returned; problems can be
// filled although a profile is returned.
std::optional<GameData> DecodeProfile(std::string_view fileText, std::string* error, std::vector<std::string>* problems) {
    const auto bytes = Base64Decode(fileText);
    if (!bytes) {
        if (error) *error = "it is not Base64 text";
        return std::nullopt;
    }
    Json json;
    // The parser throws on malformed text; catching it turns a damaged file into an ordinary
    // failure.
    try {
        json = Json::parse(*bytes);
    } catch (const Json::exception& e) {
        if (error) *error = std::string("its content is not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
    // ProfileFromJson would answer a list or a bare number with a default profile, so this check
    // is what makes such content a failure.
    if (!json.is_object()) {
        if (error) *error = "its content is not a JSON object";
        return std::nullopt;
    }
    return ProfileFromJson(json, problems);
}

}  // namespace game
