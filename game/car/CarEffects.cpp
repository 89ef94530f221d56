/*
 * Drives the nitro flames, the engine hum, the nitro roar and the crash effects from the car's
 * physics. Update first adjusts the hum, then moves _burn towards 0 or 1; that one value sizes the
 * flames and sets the roar's loudness, so they rise and fade together. Looping sounds are held as
 * voice numbers, with -1 for none, and are started again when the sound manager no longer plays
 * them. Collisions take their own path, where one volume serves both the crash sound and the
 * camera shake. Flames exist only after AddFlames, and OnDisable silences the loops and hides
 * them.
 */
#include "game/car/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundManager.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/CarPhysics.h"
#include "platform/vehicle/ChaseCamera.h"

namespace game {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kIgniteSeconds = 0.08f;  // the flames leap out at once...
constexpr float kDieSeconds = 0.15f;     // ...and die down a moment after the burn

// A triangle facing away from `inside`, with a colour per corner.
void AddShadedTriangle(render::MeshBuilder& b, const glm::vec3& inside, std::array<glm::vec3, 3> p,
                       std::array<glm::vec4, 3> color) {
    const glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
    glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
    // A normal pointing towards inside means the corners run the wrong way round. Swapping two of
    // them reverses the winding, and their colours have to move along.
    if (glm::dot(normal, centre - inside) < 0.0f) {
        std::swap(p[1], p[2]);
        std::swap(color[1], color[2]);
        normal = -normal;
    }
    // A triangle without area has a zero normal, which normalize would turn into NaN; it gets a
    // fixed one along -Z instead.
    const glm::vec3 n = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 0.0f, -1.0f);
    std::array<uint32_t, 3> index{};
    for (int i = 0; i < 3; ++i) {
        b.SetColor(color[i]);
        index[i] = b.AddVertex(p[i], n);
    }
    b.AddIndices(index[0], index[1], index[2]);
}

// A tongue of flame one unit long and one unit wide at its root, blowing along -Z: an orange
// cone round a shorter blue core, and a glow at the pipe seen from behind. Drawn additively,
// the colours fade to black (nothing) at the tips and the rim of the glow.
render::MeshData FlameMesh() {
    // Corners are not shared between triangles: two cones of 10 and a glow of 12 make 32 triangles
    // and 96 vertices.
    render::MeshBuilder b;
    constexpr int kSides = 10;
    const auto cone = [&](float radius, float length, const glm::vec4& root, const glm::vec4& tip) {
        const glm::vec3 end(0.0f, 0.0f, -length);
        for (int i = 0; i < kSides; ++i) {
            const float a0 = kTwoPi * static_cast<float>(i) / kSides;
            const float a1 = kTwoPi * static_cast<float>(i + 1) / kSides;
            const glm::vec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0.0f);
            const glm::vec3 p1(radius * std::cos(a1), radius * std::sin(a1), 0.0f);
            // The reference point lies on the axis, 30% of the way to the tip and so within the
            // cone, which turns each side outwards. The root is left open.
            AddShadedTriangle(b, glm::vec3(0.0f, 0.0f, -0.3f * length), {p0, p1, end}, {root, root, tip});
        }
    };
    cone(1.0f, 1.0f, {1.0f, 0.5f, 0.15f, 1.0f}, {0.45f, 0.06f, 0.0f, 1.0f});
    cone(0.55f, 0.55f, {0.75f, 0.88f, 1.0f, 1.0f}, {0.2f, 0.35f, 1.0f, 1.0f});
    const glm::vec4 hot(1.0f, 0.78f, 0.5f, 1.0f);
    const glm::vec4 rim(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec3 centre(0.0f, 0.0f, -0.02f);
    for (int i = 0; i < kSides + 2; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / (kSides + 2);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / (kSides + 2);
        const glm::vec3 p0 = centre + 1.9f * glm::vec3(std::cos(a0), std::sin(a0), 0.0f);
        const glm::vec3 p1 = centre + 1.9f * glm::vec3(std::cos(a1), std::sin(a1), 0.0f);
        // With the reference point in front at +Z, the disc faces -Z, towards a viewer behind the
        // car.
        AddShadedTriangle(b, glm::vec3(0.0f, 0.0f, 1.0f), {centre, p0, p1}, {hot, rim, rim});
    }
    return b.Build();
}

