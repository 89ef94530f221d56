/*
 * Loads a table of texts from XML and answers look-ups by key or by position. The first look-up
 * triggers Init, which settles the language, reads the column names from the first row and keeps
 * the texts of that one language. The dictionary owns the strings and the ordered list points into
 * it, so both are cleared and filled together. DLocalizationManager supplies the shared source and
 * creates it when none is found.
 */
#include "game/localization/DTextSource.h"

#include <pugixml.hpp>

#include <algorithm>

namespace game {
namespace {

const std::map<engine::SystemLanguage, std::string>& SystemLanguagesToCodes() {
    static const std::map<engine::SystemLanguage, std::string> map{
        {engine::SystemLanguage::English, "EN"},          {engine::SystemLanguage::Russian, "RU"},
        {engine::SystemLanguage::ChineseSimplified, "CN"}, {engine::SystemLanguage::Japanese, "JP"},
        {engine::SystemLanguage::German, "DE"},            {engine::SystemLanguage::Portuguese, "PT"},
    };
    return map;
}

bool IsLanguageCode(std::string_view name) {
    // The map is keyed by language, so codes need a scan. The match is exact: a column named "en"
    // would count as an extra key.
    for (const auto& [lang, code] : SystemLanguagesToCodes()) {
        if (code == name) return true;
    }
    return false;
}

}  // namespace

std::string DTextSource::Key::ToString() const {
    if (_allKeys.empty()) return {};
    std::string out = "[" + _allKeys.front() + "]";
    for (std::size_t i = 1; i < _allKeys.size(); ++i) out += ", " + _allKeys[i];
    return out;
}

std::size_t DTextSource::Key::Hash::operator()(const Key& k) const {
    std::size_t hash = 19;
    // Multiplying by 31 at each step makes the order of the parts count.
    for (const auto& s : k._allKeys) hash = hash * 31 + std::hash<std::string>{}(s);
    return hash;
}

std::string DTextSource::SystemLanguageCode() {
    const auto& map = SystemLanguagesToCodes();
    const auto it = map.find(Application::GetSystemLanguage());
    // A system language without an entry in the map gets the default code.
    return it == map.end() ? DEFAULT_LANGUAGE_CODE : it->second;
}

void DTextSource::Init(bool forced) {
    if (inited && !forced) return;
    if (runtimeLanguageDefinition) language = SystemLanguageCode();
    dictionary.clear();
    _ordered.clear();
    extraKeys.clear();
    languageCodes.clear();
    inited = true;  // a broken table is reported once, not at every look-up

    const auto path = Resources::FindText(resource);
    const auto text = Resources::LoadText(resource);
    if (!text) {
        Log::Error("Text table \"" + resource + "\" was not found under " + Resources::DataRoot().string() +
                   "; every text will be empty");
        return;
    }
    pugi::xml_document doc;
    // Without escape decoding: texts stay in their markup form.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text->data(), text->size(), pugi::parse_default & ~pugi::parse_escapes);
    if (!parsed) {
        Log::Error("Text table " + (path ? path->string() : resource) + " is not valid XML (" + parsed.description() +
                   " at offset " + std::to_string(parsed.offset) + "); every text will be empty");
        return;
    }
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node first = root.first_child();
    // Only the first row is inspected, so it must carry all the columns. A first row with EN, RU
    // and group gives two language codes and the extra key "group".
    for (pugi::xml_attribute a = first.first_attribute(); a; a = a.next_attribute()) {
        if (IsLanguageCode(a.name())) {
            languageCodes.emplace_back(a.name());
        } else {
            extraKeys.emplace_back(a.name());
        }
    }
    // A language that the table has no column for is replaced by the default before any row is
    // read.
    if (language.empty() || std::find(languageCodes.begin(), languageCodes.end(), language) == languageCodes.end()) {
        language = DEFAULT_LANGUAGE_CODE;
    }
    std::size_t rows = 0;
    // This counts all child nodes, so it may exceed the number of texts; it only sizes the
    // reservation.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) ++rows;
    dictionary.reserve(rows);
    for (pugi::xml_node row = root.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        const pugi::xml_attribute value = row.attribute(language.c_str());
        // A row without the column is left out, whereas a row with an empty value stays and takes
        // the default language's text.
        if (!value) continue;
        std::vector<std::string> parts{row.name()};
        // The parts are the row's name and then the extra columns in first-row order. GetLocalText
        // must be given its additional keys in that same order.
        for (const auto& extra : extraKeys) parts.emplace_back(row.attribute(extra.c_str()).value());
        std::string t = value.value();
        if (t.empty()) t = row.attribute(DEFAULT_LANGUAGE_CODE).value();
        // The first row with a given key wins. A repeated one is logged and gets no place in the
        // ordered list either.
        auto [it, added] = dictionary.try_emplace(Key(std::move(parts)), std::move(t));
        if (!added) {
            Log::Info("В словаре локализации есть дубликаты! Они будут пропущены.");
            continue;
        }
        _ordered.push_back(&it->second);
    }
}

std::string DTextSource::GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys) {
    Init(false);
    Key k = moreKeys.empty() ? Key(key) : Key([&] {
        std::vector<std::string> all{key};
        all.insert(all.end(), moreKeys.begin(), moreKeys.end());
        return all;
    }());
    const auto it = dictionary.find(k);
    // A missing key is logged and gives an empty string, so the label that asked goes blank.
    if (it == dictionary.end()) {
        Log::Error("Не найден ключ локализации: " + k.ToString());
        return {};
    }
    return it->second;
}

std::string DTextSource::GetLocalText(int index) {
    Init(false);
    // Positions count stored texts, not rows: if the second of three rows is a duplicate, index 1
    // is the third row.
    if (index < 0 || index >= KeysTotal()) return {};
    return *_ordered[static_cast<std::size_t>(index)];
}

void DTextSource::ChangeLanguage(const std::string& other) {
    if (std::find(languageCodes.begin(), languageCodes.end(), other) == languageCodes.end()) {
        Log::Info("Язык сменён на неизвестый, будет использован язык по умолчанию.");
    }
    language = other;
    // The dictionary holds a single language, so a change means reading the table again.
    inited = false;
    Init(false);
}

DLocalizationManager* DLocalizationManager::Instance() {
    // The cached manager is tried first, then one already among the objects, and only then is a
    // new one made.
    if (DLocalizationManager* m = instance.Get()) return m;
    if (DLocalizationManager* found = engine::FindObjectOfType<DLocalizationManager>()) {
        instance = found;
        return found;
    }
    GameObject* go = GameObject::Create("Auto_DLocalizationManager");
    auto* m = go->AddComponent<DLocalizationManager>();
    // The resource name and the flag must be set before Init, which reads both.
    m->resource = "Localization";
    m->runtimeLanguageDefinition = true;
    m->Init(false);
    instance = m;
    return m;
}

}  // namespace game
