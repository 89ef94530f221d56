#pragma once
// What the event system tells interface components. A component receives an event when it
// implements the matching interface and sits on the object under the pointer or on one of its
// parents: the nearest one that handles the event gets it.

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace ui {

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels of the interface (y down)
    glm::vec2 pressPosition{0.0f};  // where the current press began
    glm::vec2 delta{0.0f};          // movement since the last frame
    int button = 0;
    bool dragging = false;
    engine::GameObject* hovered = nullptr;  // the topmost raycast target's object, or none
};

enum class MoveDirection { Left, Right, Up, Down };

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;
protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;
protected:
    ~IPointerDownHandler() = default;
};

// Sent to the handler that got the pointer down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;
protected:
    ~IPointerUpHandler() = default;
};

// Sent when the pointer is released over the same handler it was pressed on.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;
protected:
    ~IPointerClickHandler() = default;
};

class IDragHandler {
public:
    // False to get drag events from the first movement instead of after a few pixels.
    virtual bool UsesDragThreshold() const = 0;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
protected:
    ~IDragHandler() = default;
};

// Enter (or the gamepad's A) on the focused element.
class ISubmitHandler {
public:
    virtual void OnSubmit() = 0;
protected:
    ~ISubmitHandler() = default;
};

// Arrow keys on the focused element; true when it used the key (a slider moving), false to
// let the focus move on.
class IMoveHandler {
public:
    virtual bool OnMove(MoveDirection direction) = 0;
protected:
    ~IMoveHandler() = default;
};

}  // namespace ui
