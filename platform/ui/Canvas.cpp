/*
 * Lays out a canvas, collects its pointer targets and, when given a draw list, draws it, all in
 * one walk. Run prepares the pass, Visit recurses through the active objects and Enter handles one
 * rectangle. A Node is copied down each branch to carry inherited alpha and input flags, while a
 * single Walk is shared by the whole pass. The _walked list remembers component lookups by
 * visiting position and is trusted only while the RectTransform generation stays the same.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawBuilder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprites.h"

namespace ui {

namespace {
// Enabled canvases; the engine runs on one thread.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_enableSerial = 0;
uint64_t g_layoutPass = 0;

// The corner radius the focus mark follows: that of the element's rounded or round image.
float CornerRadiusOf(const Selectable& s) {
    const auto* image = dynamic_cast<const Image*>(s.TargetGraphic());
    if (!image) return 0.0f;
    const auto spec = ParseSpriteName(image->OverrideSprite().empty() ? image->Sprite() : image->OverrideSprite());
    if (!spec) return 0.0f;
    if (spec->kind == SpriteKind::Rounded) return spec->a;
    if (spec->kind == SpriteKind::Circle || spec->kind == SpriteKind::Ring) {
        if (const auto* rt = image->GetGameObject().GetComponent<RectTransform>()) {
            // Half the shorter side: a 200 x 80 element gets a radius of 40.
            return std::min(rt->Size().x, rt->Size().y) * 0.5f;
        }
    }
    return 0.0f;
}
}  // namespace

// Inherited state of one branch. Visit works on its own copy, so what a group changes reaches its
// descendants but not its siblings.
struct Canvas::Node {
    const RectTransform* rect = nullptr;  // whose local rectangle children are placed in
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
};

// State of one pass, handed on by reference. In a layout-only pass builder and the focus pointers
// stay null, which switches off all drawing in Enter and Visit.
struct Canvas::Walk {
    float scale = 1.0f;  // canvas units to pixels
    DrawBuilder* builder = nullptr;
    int* drawOrder = nullptr;
    std::size_t next = 0;     // into _walked
    bool trusted = false;     // _walked may be read
    // The keyboard focus, while drawing: the mark goes on once the walk has left the focused
    // element's parent, above the element and its siblings.
    const Selectable* focus = nullptr;
    const RectTransform* focusRect = nullptr;
    const engine::GameObject* focusParent = nullptr;
    float focusAlpha = 1.0f;
    bool focusReached = false;
};

// Blends the two ratios as logarithms, so doubling one side and halving the other cancel out at
// match 0.5. A 3840 x 1080 screen with a 1920 x 1080 reference has logs 1 and 0, giving 2^0.5,
// about 1.41. Sizes of zero or less give 1.
float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::Awake() { RectTransform::Of(GetGameObject()); }

void Canvas::OnEnable() {
    _enableSerial = ++g_enableSerial;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    // std::remove keeps the others in enabling order, which the sort in ActiveCanvases relies on
    // to be cheap.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    out.reserve(Registry().size());
    for (Canvas* c : Registry()) {
        bool nested = false;
        for (engine::GameObject* p = c->GetGameObject().Parent(); p && !nested; p = p->Parent()) {
            // Only an enabled canvas above makes this one nested; below a disabled one it counts
            // as a root.
            if (auto* above = p->GetComponent<Canvas>(); above && above->IsEnabled()) nested = true;
        }
        if (!nested) out.push_back(c);
    }
    // Enable serials are unique, so the order is total. The registry is kept in enabling
    // order, so this is nearly sorted already: an insertion sort, without the buffer a
    // library sort would allocate.
    const auto drawnAfter = [](const Canvas* a, const Canvas* b) {
        if (a->_sortOrder != b->_sortOrder) return a->_sortOrder > b->_sortOrder;
        return a->_enableSerial > b->_enableSerial;
    };
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        for (; j > 0 && drawnAfter(out[j - 1], c); --j) out[j] = out[j - 1];
        out[j] = c;
    }
    return out;
}

void Canvas::UpdateLayout(glm::vec2 screenPixels) {
    int order = 0;
    Run(screenPixels, nullptr, nullptr, order);
}

void Canvas::Draw(glm::vec2 screenPixels, DrawList& list, UiAssets& assets) {
    int order = 0;
    Run(screenPixels, &list, &assets, order);
}

std::uint64_t Canvas::LayoutPasses() { return g_layoutPass; }

void Canvas::LayoutAll(glm::vec2 screenPixels) {
    int order = 0;
    for (Canvas* c : ActiveCanvases()) c->Run(screenPixels, nullptr, nullptr, order);
}

void Canvas::DrawAll(glm::vec2 screenPixels, DrawList& list, UiAssets& assets) {
    int order = 0;
    for (Canvas* c : ActiveCanvases()) c->Run(screenPixels, &list, &assets, order);
}

void Canvas::ForgetLayout() {
    _walked.clear();
    // All ones stands for "no valid list", so the next Run looks every component up again.
    _walkedGeneration = ~std::uint64_t{0};
    _rootRect = nullptr;
    for (RectTransform* rt : GetGameObject().GetComponentsInChildren<RectTransform>(true)) rt->ForgetPlacement();
}

void Canvas::Run(glm::vec2 screenPixels, DrawList* list, UiAssets* assets, int& drawOrder) {
    // At least one pixel a side, so that an empty screen still gives usable logarithms and a
    // positive Size().
    _screenPixels = glm::max(screenPixels, glm::vec2(1.0f));
    _scale = ComputeScaleFactor(_screenPixels, _reference, _match);
    _pass = ++g_layoutPass;
    _targets.clear();

    Walk walk;
    walk.scale = _scale;
    walk.drawOrder = &drawOrder;
    // The builder needs a list to refer to even when only laying out; walk.builder stays null
    // then, so the walk draws nothing into it.
    DrawList unused;
    DrawBuilder builder(list ? *list : unused, assets ? *assets : UiAssets::Shared(), _scale);
    if (list) {
        walk.builder = &builder;
        const EventSystem* events = EventSystem::Current();
        // The focused element may belong to another canvas. Its rectangle is then not met in this
        // walk, focusReached stays false and no mark is drawn here.
        if (const Selectable* f = events ? events->Focused() : nullptr; f && f->IsActiveAndEnabled()) {
            walk.focus = f;
            walk.focusRect = f->GetGameObject().GetComponent<RectTransform>();
            walk.focusParent = f->GetGameObject().Parent();
        }
    }

    if (!_rootRect || _walkedGeneration != RectTransform::Generation()) _rootRect = RectTransform::Of(GetGameObject());
    RectTransform* root = _rootRect;
    // Hooks run during the walk may make or destroy rect transforms; the list is then rebuilt
    // on the next pass.
    const std::uint64_t generation = RectTransform::Generation();
    walk.trusted = _walkedGeneration == generation;
    root->PlaceAsRoot(Size(), _scale, this);
    Node node;
    Enter(*root, node, walk);
    for (const auto& child : GetGameObject().Children()) Visit(*child, node, walk);
    // Visit is not called for the canvas object itself, so a mark for the root or one of its
    // direct children is still waiting here.
    if (walk.focusReached) DrawFocusMark(walk);
    // Cuts off entries left from a longer earlier walk.
    _walked.resize(walk.next);
    _walkedGeneration = RectTransform::Generation() == generation ? generation : ~std::uint64_t{0};
}

// Stores the lookup at the object's visiting position. Each earlier visit has filled its own slot,
// so when index is past the end it equals the size, and push_back lands exactly there.
RectTransform* Canvas::LookUpAfresh(engine::GameObject& go, std::size_t index) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (index < _walked.size()) {
        _walked[index] = {&go, rt};
    } else {
        _walked.push_back({&go, rt});
    }
    return rt;
}

void Canvas::Enter(RectTransform& rt, Node& node, Walk& walk) {
    rt._layoutPass = _pass;
    rt._drawOrder = (*walk.drawOrder)++;
    node.rect = &rt;
    // CanvasGroup::Awake sets this pointer, which spares a component search for each rectangle.
    if (CanvasGroup* g = rt._group; g && g->IsEnabled()) {
        if (g->IgnoreParentGroups()) {
            node.alpha = g->Alpha();
            node.interactable = g->Interactable();
            node.blocks = g->BlocksRaycasts();
        } else {
            // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. The flags can only be switched
            // off on the way down, unless a group ignores its parents.
            node.alpha *= g->Alpha();
            node.interactable = node.interactable && g->Interactable();
            node.blocks = node.blocks && g->BlocksRaycasts();
        }
    }
    rt._groupsInteractable = node.interactable;
    // A fully transparent focused element gets no mark.
    if (&rt == walk.focusRect && node.alpha > 0.0f) {
        walk.focusReached = true;
        walk.focusAlpha = node.alpha;
    }
    for (Graphic* g : rt._graphics) {
        if (!g->IsEnabled()) continue;
        if (walk.builder && node.alpha > 0.0f) {
            walk.builder->Begin(rt.LocalToScreen(), node.alpha);
            g->Populate(*walk.builder, rt);
        }
        // Alpha plays no part here: a graphic faded to 0 is not drawn but still catches the
        // pointer while its groups block raycasts.
        if (g->RaycastTarget() && node.blocks) {
            _targets.push_back(RaycastTarget{g, &rt, rt.ScreenToLocalMap()});
        }
    }
}

void Canvas::Visit(engine::GameObject& go, const Node& parent, Walk& walk) {
    // Leaving before next is advanced means a skipped branch takes no slots in _walked.
    if (!go.ActiveSelf() || go.IsDestroyPending()) return;
    Node node = parent;
    const std::size_t index = walk.next++;
    // The generation does not reveal objects switched off or reordered, so the slot must also hold
    // this very object. If B of A, B, C is switched off, C arrives at slot 1, finds B there and is
    // looked up again.
    RectTransform* rt = walk.trusted && index < _walked.size() && _walked[index].object == &go
                            ? _walked[index].rect
                            : LookUpAfresh(go, index);
    // An object without a rect transform leaves node.rect alone, so its children are placed in the
    // nearest rectangle above it.
    if (rt) {
        // Place runs only when an input has changed, but Enter must run regardless, since targets,
        // draw order and group state are gathered anew each pass.
        if (!rt->PlacedAsBefore(*parent.rect, walk.scale, this, go.GetTransform())) rt->Place(*parent.rect, walk.scale, this);
        Enter(*rt, node, walk);
    }
    for (const auto& child : go.Children()) Visit(*child, node, walk);
    if (&go == walk.focusParent && walk.focusReached) DrawFocusMark(walk);
}

void Canvas::DrawFocusMark(Walk& walk) {
    // Cleared first, so that the check at the end of Run does not draw the mark a second time.
    walk.focusReached = false;
    walk.builder->Begin(walk.focusRect->LocalToScreen(), walk.focusAlpha);
    walk.builder->AddFocusMark(walk.focusRect->LocalRect(), CornerRadiusOf(*walk.focus),
                               engine::Time::RealtimeSinceStartup());
}

}  // namespace ui
