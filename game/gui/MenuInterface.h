#pragma once
// Builds the menu scene: the root's controllers and records, the 3D backdrop, the canvas with
// its screen manager and every menu screen.

#include <memory>

namespace game {

class GUIController;
class MainMenuGame;
struct LocationConfig;

// The canvas, its screen manager and the screens (the lobbies bound to `locations` through the
// root's location controller when it has one).
GUIController* BuildMenuInterface(MainMenuGame* root = nullptr);
// Everything of the menu scene around its root.
void BuildMenuScene(MainMenuGame& root, std::shared_ptr<const LocationConfig> locations);

}  // namespace game
