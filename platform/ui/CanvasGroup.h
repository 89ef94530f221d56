#pragma once
// Opacity and input switches for a whole branch: the alpha multiplies every graphic below
// (nested groups multiply), interactable false disables every selectable below, and
// blocksRaycasts false lets the pointer pass through the branch as if it were not there.

#include "platform/engine/Component.h"

namespace ui {

class RectTransform;

class CanvasGroup final : public engine::Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // When set, the groups above this one are not taken into account.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    RectTransform* _rect = nullptr;
};

}  // namespace ui
