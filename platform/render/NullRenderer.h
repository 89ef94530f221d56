#pragma once
// A renderer that draws nothing but prepares every frame exactly like the OpenGL one:
// for headless runs, tests and benchmarks of the CPU side.

#include "platform/render/RendererCore.h"

namespace render {

class NullRenderer final : public RendererCore {
public:
    std::string_view Name() const override { return "null"; }
    bool ReadPixels(Image& image) override;

protected:
    bool BackendCreateMesh(MeshId, const MeshData&) override { return true; }
    void BackendReleaseMesh(MeshId) override {}
    bool BackendCreateTexture(TextureId, int, int, const uint8_t*, TextureFilter, TextureFormat) override {
        return true;
    }
    bool BackendUpdateTexture(TextureId, int, int, int, int, const uint8_t*) override { return true; }
    void BackendReleaseTexture(TextureId) override {}
    void BackendRender(const PreparedFrame&, const Environment&) override {}
};

}  // namespace render
