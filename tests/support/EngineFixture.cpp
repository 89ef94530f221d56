/*
 * Brings an engine up for a test and takes it down again. The constructor sets the process-wide
 * paths, log switches and settings store before it creates the engine, which may read them; the
 * destructor drops the engine first and the store after it.
 */
#include "tests/support/EngineFixture.h"

#include "platform/engine/Template.h"

namespace testing_support {

EngineFixture::EngineFixture() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetEnabled(true);
    _capture = std::make_unique<engine::ScopedLogCapture>();
    engine::Application::SetPersistentDataPath(_dir / "data");
    engine::Application::SetConfigPath(_dir / "config");
    engine::Application::SetOpenURLEnabled(false);
    engine::Application::SetHeadless(true);
    _settings = std::make_unique<engine::SettingsStore>(_dir / "config" / "settings.json");
    engine::SettingsStore::SetCurrent(_settings.get());
    _engine = std::make_unique<engine::Engine>();
}

EngineFixture::~EngineFixture() {
    _engine.reset();
    // The global pointer is cleared before the store it points to is freed.
    engine::SettingsStore::SetCurrent(nullptr);
    _settings.reset();
    engine::TemplateRegistry::Clear();
    engine::Log::SetEnabled(true);
}

engine::Scene& EngineFixture::LoadEmptyScene(const std::string& name) {
    // Registers a name once, so a test may load the same scene again.
    if (!_engine->Scenes().HasScene(name)) _engine->Scenes().RegisterScene(name, nullptr);
    _engine->Scenes().LoadScene(name);
    _engine->Scenes().ProcessLoads();
    return *_engine->Scenes().ActiveScene();
}

}  // namespace testing_support
