#pragma once
// The keyed text table: an XML resource with one element per text and one attribute per
// language code. The language follows the system language unless told otherwise; texts are
// kept in their markup form ("&amp;" stays "&amp;").

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Engine.h"

namespace game {

class DTextSource : public Component {
public:
    static constexpr const char* DEFAULT_LANGUAGE_CODE = "EN";

    // A row's full key: the element name, then the values of the extra-key columns.
    class Key {
    public:
        Key() = default;
        Key(std::string key) : _allKeys{std::move(key)} {}  // NOLINT: a text converts to a key
        Key(const char* key) : _allKeys{std::string(key)} {}
        Key(std::vector<std::string> keys) : _allKeys(std::move(keys)) {}
        const std::vector<std::string>& AllKeys() const { return _allKeys; }
        std::string ToString() const;  // "[a], b, c"
        friend bool operator==(const Key& a, const Key& b) { return a._allKeys == b._allKeys; }
        struct Hash {
            std::size_t operator()(const Key& k) const;
        };

    private:
        std::vector<std::string> _allKeys;
    };

    // Reads the table; does nothing when already read, unless forced.
    void Init(bool forced);
    std::string GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys = {});
    std::string GetLocalText(int index);
    int KeysTotal() const { return static_cast<int>(_ordered.size()); }
    void ChangeLanguage(const std::string& other);

    const std::string& Language() const { return language; }
    const std::vector<std::string>& LanguageCodes() const { return languageCodes; }
    const std::vector<std::string>& ExtraKeys() const { return extraKeys; }
    bool IsInited() const { return inited; }

    // Designer fields.
    std::string resource;
    bool runtimeLanguageDefinition = true;
    std::string language;

    // The code for the system language: "EN", "RU", "CN", "JP", "DE", "PT"; "EN" otherwise.
    static std::string SystemLanguageCode();

private:
    std::unordered_map<Key, std::string, Key::Hash> dictionary;
    std::vector<const std::string*> _ordered;  // texts in table order, for index look-ups
    std::vector<std::string> extraKeys;
    std::vector<std::string> languageCodes;
    bool inited = false;
};

// The process-wide text source the game uses.
class DLocalizationManager : public DTextSource {
public:
    static DLocalizationManager* Instance();

private:
    static inline Ref<DLocalizationManager> instance;
};

}  // namespace game
