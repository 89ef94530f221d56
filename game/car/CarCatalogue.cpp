/*
 * Turns three JSON records into typed lists of cars, shop entries and paint colours, and looks
 * them up by enum. Each Load creates its config first, fetches the record's array through List and
 * walks it in order, so a missing record or list gives an empty config rather than a null pointer.
 * An entry whose required fields fail is logged and skipped, and the ones after it still load. The
 * remaining fields are read into members that already hold their defaults. The Find methods scan
 * from the front and return null for an unknown value.
 */
#include "game/car/CarCatalogue.h"

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The record's list, or an empty one with the problem reported.
const Json* List(const std::optional<Json>& json, const char* record, const char* key) {
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile(record).string() +
                           " is missing or unreadable; the catalogue is empty");
        return nullptr;
    }
    // find() on JSON that is not an object returns end(), so a record whose root is an array or a
    // number ends in this error too.
    const auto it = json->find(key);
    if (it == json->end() || !it->is_array()) {
        engine::Log::Error(std::string("Config record ") + record + " has no \"" + key + "\" list");
        return nullptr;
    }
    // Points into the caller's optional, which therefore has to outlive the walk over the list;
    // each Load keeps it in a local for its whole run.
    return &*it;
}

// Reads into an int first and casts only after the range check, so out is written only with a
// value that passed. On false it keeps what it had, and the callers drop the whole entry.
template <class E>
bool ReadEnum(const ConfigReader& r, const char* key, E& out, const std::string& where) {
    int v = -1;
    r.Read(key, v);
    if (!InRange<E>(v)) {
        engine::Log::Error("Config record " + r.Name() + ": " + where + " has no valid \"" + key + "\"; it is skipped");
        return false;
    }
    out = static_cast<E>(v);
    return true;
}

// A missing list, or a value that is no array, gives an empty result without a log line. Bad
// elements are reported and dropped one by one; the others keep their order, and duplicates stay
// in.
template <class E>
std::vector<E> ReadEnumList(const Json& j, const char* key, const std::string& record, const std::string& where) {
    std::vector<E> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it) {
        // The type test has to come first, as get<int>() throws on a string. A number written as
        // 2.0 is a float to the parser and is rejected as well.
        if (v.is_number_integer() && InRange<E>(v.get<int>())) {
            out.push_back(static_cast<E>(v.get<int>()));
        } else {
            engine::Log::Error("Config record " + record + ": " + where + " lists an unknown value " + v.dump() +
                               " in \"" + key + "\"; it is skipped");
        }
    }
    return out;
}

}  // namespace

// A template set directly wins over the name. The result of the name lookup is not stored, so each
// call asks the registry again and can find a template registered since the last one.
engine::TemplatePtr CarMainParameters::CarTemplate() const {
    return _carTemplate ? _carTemplate : engine::TemplateRegistry::Find(_carTemplateName);
}

// Hands out the catalogue's own record, not a copy: a change made through the pointer, such as
// SetColor, is seen by everyone who holds the same car. Entries without parameters are passed
// over.
std::shared_ptr<CarMainParameters> CarsConfig::Find(TypeCarEnum car) const {
    for (const auto& info : _informationCars) {
        if (info._carMainParameters && info._carMainParameters->_typeCar == car) return info._carMainParameters;
    }
    return nullptr;
}

