#pragma once
// A headless engine for one test: fake clock at 60 frames per second, console log off, the
// log captured, and settings and save files in a temporary folder.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    engine::Engine& Eng() { return *_engine; }
    void Frames(int n) { _engine->RunFrames(n); }
    // Registers an empty scene and loads it, so objects have somewhere to live.
    engine::Scene& LoadEmptyScene(const std::string& name = "Test");
    engine::MemoryLogSink& LogSink() { return _capture->Sink(); }
    int LogCount(std::string_view message) const { return _capture->Count(message); }
    int LogContaining(std::string_view fragment) const { return _capture->CountContaining(fragment); }
    TempDir& Dir() { return _dir; }
    engine::SettingsStore& Settings() { return *_settings; }

private:
    TempDir _dir;
    std::unique_ptr<engine::ScopedLogCapture> _capture;
    std::unique_ptr<engine::SettingsStore> _settings;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
