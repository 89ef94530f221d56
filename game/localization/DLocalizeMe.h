#pragma once
// Localized labels: DLocalizeMe fills its object's label once at start from a key, or from a
// template with substitutes; GUILocalizationTool fills a list of labels at start.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/Engine.h"

namespace ui {
class Label;
class RichLabel;
}  // namespace ui

namespace game {

class DTextSource;

class DLocalizeMe : public Component {
public:
    // A marker in the template and the key (or special function) whose text replaces it.
    struct Substitute {
        std::string code;
        std::string result;
        // Registers, replaces or (with no function) removes a special result by name.
        static void RegisterSpecial(const std::string& match, std::function<std::string()> funcReplace);
        std::string Apply(DTextSource* textSource, const std::string& input) const;
        static std::map<std::string, std::function<std::string()>>& SpecialResults();
    };

    void Init();
    void Start() override { Init(); }

    Ref<DTextSource> textSource;
    std::string code;
    std::vector<Substitute> substitutes;

private:
    void SetText(const std::string& text);
    bool testedForTextComponent = false;
    bool hasTextComponent = false;
    bool isTextPro = false;
    Ref<ui::Label> localizedText;
    Ref<ui::RichLabel> localizedTextPro;
};

struct LocalizedText {
    std::string key;
    Ref<ui::Label> text;
    void Localize() const;
};

struct LocalizedTextMP {
    std::string key;
    Ref<ui::RichLabel> text;
    void Localize() const;
};

class GUILocalizationTool : public Component {
public:
    void Start() override;
    std::vector<LocalizedText> localizedTexts;
    std::vector<LocalizedTextMP> localizedTextMPs;
};

}  // namespace game
