/*
 * Checks that colours set on a material under property names come back through both the lookups
 * and the shortcut accessors, that a copy can be repainted alone, and that instance data built
 * from a matrix and a material carries both. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/render/FrameData.h"
#include "platform/render/Material.h"

namespace {

using render::Material;

TEST(Material, ColourPropertiesByName) {
    struct Case {
        const char* name;
        glm::vec4 value;
    };
    const Case cases[] = {{"_Color", {0.8f, 0.1f, 0.1f, 1.0f}},
                          {"_EmissionColor", {0.2f, 0.3f, 0.4f, 1.0f}},
                          {"_RimColor", {0.5f, 0.5f, 0.0f, 0.5f}}};
    Material material;
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(1.0f)) << "the main colour starts white";
    EXPECT_FALSE(material.HasColor("_RimColor"));
    for (const auto& c : cases) {
        material.SetColor(c.name, c.value);
    }
    for (const auto& c : cases) {
        EXPECT_TRUE(material.HasColor(c.name)) << c.name;
        EXPECT_EQ(material.GetColor(c.name), c.value) << c.name;
    }
    EXPECT_EQ(material.Color(), cases[0].value);
    // The shortcut drops alpha, so only the first three components of the stored colour are
    // compared.
    EXPECT_EQ(material.Emission(), glm::vec3(cases[1].value));
    material.SetColor("_RimColor", glm::vec4(0.0f));
    EXPECT_EQ(material.GetColor("_RimColor"), glm::vec4(0.0f)) << "setting again replaces, not adds";
}

TEST(Material, CopiesArePaintedIndependently) {
    Material shared({0.5f, 0.5f, 0.5f, 1.0f});
    Material car = shared;
    car.SetColor(Material::ColorProperty, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(shared.Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_NE(shared, car);
}

TEST(Material, InstanceCarriesColourEmissionAndUnlitFlag) {
    Material marker = Material::Unlit({1.0f, 0.5f, 0.0f, 0.7f}, render::BlendMode::Alpha);
    marker.SetEmission({0.1f, 0.2f, 0.3f});
    glm::mat4 world(1.0f);
    // glm stores columns, so index 3 is the translation; the instance holds rows, where the same
    // numbers land in the w of rows 0 to 2.
    world[3] = glm::vec4(4.0f, 5.0f, 6.0f, 1.0f);
    const auto instance = render::InstanceData::From(world, marker);
    EXPECT_EQ(instance.color, marker.Color());
    // The emission's w holds the unlit flag: 1 here, 0 for the default material below.
    EXPECT_EQ(instance.emission, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(glm::vec3(instance.rows[0].w, instance.rows[1].w, instance.rows[2].w), glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(render::InstanceData::From(world, Material()).emission.w, 0.0f);
}

}  // namespace
