#pragma once
// The roots of the two loading scenes: the start scene loads "Menu"; "Loading" loads the menu
// or the chosen location. Both show a panel with a progress bar while the load runs.

#include <memory>

#include "game/core/Engine.h"
#include "game/missions/LocationConfig.h"

namespace game {

class LoadingStartScene : public Component {
public:
    static constexpr const char* MENU_SCENE_NAME = "Menu";

    void Awake() override;
    void Start() override;
    void Update() override;

    Ref<GameObject> _panelBack;
    float PanelAlpha() const { return _panelAlpha; }
    float Progress() const { return _progress; }

protected:
    float _panelAlpha = 0.0f;
    float _progress = 0.0f;
    std::shared_ptr<engine::AsyncOperation> asyncLoad;

private:
    Routine LoadRoutine();
};

class LoadingScene : public LoadingStartScene {
public:
    void Start() override;
    std::shared_ptr<const LocationConfig> _locationConfig;

private:
    Routine LoadRoutine();
};

// Marks its object to survive scene changes.
class DontDestroyObject : public Component {
public:
    void Awake() override { engine::DontDestroyOnLoad(GetGameObject()); }
};

}  // namespace game