// About 1, wavering a few times a tenth of a second; each flame with its own phase.
float Flicker(float t, float phase) {
    // The three waves add at most 0.22 either way, so the result stays between 0.62 and 1.06.
    // Their differing rates keep the pattern from repeating quickly.
    return 0.84f + 0.1f * std::sin(kTwoPi * 11.0f * t + phase) + 0.07f * std::sin(kTwoPi * 19.3f * t + 2.1f * phase) +
           0.05f * std::sin(kTwoPi * 31.0f * t + 3.7f * phase);
}

}  // namespace

void CarEffects::Awake() {
    if (!car) car = GetComponent<vehicle::CarPhysics>();
}

// Adds to the flames already there, so a second call with the same points doubles them. Without a
// render system the objects are still made, but get no mesh.
void CarEffects::AddFlames(std::span<const glm::vec3> exhausts) {
    render::RenderSystem* rs = render::RenderSystem::Current();
    for (const glm::vec3& point : exhausts) {
        GameObject* go = GameObject::Create("NitroFlame", &GetTransform());
        go->SetTag(GetGameObject().Tag());
        go->GetTransform().SetLocalPosition(point);
        auto* r = go->AddComponent<render::MeshRenderer>();
        if (rs) r->mesh = rs->Mesh("nitro_flame", FlameMesh);
        r->material = render::Material::Unlit(glm::vec4(1.0f), render::BlendMode::Additive);
        go->SetActive(false);
        _flames.emplace_back(r);
    }
}

bool CarEffects::FlamesShown() const {
    return std::any_of(_flames.begin(), _flames.end(), [](const Ref<render::MeshRenderer>& f) {
        return f && f->GetGameObject().ActiveSelf();
    });
}

bool CarEffects::NitroSoundPlaying() const {
    return _nitroVoice >= 0 && audio::SoundManager::Instance().IsPlaying(_nitroVoice);
}

bool CarEffects::EngineSoundPlaying() const {
    return _engineVoice >= 0 && audio::SoundManager::Instance().IsPlaying(_engineVoice);
}

// The hum follows the revs in pitch and the throttle in loudness; it stops with the engine (an
// empty tank, the end of a race) and starts again with it.
void CarEffects::UpdateEngineSound() {
    // Quiet behind the pause panel and the race's end screens.
    const bool driving = !GameManager::IsAwake() || GameManager::Instance()->CurrentStateGame() == StateGameEnum::Game;
    // While any of these holds, the loop is stopped on each update; the first update after they
    // clear starts a new voice. Without a GameManager the car counts as being driven.
    if (!car || !car->IsEngineRunning() || !driving) {
        StopEngineSound();
        return;
    }
    const float rpm = car->EngineSoundLevel();
    const float volume = EngineLoudness(std::clamp(car->ThrottleInput(), 0.0f, 1.0f));
    audio::SoundManager& sound = audio::SoundManager::Instance();
    // A new loop starts at the current volume and pitch, a running one is only adjusted. At revs
    // of 0.5 the pitch is 0.55 + 1.05 * 0.5 = 1.075.
    if (!EngineSoundPlaying()) {
        _engineVoice = sound.PlayLoop(audio::ClipLibrary::Get(audio::clips::kEngine), volume, EnginePitch(rpm));
    } else {
        sound.SetVoiceVolume(_engineVoice, volume);
        sound.SetVoicePitch(_engineVoice, EnginePitch(rpm));
    }
}

void CarEffects::StopEngineSound() {
    if (_engineVoice >= 0) audio::SoundManager::Instance().StopSound(_engineVoice);
    // Forgetting the voice makes a repeated call do nothing and keeps an old number from being
    // used again.
    _engineVoice = -1;
}

