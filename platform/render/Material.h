#pragma once
// A material instance: the colours and flags one renderer uses. Materials are plain values;
// every object keeps its own copy, so painting one car never repaints another.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

enum class BlendMode {
    Opaque = 0,
    Alpha = 1,     // drawn after opaque objects, back to front
    Additive = 2,  // glows: adds light, fades to nothing in fog
};

class Material {
public:
    static constexpr std::string_view ColorProperty = "_Color";            // main colour (RGBA)
    static constexpr std::string_view EmissionProperty = "_EmissionColor";  // light of its own

    Material() = default;
    explicit Material(const glm::vec4& color) : _color(color) {}
    static Material Unlit(const glm::vec4& color, BlendMode blend = BlendMode::Opaque);

    // Sets a colour property. "_Color" is the main colour, "_EmissionColor" the emission;
    // other names are kept and can be read back, but do not change how the object looks.
    void SetColor(std::string_view name, const glm::vec4& value);
    // The stored value; unset: white for "_Color", black for anything else.
    glm::vec4 GetColor(std::string_view name) const;
    // Built-in properties always exist; other names once they have been set.
    bool HasColor(std::string_view name) const;

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    glm::vec3 Emission() const { return glm::vec3(_emission); }
    void SetEmission(const glm::vec3& emission) { _emission = glm::vec4(emission, 1.0f); }

    // Unlit objects show their colour as is (markers, map icons).
    bool IsUnlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }

    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode blend) { _blend = blend; }

    bool operator==(const Material&) const = default;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _emission{0.0f, 0.0f, 0.0f, 1.0f};
    bool _unlit = false;
    BlendMode _blend = BlendMode::Opaque;
    std::vector<std::pair<std::string, glm::vec4>> _otherColors;
};

}  // namespace render
