/*
 * Routes colours by property name: the two built-in names go to their own fields, other names to a
 * small list searched linearly. Setter, getter and query test the names in the same way, so a new
 * built-in name has to be added to all three.
 */
#include "platform/render/Material.h"

namespace render {

Material Material::Unlit(const glm::vec4& color, BlendMode blend) {
    Material material(color);
    material.SetUnlit(true);
    material.SetBlend(blend);
    return material;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
    if (name == ColorProperty) {
        _color = value;
        return;
    }
    // The alpha is stored as given, whereas SetEmission always writes 1; operator== compares it
    // too.
    if (name == EmissionProperty) {
        _emission = value;
        return;
    }
    for (auto& [key, stored] : _otherColors) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    // Reached only when the name is not in the list, so each name has one entry and setting it
    // again overwrites in place.
    _otherColors.emplace_back(std::string(name), value);
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (name == ColorProperty) {
        return _color;
    }
    if (name == EmissionProperty) {
        return _emission;
    }
    for (const auto& [key, stored] : _otherColors) {
        if (key == name) {
            return stored;
        }
    }
    return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

bool Material::HasColor(std::string_view name) const {
    if (name == ColorProperty || name == EmissionProperty) {
        return true;
    }
    for (const auto& entry : _otherColors) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

}  // namespace render