void CarEffects::Update() {
    UpdateEngineSound();
    const float dt = Time::DeltaTime();
    const bool burning = car && car->IsNitroActive();
    const float rate = burning ? 1.0f / kIgniteSeconds : 1.0f / kDieSeconds;
    // A frame of 0.016 s adds 0.016 / 0.08 = 0.2 while burning, so the flames are full after five
    // frames; afterwards each such frame takes off about 0.107. The clamp catches long frames.
    _burn = std::clamp(_burn + (burning ? 1.0f : -1.0f) * rate * dt, 0.0f, 1.0f);
    _clock += dt;

    const bool shown = _burn > 0.0f;
    for (std::size_t k = 0; k < _flames.size(); ++k) {
        render::MeshRenderer* flame = _flames[k].Get();
        if (!flame) continue;
        GameObject& go = flame->GetGameObject();
        if (go.ActiveSelf() != shown) go.SetActive(shown);
        if (!shown) continue;
        const float flicker = Flicker(_clock, 1.9f * static_cast<float>(k));
        // At half burn with a flicker of 1, the radius is 0.12 * 0.775 = 0.093 and the length 1.2
        // * 0.5 = 0.6: a dying flame shortens faster than it thins. The mesh has unit size, so
        // these serve directly as its scale.
        const float radius = flameRadius * (0.55f + 0.45f * _burn) * (0.9f + 0.1f * flicker);
        go.GetTransform().SetLocalScale({radius, radius, flameLength * _burn * flicker});
        // Drawn additively, a darker colour is a fainter flame.
        const float glow = 0.7f + 0.3f * flicker;
        flame->material.SetColor(glm::vec4(glow, glow, glow, 1.0f));
    }

    audio::SoundManager& sound = audio::SoundManager::Instance();
    // Tests the faded level rather than the nitro itself, so the roar dies away with the flames
    // instead of being cut off.
    if (!shown) {
        StopNitroSound();
        return;
    }
    // The lower limit of 1 prevents a division by zero for a car whose top speed is 0. The pitch
    // runs from 0.9 at rest to 1.15 at top speed.
    const float pace = car ? std::clamp(car->Speed() / std::max(car->MaxSpeed(), 1.0f), 0.0f, 1.0f) : 0.0f;
    const float pitch = 0.9f + 0.25f * pace;
    if (!NitroSoundPlaying()) {
        _nitroVoice = sound.PlayLoop(audio::ClipLibrary::Get(audio::clips::kNitroBurn), nitroVolume * _burn, pitch);
    } else {
        sound.SetVoiceVolume(_nitroVoice, nitroVolume * _burn);
        sound.SetVoicePitch(_nitroVoice, pitch);
    }
}

void CarEffects::StopNitroSound() {
    if (_nitroVoice >= 0) audio::SoundManager::Instance().StopSound(_nitroVoice);
    _nitroVoice = -1;
}

void CarEffects::OnDisable() {
    StopNitroSound();
    StopEngineSound();
    // Without this reset the flames and the roar would carry on from the old level when the
    // component is enabled again.
    _burn = 0.0f;
    for (const auto& f : _flames) {
        if (render::MeshRenderer* flame = f.Get()) flame->GetGameObject().SetActive(false);
    }
}

// A normal shorter than 0.5 is treated as missing, and the full relative speed counts. Meeting at
// (10, 0, 5) m/s with the normal (1, 0, 0) gives 10 * 3.6 = 36 km/h; without a normal it would be
// about 40.
float CarEffects::ImpactKmh(const engine::Collision& collision) {
    const float n = glm::length(collision.normal);
    const float speed = n > 0.5f ? std::fabs(glm::dot(collision.relativeVelocity, collision.normal / n))
                                 : glm::length(collision.relativeVelocity);
    return speed * 3.6f;
}

// The volume jumps from 0 to 0.25 at the threshold. With the default limits, 45 km/h gives t = 30
// / 60 = 0.5 and a volume of 0.625. The divisor is at least 1, so equal limits do not divide by
// zero.
float CarEffects::CrashVolume(float impactKmh) const {
    if (impactKmh < minImpactKmh) return 0.0f;
    const float t = std::clamp((impactKmh - minImpactKmh) / std::max(fullImpactKmh - minImpactKmh, 1.0f), 0.0f, 1.0f);
    return 0.25f + 0.75f * t;
}

void CarEffects::OnCollisionEnter(const engine::Collision& collision) {
    const float impact = ImpactKmh(collision);
    const float volume = CrashVolume(impact);
    if (volume <= 0.0f) return;
    // Scraping along a wall touches it again and again: one crash for the lot.
    const double now = Time::GameTime();
    // The interval counts from the last crash that sounded; contacts dropped here do not extend
    // it, nor do touches too soft to get this far. A harder hit within it is dropped too. The
    // starting value of -1 lets the first crash through.
    if (_lastCrashTime >= 0.0 && now - _lastCrashTime < crashInterval) return;
    _lastCrashTime = now;
    ++_crashes;
    _lastCrashVolume = volume;
    audio::SoundManager::Instance().PlaySound(audio::ClipLibrary::Get(audio::clips::kCrash), volume);
    // The camera only shakes for the car it follows.
    auto* camera = engine::FindObjectOfType<vehicle::ChaseCamera>();
    if (camera && camera->Target() == &GetTransform()) camera->Shake(volume);
}

}  // namespace game
