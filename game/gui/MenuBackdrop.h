#pragma once
// The 3D scene behind the menu: the garage's showroom. A round hall with a lit stand on a
// polished disc that mirrors the car and the lights (the rest of the floor is matte tiles), a
// soft shadow under the car, a lit ceiling, wall washers and glowing strips along the wall; the
// row of show models (one per car of the catalogue, each with its own body and proportions,
// scale models so that the whole car fits between the car screen's panels) slides through it
// so the chosen car stands on the stand, and the garage camera circles the stand.
//
// Built when the object is made: the hall, the camera and, when the scene's menu root has a
// garage and a catalogue, the garage's row. Without a garage (a preview) the first car of the
// catalogue stands there alone.

#include <memory>

#include <glm/vec3.hpp>

#include "game/core/Engine.h"

namespace game {

class CameraGarageManager;
class GarageController;
struct CarMainParameters;
struct CarsConfig;

class MenuBackdrop : public Component {
public:
    // The row's step from one car to the next, and the yaw every show model stands at.
    static constexpr glm::vec3 kRowStep{-5.5f, 0.0f, 0.0f};
    static constexpr float kCarYaw = 215.0f;

    void Awake() override;
    void Start() override;

    // Gives the garage its row: one hidden show model and copy template per catalogue car.
    void BuildRow(GarageController& garage, const CarsConfig& cars);

    GameObject* Camera() const { return _camera.Get(); }
    CameraGarageManager* GarageCamera() const;
    GameObject* Row() const { return _row.Get(); }

private:
    void BuildHall();
    void BuildCamera();

    Ref<GameObject> _row;
    Ref<GameObject> _camera;
    Ref<GameObject> _target;
};

// The template of a car's show model: a ModelCar whose model transform holds the painted body,
// trim and wheels, and their reflection in the floor (mirrored about y = 0 once the model
// transform stands at the garage's shown height). Meshes are made once per car and shared.
engine::TemplatePtr MakeShowModelTemplate(const CarMainParameters& car);

}  // namespace game