std::shared_ptr<CarsConfig> CarsConfig::Load() {
    auto config = std::make_shared<CarsConfig>();
    const auto json = engine::Resources::LoadConfig("CarsConfig");
    const Json* list = List(json, "CarsConfig", "_informationCars");
    if (!list) return config;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "entry " + std::to_string(i);
        const auto it = (*list)[i].find("_carMainParameters");
        // Covers an entry that is not an object as well, since find() then returns end().
        if (it == (*list)[i].end() || !it->is_object()) {
            engine::Log::Error("Config record CarsConfig: " + where + " has no \"_carMainParameters\"; it is skipped");
            continue;
        }
        const ConfigReader r(*it, "CarsConfig");
        auto p = std::make_shared<CarMainParameters>();
        if (!ReadEnum(r, "_typeCar", p->_typeCar, where)) continue;
        if (!ReadEnum(r, "_typeColor", p->_typeColor, where)) continue;
        // Searches the entries accepted so far. As it runs after both enum checks, an entry
        // rejected for its colour does not claim the car, and a later entry for the same car can
        // still be taken.
        if (config->Find(p->_typeCar)) {
            engine::Log::Error("Config record CarsConfig: " + std::string(EnumName(p->_typeCar)) +
                               " is listed twice; the first entry is used");
            continue;
        }
        r.Read("_consumptionFuel", p->_consumptionFuel);
        r.Read("moneyMultiplier", p->moneyMultiplier);
        r.Read("_carTemplate", p->_carTemplateName);
        r.Read("name", p->name);
        // The block is optional: without it the car keeps the defaults of CarHandling, such as
        // 1200 kg and 160 km/h.
        if (const auto h = it->find("handling"); h != it->end()) {
            const ConfigReader hr(*h, "CarsConfig");
            hr.Read("massKg", p->handling.massKg);
            hr.Read("topSpeedKmh", p->handling.topSpeedKmh);
            hr.Read("powerKw", p->handling.powerKw);
            hr.Read("grip", p->handling.grip);
            hr.Read("maxSteerDeg", p->handling.maxSteerDeg);
            hr.Read("brake", p->handling.brake);
        }
        if (const auto s = it->find("shape"); s != it->end()) {
            const ConfigReader sr(*s, "CarsConfig");
            CarBodyShape& b = p->shape;
            sr.Read("length", b.length);
            sr.Read("width", b.width);
            sr.Read("height", b.height);
            sr.Read("groundClearance", b.groundClearance);
            sr.Read("beltHeight", b.beltHeight);
            sr.Read("noseHeight", b.noseHeight);
            sr.Read("tailHeight", b.tailHeight);
            sr.Read("roofLength", b.roofLength);
            sr.Read("cabinOffset", b.cabinOffset);
            sr.Read("windshieldRun", b.windshieldRun);
            sr.Read("rearWindowRun", b.rearWindowRun);
            sr.Read("wheelRadius", b.wheelRadius);
            sr.Read("wheelWidth", b.wheelWidth);
            sr.Read("wheelbase", b.wheelbase);
        }
        config->_informationCars.push_back({std::move(p)});
    }
    return config;
}

// The pointer leads into the vector, so it holds only as long as the config lives and its list is
// not changed.
const CarShopInformation* CarShopConfig::Find(TypeCarEnum car) const {
    for (const auto& info : _carShopInformations) {
        if (info._typeCar == car) return &info;
    }
    return nullptr;
}

// Unlike CarsConfig::Load, this does not look for duplicates; of two entries for one car both are
// stored, and Find returns the first.
std::shared_ptr<CarShopConfig> CarShopConfig::Load() {
    auto config = std::make_shared<CarShopConfig>();
    const auto json = engine::Resources::LoadConfig("CarShopConfig");
    const Json* list = List(json, "CarShopConfig", "_carShopInformations");
    if (!list) return config;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "entry " + std::to_string(i);
        const ConfigReader r((*list)[i], "CarShopConfig");
        CarShopInformation info;
        if (!ReadEnum(r, "_typeCar", info._typeCar, where)) continue;
        if (!ReadEnum(r, "_typeColor", info._typeColor, where)) continue;
        int unlock = 0;
        r.Read("_unlockType", unlock);
        // Only 1 selects the daily reward. Any other number falls back to Money without a log
        // line.
        info._unlockType = unlock == 1 ? UnlockType::DailyReward : UnlockType::Money;
        r.Read("_cost", info._cost);
        info._supportColor = ReadEnumList<TypeColorEnum>((*list)[i], "_supportColor", "CarShopConfig", where);
        config->_carShopInformations.push_back(std::move(info));
    }
    return config;
}

const ColorCarData* ColorConfig::Find(TypeColorEnum color) const {
    for (const auto& c : _colorCarDatas) {
        if (c._colorType == color) return &c;
    }
    return nullptr;
}

std::shared_ptr<ColorConfig> ColorConfig::Load() {
    auto config = std::make_shared<ColorConfig>();
    const auto json = engine::Resources::LoadConfig("ColorConfig");
    const Json* list = List(json, "ColorConfig", "_colorCarDatas");
    if (!list) return config;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "entry " + std::to_string(i);
        const ConfigReader r((*list)[i], "ColorConfig");
        // The game:: is needed: inside ColorConfig the plain name means its method ColorCarData(),
        // not the struct.
        game::ColorCarData c;
        if (!ReadEnum(r, "_colorType", c._colorType, where)) continue;
        int unlock = 0;
        r.Read("_unlockType", unlock);
        c._unlockType = unlock == 1 ? UnlockType::DailyReward : UnlockType::Money;
        std::vector<float> rgba;
        r.Read("_color", rgba);
        // Three numbers get an alpha of 1, so [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1); four are
        // taken as they are. Any other count, an empty list included, skips the entry. The values
        // are not clamped here.
        if (rgba.size() == 3 || rgba.size() == 4) {
            c._color = glm::vec4(rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f);
        } else {
            engine::Log::Error("Config record ColorConfig: " + where + " has no valid \"_color\"; it is skipped");
            continue;
        }
        r.Read("_cost", c._cost);
        config->_colorCarDatas.push_back(c);
    }
    return config;
}

}  // namespace game
