/*
 * Paints the car body, shows the map icon and turns the dashboard needles. Each frame CarView
 * reads engine and road speed from the car physics, turns them into fractions and starts short
 * tweens towards the matching angles.
 */
#include "game/car/CarView.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"

namespace game {

void ModelCar::SetColor(const glm::vec4& color) {
    for (const auto& r : _colorMeshList) {
        if (render::MeshRenderer* m = r.Get()) m->SetColor(render::Material::ColorProperty, color);
    }
}

void CarView::EnableIcon() {
    if (GameObject* icon = _iconMapTransform.Get()) icon->SetActive(true);
}

// With 1000 idle and 7000 maximum the bend lies at 0.143 + 0.02 = 0.163: 1000 rpm stays at 0.143,
// while 3500 rpm gives 0.5^0.2, about 0.87.
float CarView::RpmFraction(float rpm, float minRpm, float maxRpm) {
    if (maxRpm <= 0.0f) return 0.0f;
    float f = rpm / maxRpm;
    if (f > minRpm / maxRpm + 0.02f) f = std::pow(f, 0.2f);
    return std::clamp(f, 0.0f, 1.0f);
}

void CarView::Update() {
    if (!_carPhysics) return;
    auto turn = [this](GameObject* needle, float fraction) {
        // The tween's callbacks hold a bare transform pointer, so the guard ties them to the
        // needle being alive.
        Ref<GameObject> ref(needle);
        Transform* t = &needle->GetTransform();
        tween::TweenManager::Instance()
            .RotateEuler([t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); },
                         glm::vec3(0.0f, 0.0f, fraction * maxAngle), timeAnima)
            .SetEase(tween::Ease::Linear)
            .SetGuard([ref] { return ref.IsAlive(); });
    };
    if (GameObject* rpm = rpmArrow.Get()) {
        RPMNeedleRotation =
            RpmFraction(_carPhysics->EngineRpm(), _carPhysics->MinEngineRpm(), _carPhysics->MaxEngineRpm());
        turn(rpm, RPMNeedleRotation);
    }
    if (GameObject* speed = speedArrow.Get()) {
        const float max = _carPhysics->MaxSpeedKmh();
        // At 90 of 180 km/h the fraction is 0.5, and a maxAngle of 270 turns the needle to 135
        // degrees.
        KMHNeedleRotation = max > 0.0f ? _carPhysics->SpeedKmh() / max : 0.0f;
        turn(speed, KMHNeedleRotation);
    }
}

}  // namespace game
