#pragma once
// The root of an interface: a component on the top object of a screen hierarchy. It scales a
// reference resolution (1920 x 1080 by default) to the screen, blending between matching the
// width and matching the height (0.5 by default: the geometric mean), and walks its hierarchy
// depth first in sibling order, parents before children, to lay it out, collect what catches
// the pointer and produce the draw list. Canvases are drawn by sort order (lowest first), equal
// orders in the order they were enabled. A canvas below another canvas is drawn as part of it.
//
// Every pass walks the whole active hierarchy (the engine tells nobody when an object is
// switched on or off, moved in the hierarchy or rescaled), but an element whose inputs are
// unchanged keeps its rectangles (see RectTransform.h), and the canvas keeps the list of the
// objects it walked last with their rect transforms, so an unchanged branch costs a look at
// each object and no component search.
//
// Drawing also puts the keyboard focus mark (see DrawBuilder::AddFocusMark) around the
// element the current event system has focused, above it and its siblings; with no focus
// there is nothing to find or draw.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace ui {

class Graphic;
class RectTransform;

// A graphic that catches the pointer, as placed by the last layout.
struct RaycastTarget {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Affine2 screenToLocal;
};

class Canvas final : public engine::Component {
public:
    glm::vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(glm::vec2 size) { _reference = size; }
    // 0 matches the width, 1 the height, in between blends logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    static float ComputeScaleFactor(glm::vec2 screenPixels, glm::vec2 reference, float match);

    // Results of the last layout.
    float ScaleFactor() const { return _scale; }            // pixels per canvas unit
    glm::vec2 ScreenSize() const { return _screenPixels; }  // pixels
    glm::vec2 Size() const { return _screenPixels / _scale; }  // canvas units
    uint64_t LayoutPass() const { return _pass; }
    // Front-most last.
    const std::vector<RaycastTarget>& RaycastTargets() const { return _targets; }

    // Lays the hierarchy out for a screen of this many pixels; with a draw list, also draws it.
    void UpdateLayout(glm::vec2 screenPixels);
    void Draw(glm::vec2 screenPixels, DrawList& list, UiAssets& assets);

    // Root canvases that are active and enabled, in drawing order.
    static std::vector<Canvas*> ActiveCanvases();
    // Every root canvas at once; drawing order numbers run across canvases.
    static void LayoutAll(glm::vec2 screenPixels);
    // Grows with every layout of any canvas (for input and for drawing alike).
    static std::uint64_t LayoutPasses();
    static void DrawAll(glm::vec2 screenPixels, DrawList& list, UiAssets& assets);
    // The next pass lays this canvas out afresh, keeping nothing from the passes before
    // (inactive branches included).
    void ForgetLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Walk;
    struct Node;
    void Run(glm::vec2 screenPixels, DrawList* list, UiAssets* assets, int& drawOrder);
    void Visit(engine::GameObject& go, const Node& parent, Walk& walk);
    void Enter(RectTransform& rt, Node& node, Walk& walk);
    RectTransform* LookUpAfresh(engine::GameObject& go, std::size_t index);
    void DrawFocusMark(Walk& walk);

    glm::vec2 _reference{1920.0f, 1080.0f};
    float _match = 0.5f;
    int _sortOrder = 0;
    float _scale = 1.0f;
    glm::vec2 _screenPixels{1920.0f, 1080.0f};
    uint64_t _pass = 0;
    uint64_t _enableSerial = 0;
    std::vector<RaycastTarget> _targets;

    // The objects the last pass walked, in order, with their rect transforms (or none), valid
    // while RectTransform::Generation() is _walkedGeneration.
    struct Walked {
        engine::GameObject* object;
        RectTransform* rect;
    };
    std::vector<Walked> _walked;
    std::uint64_t _walkedGeneration = ~std::uint64_t{0};
    RectTransform* _rootRect = nullptr;
};

}  // namespace ui
