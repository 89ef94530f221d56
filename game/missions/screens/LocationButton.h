#pragma once
// One city's card in a lobby: the city's map from above, its name, and by its state a lock with
// the way to unlock it, the selected frame, and (career) the missions completed out of all.
// A press on an open city chooses it; on a locked one it offers the unlock popup, unless the
// card only says that the city is locked.

#include <functional>
#include <optional>
#include <string>

#include "game/core/Engine.h"
#include "game/core/Types.h"
#include "game/missions/LocationConfig.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace game {

class LocationButton : public Component {
public:
    using SelectAction = std::function<void(TypeLocationEnum)>;

    static constexpr float kWidth = 330.0f;
    static constexpr float kMapSide = 294.0f;
    // Card heights with and without the progress row.
    static constexpr float kHeightWithProgress = 456.0f;
    static constexpr float kHeight = 400.0f;
    // Drawn where a city's map picture is missing.
    static constexpr const char* kPlainTileSprite = "rounded:20";

    // The card of `typeLocation`, centred on its parent; `withProgress` leaves room for the
    // career progress row.
    static LocationButton* Build(Transform& parent, TypeLocationEnum typeLocation, bool withProgress);

    // Icon, localized name, press handler (replacing any earlier one), then UpdateInfo().
    void Init(const LocationInformation& locationInformation, bool needBlockMessage, bool needProgress,
              SelectAction selectAction);
    // The panels for the city's state and the progress "{0}/{1}"; nothing before Init.
    void UpdateInfo();
    // The press: chooses an open city, offers the unlock popup for a locked one, or (block
    // message) does nothing.
    void SelectLocation();

    TypeLocationEnum TypeLocation() const { return typeLocation; }
    bool IsUnlock() const { return isUnlock; }
    bool HasInformation() const { return locationInformation.has_value(); }

    // Designer fields.
    Ref<ui::Button> selectButton;
    Ref<ui::Image> locationIconImage;
    Ref<GameObject> lockPanel;
    Ref<GameObject> unlockPanel;
    Ref<GameObject> selectPanel;
    Ref<GameObject> selectFrame;  // the rim of the selected look, behind the card's face
    Ref<GameObject> lockMessagePanel;
    Ref<GameObject> progressPanel;
    // The "watch a video" line of the lock, shown while the popup can be offered.
    Ref<GameObject> unlockHintPanel;
    Ref<ui::Label> progressText;
    Ref<ui::Label> nameLocationText;
    TypeLocationEnum typeLocation = TypeLocationEnum::None;
    std::string buttonClickAudioClip = "click";

private:
    void ShowIcon();

    std::optional<LocationInformation> locationInformation;
    SelectAction selectAction;
    bool isUnlock = false;
    bool needBlockMessage = false;
    bool needProgress = false;
    bool _reportedNoCount = false;
};

}  // namespace game
