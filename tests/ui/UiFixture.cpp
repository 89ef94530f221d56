/*
 * Builds a headless engine with one loaded scene for each test and feeds it made-up pointer and
 * key input. Setting input only changes state; the press, release and tap helpers then run a frame
 * so that the engine's systems can react. Teardown order matters, because the event system holds a
 * pointer to the engine's input.
 */
#include "tests/ui/UiFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

UiFixture::UiFixture() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetEnabled(true);
    _capture = std::make_unique<engine::ScopedLogCapture>();
    engine::Application::SetHeadless(true);
    _engine = std::make_unique<engine::Engine>();
    _engine->Scenes().RegisterScene("Test", nullptr);
    _engine->Scenes().LoadScene("Test");
    _engine->Scenes().ProcessLoads();
    _events = std::make_unique<ui::EventSystem>(&_engine->GetInput());
    _engine->AddSystem(_events.get());
    SetScreen({1280, 720});
}

UiFixture::~UiFixture() {
    // The engine was given a raw pointer to the event system, so that is unregistered before it is
    // freed. The scene unloads while both objects still exist.
    _engine->RemoveSystem(_events.get());
    _engine->Scenes().UnloadAll();
    _events.reset();
    _engine.reset();
}

void UiFixture::SetScreen(glm::ivec2 pixels) {
    In().SetScreenSize(pixels);
    _events->SetPixelSize(pixels);
}

ui::Canvas& UiFixture::MakeCanvas(const std::string& name, int sortOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    ui::Canvas* canvas = go->AddComponent<ui::Canvas>();
    canvas->SetSortOrder(sortOrder);
    return *canvas;
}

engine::GameObject& UiFixture::MakeRect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform());
    ui::RectTransform::Of(*go)->PlaceAt(anchor, position, size);
    return *go;
}

void UiFixture::MoveTo(glm::vec2 pixel) { In().SetPointerPosition(pixel); }

void UiFixture::Press(glm::vec2 pixel) {
    MoveTo(pixel);
    In().SetPointerButton(0, true);
    Frames();
}

void UiFixture::Release(glm::vec2 pixel) {
    MoveTo(pixel);
    In().SetPointerButton(0, false);
    Frames();
}

void UiFixture::Tap(engine::Key key) {
    In().SetKey(key, true);
    // The frame between the two changes lets the systems see the key held down; without it, the
    // release would overwrite the press.
    Frames();
    In().SetKey(key, false);
    Frames();
}

}  // namespace ui_test
