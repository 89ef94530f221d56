/*
 * Tests the look-up of translated texts in an XML table with one column per language. Most tests
 * write a small table into a temporary data folder, force a system language and load a DTextSource
 * from it. They then check which column is chosen, what happens to empty, missing and repeated
 * entries, and that each problem is logged once. The last two tests use the game's own table
 * through DLocalizationManager, where the language comes from the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "game/localization/DTextSource.h"
#include "tests/support/GameFixture.h"

using namespace game;
using engine::SystemLanguage;

namespace {

class TextTableTest : public testing_support::GameFixture {
protected:
    TextTableTest() { LoadEmptyScene(); }
    // A text source over a table written into a temporary data folder.
    DTextSource* Source(const std::string& xml, SystemLanguage language) {
        engine::Resources::SetDataRoot(Dir().Path());
        std::ofstream(Dir() / "Table.xml") << xml;
        engine::Application::OverrideSystemLanguage(language);
        auto* s = GameObject::Create("texts")->AddComponent<DTextSource>();
        s->resource = "Table";
        s->Init(true);
        return s;
    }
    // Five entries with four different keys: "title" occurs twice, "only_en" has an empty Russian
    // text, and two entries carry escaped markup.
    static constexpr const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <title EN="Title" RU="Заголовок"/>
  <only_en EN="English only" RU=""/>
  <coins EN="Coins &amp; cash" RU="Монеты"/>
  <title EN="Second title" RU="Второй"/>
  <colored EN="&lt;color=#FF0000&gt;red&lt;/color&gt; {0}" RU="красный"/>
</root>)";
};

TEST_F(TextTableTest, LanguageFollowsTheSystemWithEnglishAsFallback) {
    struct Case {
        SystemLanguage system;
        const char* code;
        const char* title;
    };
    const Case cases[] = {
        {SystemLanguage::Russian, "RU", "Заголовок"},
        {SystemLanguage::English, "EN", "Title"},
        {SystemLanguage::Japanese, "EN", "Title"},  // JP is a known code but not in this table
        {SystemLanguage::ChineseTraditional, "EN", "Title"},
        {SystemLanguage::Unknown, "EN", "Title"},
    };
    for (const Case& c : cases) {
        DTextSource* s = Source(kTable, c.system);
        EXPECT_EQ(s->Language(), c.code);
        EXPECT_EQ(s->GetLocalText("title"), c.title);
    }
}

TEST_F(TextTableTest, EmptyTranslationFallsBackToEnglishAndMarkupIsKept) {
    DTextSource* s = Source(kTable, SystemLanguage::Russian);
    // The Russian attribute exists but is empty, and that counts as untranslated.
    EXPECT_EQ(s->GetLocalText("only_en"), "English only");
    DTextSource* en = Source(kTable, SystemLanguage::English);
    // Entities come back exactly as written in the file; they are not turned into & or angle
    // brackets.
    EXPECT_EQ(en->GetLocalText("coins"), "Coins &amp; cash");
    EXPECT_EQ(en->GetLocalText("colored"), "&lt;color=#FF0000&gt;red&lt;/color&gt; {0}");
}

TEST_F(TextTableTest, DuplicatesKeepTheFirstAndAreReportedOnce) {
    DTextSource* s = Source(kTable, SystemLanguage::English);
    EXPECT_EQ(s->GetLocalText("title"), "Title");
    EXPECT_EQ(LogCount("В словаре локализации есть дубликаты! Они будут пропущены."), 1);
    // The second "title" is not counted, so five entries give four keys.
    EXPECT_EQ(s->KeysTotal(), 4);
}

TEST_F(TextTableTest, MissingKeyLogsTheRussianMessageAndGivesEmptyText) {
    // The DE column is known from the first entry, but "coins" has no such attribute. Unlike an
    // empty translation, an absent one does not fall back to English: the key is logged as missing
    // and the text is empty.
    const char* german = R"(<root><title EN="Title" DE="Titel"/><coins EN="Coins"/></root>)";
    DTextSource* s = Source(german, SystemLanguage::German);
    EXPECT_EQ(s->GetLocalText("title"), "Titel");
    EXPECT_EQ(s->GetLocalText("coins"), "");
    EXPECT_EQ(LogCount("Не найден ключ локализации: [coins]"), 1);
}

TEST_F(TextTableTest, IndexLookUpsStayInsideTheTable) {
    DTextSource* s = Source(kTable, SystemLanguage::English);
    EXPECT_EQ(s->GetLocalText(0), "Title");
    EXPECT_EQ(s->GetLocalText(-1), "");
    // Indexes start at 0, so the total is the first one past the end.
    EXPECT_EQ(s->GetLocalText(s->KeysTotal()), "");
}

TEST_F(TextTableTest, ExtraKeyColumnsJoinTheKey) {
    // The "kind" attribute is not a language, so its value becomes part of the key. The two "car"
    // entries are therefore different keys and not duplicates.
    const char* table = R"(<root><car kind="fast" EN="Fast car"/><car kind="slow" EN="Slow car"/></root>)";
    DTextSource* s = Source(table, SystemLanguage::English);
    EXPECT_EQ(s->ExtraKeys(), std::vector<std::string>{"kind"});
    EXPECT_EQ(s->GetLocalText("car", {"slow"}), "Slow car");
    EXPECT_EQ(DTextSource::Key(std::vector<std::string>{"a", "b", "c"}).ToString(), "[a], b, c");
}

TEST_F(TextTableTest, ChangeLanguageNeedsRuntimeDefinitionOff) {
    DTextSource* s = Source(kTable, SystemLanguage::English);
    // Switched off only after loading, so the source starts in English from the system language
    // and then obeys ChangeLanguage.
    s->runtimeLanguageDefinition = false;
    s->ChangeLanguage("RU");
    EXPECT_EQ(s->GetLocalText("title"), "Заголовок");
    // An unknown code is logged and replaces the Russian chosen before with the default language,
    // English.
    s->ChangeLanguage("XX");
    EXPECT_EQ(LogCount("Язык сменён на неизвестый, будет использован язык по умолчанию."), 1);
    EXPECT_EQ(s->GetLocalText("title"), "Title");
}

TEST_F(TextTableTest, BrokenOrMissingTableIsReportedOnceAndTextsAreEmpty) {
    DTextSource* broken = Source("<root><title EN=\"x\"", SystemLanguage::English);
    EXPECT_EQ(broken->GetLocalText("title"), "");
    EXPECT_EQ(LogContaining("Table.xml is not valid XML"), 1);
    // Init is not called here, so the first look-up has to try the loading itself. The second one
    // must not try and report again.
    auto* missing = GameObject::Create("m")->AddComponent<DTextSource>();
    missing->resource = "NoSuchTable";
    EXPECT_EQ(missing->GetLocalText("title"), "");
    EXPECT_EQ(missing->GetLocalText("other"), "");
    EXPECT_EQ(LogContaining("\"NoSuchTable\" was not found"), 1);
}

TEST_F(TextTableTest, TheGameTableFollowsTheLocaleVariables) {
    // With the override gone, the language is read from the environment.
    engine::Application::ClearSystemLanguageOverride();
    // These variables take precedence over LANG in the usual locale rules, so one that is set
    // could hide the values tried below.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    const char* old = std::getenv("LANG");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether LANG was set at all.
    const std::string saved = old ? old : "";
    struct Case {
        const char* lang;
        const char* play;
    };
    for (const Case& c : {Case{"ru_RU.UTF-8", "Играть"}, Case{"ja_JP.UTF-8", "Play"}, Case{"en_GB.UTF-8", "Play"}}) {
        setenv("LANG", c.lang, 1);
        auto* m = GameObject::Create("m")->AddComponent<DLocalizationManager>();
        m->resource = "Localization";
        EXPECT_EQ(m->GetLocalText("play"), c.play) << c.lang;
        // The next round needs a new manager that reads the changed LANG, so this one is removed
        // first.
        engine::Destroy(&m->GetGameObject());
        Frames(1);
    }
    // A variable that was not set before is removed again, since an empty LANG is not the same as
    // none.
    if (old) setenv("LANG", saved.c_str(), 1); else unsetenv("LANG");
}

TEST_F(TextTableTest, ManagerIsMadeOnDemandWithTheGameTable) {
    // The scene has no manager, so the first call creates one under this name, and later calls
    // must return the same object.
    DLocalizationManager* m = DLocalizationManager::Instance();
    EXPECT_EQ(m->GetGameObject().Name(), "Auto_DLocalizationManager");
    EXPECT_EQ(DLocalizationManager::Instance(), m);
    EXPECT_GT(m->KeysTotal(), 20);
    // Checks the shipped table itself: a repeated key there would have been logged while loading.
    EXPECT_EQ(LogContaining("дубликаты"), 0);
    EXPECT_FALSE(m->GetLocalText("push_3").empty());
}

}  // namespace
