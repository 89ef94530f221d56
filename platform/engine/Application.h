#pragma once
// Facts about the running application: folders, product name and version, development build,
// system language, frame rate and sleep settings, opening links, quitting.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    Japanese,
    German,
    Portuguese,
    French,
    Spanish,
    Italian,
    Korean,
    Ukrainian,
};

class Application {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    // $XDG_DATA_HOME/zarvic or ~/.local/share/zarvic unless overridden (--data-dir).
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // $XDG_CONFIG_HOME/zarvic or ~/.config/zarvic unless overridden.
    static std::filesystem::path ConfigPath();
    static void SetConfigPath(std::filesystem::path path);

    static std::string ProductName() { return "Zarvic"; }
    static std::string Version();
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);  // tests and --dev

    // From LANGUAGE, LC_ALL, LC_MESSAGES, then LANG; "C" and "POSIX" count as unknown.
    static SystemLanguage GetSystemLanguage();
    static SystemLanguage LanguageFromLocale(std::string_view locale);
    static void OverrideSystemLanguage(SystemLanguage language);  // tests
    static void ClearSystemLanguageOverride();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Opens an http, https or mailto address in the desktop's handler. The address is passed
    // as one argument to xdg-open, never through a shell. Returns false for anything else.
    static bool OpenURL(std::string_view url);
    static std::string LastOpenedURL();  // for tests and headless runs
    static void SetOpenURLEnabled(bool enabled);  // headless runs record instead of spawning

    static void Quit();
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace engine
