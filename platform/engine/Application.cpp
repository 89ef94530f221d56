/*
 * Keeps process-wide settings in one shared state object and answers questions about the
 * environment from it. Folders are worked out from environment variables on first request and then
 * remembered, while the language is read afresh on each call unless an override is set. Opening a
 * link validates the address, records it, and then starts a separate process unless spawning is
 * switched off. The state has no locking, so callers must not change it from several threads at
 * once.
 */
#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    std::filesystem::path dataPath;
    std::filesystem::path configPath;
    bool development = ZARVIC_DEVELOPMENT_BUILD != 0;
    std::optional<SystemLanguage> languageOverride;
    int targetFrameRate = -1;
    int sleepTimeout = Application::kSystemSetting;
    std::string lastUrl;
    bool openUrlEnabled = true;
    bool headless = false;
};

// The static local is built on the first call, so code that runs during static initialization also
// finds a constructed state.
AppState& State() {
    static AppState state;
    return state;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and HOME=/home/u, the
// data folder becomes /home/u/.local/share/zarvic; with neither usable, it falls back to the
// temporary folder. The path is only computed here, not created.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg) return std::filesystem::path(xdg) / "zarvic";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / fallback / "zarvic";
    return std::filesystem::temp_directory_path() / "zarvic";
}

}  // namespace

std::filesystem::path Application::PersistentDataPath() {
    AppState& s = State();
    // An empty path means "not resolved yet". Later changes to the environment therefore have no
    // effect, and setting an empty path makes the next call resolve it again.
    if (s.dataPath.empty()) s.dataPath = XdgFolder("XDG_DATA_HOME", ".local/share");
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

std::filesystem::path Application::ConfigPath() {
    AppState& s = State();
    if (s.configPath.empty()) s.configPath = XdgFolder("XDG_CONFIG_HOME", ".config");
    return s.configPath;
}

void Application::SetConfigPath(std::filesystem::path path) { State().configPath = std::move(path); }

std::string Application::Version() { return ZARVIC_VERSION; }
bool Application::IsDevelopmentBuild() { return State().development; }
void Application::SetDevelopmentBuild(bool development) { State().development = development; }

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    std::string l(locale);
    // "ru_RU.UTF-8@euro" -> "ru_RU"; "zh-Hant" -> "zh_Hant".
    l = l.substr(0, l.find_first_of(".@"));
    std::replace(l.begin(), l.end(), '-', '_');
    // Tested after the suffix is cut, so "C.UTF-8" is also recognized as "C".
    if (l.empty() || l == "C" || l == "POSIX") return SystemLanguage::Unknown;
    std::string lang = l.substr(0, l.find('_'));
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    // Everything after the first underscore, with its case kept: "zh-Hant-TW" has become
    // "zh_Hant_TW", so the region is "Hant_TW". That is why the script checks below match
    // prefixes.
    std::string region = l.find('_') == std::string::npos ? "" : l.substr(l.find('_') + 1);
    if (lang == "en") return SystemLanguage::English;
    if (lang == "ru") return SystemLanguage::Russian;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "de") return SystemLanguage::German;
    if (lang == "pt") return SystemLanguage::Portuguese;
    if (lang == "fr") return SystemLanguage::French;
    if (lang == "es") return SystemLanguage::Spanish;
    if (lang == "it") return SystemLanguage::Italian;
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang == "uk") return SystemLanguage::Ukrainian;
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || region == "Hans" || region.starts_with("Hans")) {
            return SystemLanguage::ChineseSimplified;
        }
        if (region == "TW" || region == "HK" || region == "MO" || region.starts_with("Hant")) {
            return SystemLanguage::ChineseTraditional;
        }
        // Reached by a bare "zh" or a region not listed above, where the script can't be told.
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Application::GetSystemLanguage() {
    if (State().languageOverride) return *State().languageOverride;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string value(v);
        // LANGUAGE may list several, "ru:en"; the first one counts.
        value = value.substr(0, value.find(':'));
        // A value such as ":en" has an empty first entry; the search then moves on to the next
        // variable, not to the next entry.
        if (value.empty()) continue;
        // The first usable variable decides, even when its result is Unknown: LC_ALL=C hides
        // LANG=ru_RU.UTF-8.
        return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void Application::OverrideSystemLanguage(SystemLanguage language) { State().languageOverride = language; }
void Application::ClearSystemLanguageOverride() { State().languageOverride.reset(); }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::SleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int value) { State().sleepTimeout = value; }

bool Application::OpenURL(std::string_view url) {
    const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    // Control characters, including newlines and DEL, are refused anywhere in the address. Bytes
    // from 0x80 up pass, so UTF-8 text is accepted.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!allowed || !clean) {
        Log::Warning("Refused to open an address that is not a web or mail link: " + std::string(url));
        return false;
    }
    // Stored before the switch is checked, so disabled runs record the address too. A refused
    // address leaves the previous one in place.
    State().lastUrl = std::string(url);
    if (!State().openUrlEnabled) return true;
    // A string_view need not end in a null character, but argv entries must, hence the owned copy.
    const std::string target(url);
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    // The call returns an error number directly instead of setting errno. Success means that the
    // helper process was started, not that the link was opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start xdg-open to open " + target);
        return false;
    }
    // Reap it without blocking the game.
    std::thread([pid] {
        int status = 0;
        // The wait lasts until the child exits; without it the finished child would stay a zombie.
        // The pid is captured by value because this thread outlives the call.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string Application::LastOpenedURL() { return State().lastUrl; }
void Application::SetOpenURLEnabled(bool enabled) { State().openUrlEnabled = enabled; }

void Application::Quit() {
    // Does nothing when no engine exists.
    if (Engine* e = Engine::TryGet()) e->RequestQuit();
}

bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

}  // namespace engine
