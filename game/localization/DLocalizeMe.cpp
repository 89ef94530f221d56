/*
 * Puts localized text into labels when their components start. DLocalizeMe either looks its code
 * up as a key or, if it has substitutes, treats the code as the template itself and replaces the
 * markers in it. The smaller types pair one key with one label and go through the shared manager.
 */
#include "game/localization/DLocalizeMe.h"

#include <algorithm>
#include <cctype>

#include "game/localization/DTextSource.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace game {

std::map<std::string, std::function<std::string()>>& DLocalizeMe::Substitute::SpecialResults() {
    static std::map<std::string, std::function<std::string()>> results;
    return results;
}

void DLocalizeMe::Substitute::RegisterSpecial(const std::string& match, std::function<std::string()> funcReplace) {
    auto& results = SpecialResults();
    // An empty function removes the entry, since calling one in Apply would throw.
    if (!funcReplace) {
        results.erase(match);
        return;
    }
    results[match] = std::move(funcReplace);
}

std::string DLocalizeMe::Substitute::Apply(DTextSource* source, const std::string& input) const {
    // A blank marker is refused. An empty one would be found at every position without moving pos
    // on, and the loop would never end.
    if (std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isspace(c); })) return input;
    std::string replacement;
    const auto& special = SpecialResults();
    // A registered function takes precedence over a table key of the same name.
    if (auto it = special.find(result); it != special.end()) {
        replacement = it->second();
    } else {
        replacement = (source ? source : DLocalizationManager::Instance())->GetLocalText(result);
    }
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = input.find(code, pos);
        if (hit == std::string::npos) break;
        out.append(input, pos, hit - pos);
        out += replacement;
        // The search resumes after the marker, so inserted text is not scanned again. With marker
        // "#" and replacement "12", "A#B#" becomes "A12B12".
        pos = hit + code.size();
    }
    out.append(input, pos, std::string::npos);
    return out;
}

void DLocalizeMe::Init() {
    std::string text;
    if (!substitutes.empty()) {
        text = code;
        // Each substitute works on the previous one's output, so their order matters when a
        // replacement contains a later marker.
        for (const Substitute& s : substitutes) text = s.Apply(textSource.Get(), text);
    } else {
        DTextSource* source = textSource.Get();
        text = (source ? source : DLocalizationManager::Instance())->GetLocalText(code);
    }
    SetText(text);
}

void DLocalizeMe::SetText(const std::string& text) {
    if (!testedForTextComponent) {
        testedForTextComponent = true;
        localizedText = GetComponent<ui::Label>();
        localizedTextPro = GetComponent<ui::RichLabel>();
        hasTextComponent = localizedText || localizedTextPro;
        isTextPro = static_cast<bool>(localizedTextPro);
    }
    if (!hasTextComponent) return;
    // If the object has both kinds of label, only the rich one is written.
    if (isTextPro) {
        if (ui::RichLabel* l = localizedTextPro.Get()) l->SetText(text);
    } else if (ui::Label* l = localizedText.Get()) {
        l->SetText(text);
    }
}

void LocalizedText::Localize() const {
    if (ui::Label* l = text.Get()) l->SetText(DLocalizationManager::Instance()->GetLocalText(key));
}

void LocalizedTextMP::Localize() const {
    if (ui::RichLabel* l = text.Get()) l->SetText(DLocalizationManager::Instance()->GetLocalText(key));
}

void GUILocalizationTool::Start() {
    for (const auto& t : localizedTexts) t.Localize();
    for (const auto& t : localizedTextMPs) t.Localize();
}

}  // namespace game
