#pragma once
// Builds the menu scene's interface: the canvas, its screen manager and the screens.

namespace game {

class GUIController;

GUIController* BuildMenuInterface();

}  // namespace game
