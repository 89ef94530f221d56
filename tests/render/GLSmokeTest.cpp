// Draws a tiny frame with the OpenGL renderer and reads it back. Uses SDL's offscreen video
// driver, so no display is needed; skips when no OpenGL 3.3 context can be made.

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Shapes.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ZARVIC_LSAN_DISABLE() __lsan_disable()
#define ZARVIC_LSAN_ENABLE() __lsan_enable()
#else
#define ZARVIC_LSAN_DISABLE()
#define ZARVIC_LSAN_ENABLE()
#endif

namespace {

class GLSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // The system's GL driver keeps a few small allocations past the end of its context
        // (a bare SDL window with a context shows them too); they are not the renderer's.
        ZARVIC_LSAN_DISABLE();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no video: " << SDL_GetError();
        }
        _sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("test", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window == nullptr) {
            GTEST_SKIP() << "no window: " << SDL_GetError();
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) {
            GTEST_SKIP() << "no OpenGL 3.3 core context: " << SDL_GetError();
        }
        renderer = render::CreateGLRenderer();
        ASSERT_TRUE(renderer) << "a current 3.3 context must give a renderer";
    }

    void TearDown() override {
        renderer.reset();
        if (_context != nullptr) {
            SDL_GL_DeleteContext(_context);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_sdl) {
            SDL_Quit();
        }
        ZARVIC_LSAN_ENABLE();
    }

    static glm::ivec3 Pixel(const render::Image& image, int x, int y) {
        const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    static void ExpectNear(const glm::ivec3& actual, const glm::ivec3& expected, const char* where) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 3) << where << " channel " << c;
        }
    }

    static constexpr int Width = 64;
    static constexpr int Height = 48;
    std::unique_ptr<render::IRenderer> renderer;

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

TEST_F(GLSmoke, FacesViewportsAndOverlayLandWhereExpected) {
    const auto plane = renderer->UploadMesh(render::shapes::Plane(4.0f, 4.0f));
    ASSERT_TRUE(plane);
    renderer->BeginFrame(Width, Height);
    render::Camera camera;
    camera.clear = render::ClearMode::SolidColor;
    camera.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    camera.fog = false;
    renderer->AddCamera(camera);
    // A plane stood up to face the camera (its +Y turned to -Z): must be drawn.
    const glm::mat4 facing = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}), glm::radians(-90.0f), {1, 0, 0});
    renderer->Draw(plane, facing, render::Material::Unlit({1.0f, 0.0f, 0.0f, 1.0f}));
    // The same plane turned away, nearer: culled, so it must not hide the first.
    const glm::mat4 away = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 3}), glm::radians(90.0f), {1, 0, 0});
    renderer->Draw(plane, away, render::Material::Unlit({0.0f, 1.0f, 0.0f, 1.0f}));
    // A mirrored, narrower copy on the left, facing the camera: drawn too.
    const glm::mat4 mirrored = glm::scale(glm::translate(facing, {-3, 0, 0}), {-0.4f, 1, 1});
    renderer->Draw(plane, mirrored, render::Material::Unlit({1.0f, 0.0f, 1.0f, 1.0f}));
    // A second camera in the top-left quarter with its own clear colour.
    render::Camera corner = camera;
    corner.viewport = {0.0f, 0.0f, 0.25f, 0.25f};
    corner.clearColor = {1.0f, 1.0f, 0.0f, 1.0f};
    corner.position = {0, 0, 100};  // looking at nothing
    renderer->AddCamera(corner);
    render::OverlayQuad quad;
    quad.position = {Width - 8.0f, Height - 8.0f};
    quad.size = {8, 8};
    quad.color = {1, 1, 1, 1};
    renderer->DrawQuad(quad);
    renderer->EndFrame();

    render::Image image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    ExpectNear(Pixel(image, Width / 2, Height / 2), {255, 0, 0}, "centre (front face)");
    ExpectNear(Pixel(image, 7, Height / 2), {255, 0, 255}, "left (mirrored front face)");
    ExpectNear(Pixel(image, 2, Height - 2), {0, 0, 255}, "bottom-left (clear colour)");
    ExpectNear(Pixel(image, 2, 2), {255, 255, 0}, "top-left (corner viewport)");
    ExpectNear(Pixel(image, Width - 3, Height - 3), {255, 255, 255}, "bottom-right (overlay)");
    EXPECT_EQ(renderer->GetFrameStats().drawCalls, 2 + 1) << "the two unmirrored planes share one draw";
}

TEST_F(GLSmoke, NormalsLightMeshesOfEverySize) {
    // Light travels along the view; with no ambient and no wrap a face gets the cosine of its
    // turn from the camera, shown as its square root. A 4-vertex plane (16-bit indices) faces
    // the camera; a mesh of 70000 vertices (32-bit indices), whose only triangles use its last
    // four, is turned 60 degrees away.
    render::Environment environment;
    environment.sun.direction = {0, 0, 1};
    environment.sun.color = {1, 1, 1};
    environment.sun.wrap = 0.0f;
    environment.ambient.intensity = 0.0f;
    renderer->SetEnvironment(environment);
    const auto small = renderer->UploadMesh(render::shapes::Plane(1.5f, 1.5f));
    render::MeshData many = render::shapes::Plane(1.5f, 1.5f);
    const auto last = static_cast<uint32_t>(70000 - many.positions.size());
    many.positions.insert(many.positions.begin(), last, glm::vec3(0, -1000, 0));
    many.normals.insert(many.normals.begin(), last, glm::vec3(0, -1, 0));
    for (uint32_t& index : many.indices) index += last;
    const auto large = renderer->UploadMesh(many);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    renderer->BeginFrame(Width, Height);
    render::Camera camera;
    camera.clear = render::ClearMode::SolidColor;
    camera.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.fog = false;
    renderer->AddCamera(camera);
    const auto standing = [](float x, float turn) {
        const glm::mat4 placed = glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0, 5}), glm::radians(turn), {0, 1, 0});
        return glm::rotate(placed, glm::radians(-90.0f), {1, 0, 0});
    };
    renderer->Draw(small, standing(-1.0f, 0.0f), render::Material());
    renderer->Draw(large, standing(1.0f, 60.0f), render::Material());
    renderer->EndFrame();
    render::Image image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    ExpectNear(Pixel(image, 24, Height / 2), {255, 255, 255}, "facing plane");
    ExpectNear(Pixel(image, 40, Height / 2), {180, 180, 180}, "plane turned 60 degrees: sqrt(0.5)");
}

TEST_F(GLSmoke, TexturesOfBothFormatsTintTheInterface) {
    // Four texels side by side, each stretched over a quarter of the screen; the quad's colour
    // is red over a blue clear. An Alpha8 texel reads as white with that alpha, so it blends
    // red over blue by its coverage; an RGBA texel multiplies the colour.
    const std::vector<uint8_t> coverage{0, 255, 128, 0};
    const auto alpha = renderer->CreateTexture(4, 1, coverage, render::TextureFilter::Nearest,
                                               render::TextureFormat::Alpha8);
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(renderer->UpdateTexture(alpha, 0, 0, 2, 1, std::vector<uint8_t>(1))) << "one byte a texel";
    ASSERT_TRUE(renderer->UpdateTexture(alpha, 3, 0, 1, 1, std::vector<uint8_t>{64}));
    const std::vector<uint8_t> rgba{255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 128, 255, 255, 255, 0};
    const auto colour = renderer->CreateTexture(4, 1, rgba, render::TextureFilter::Nearest);
    ASSERT_TRUE(colour);

    renderer->BeginFrame(Width, Height);
    render::Camera camera;
    camera.clear = render::ClearMode::SolidColor;
    camera.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    renderer->AddCamera(camera);
    for (const auto& [texture, top] : {std::pair{alpha, 0.0f}, std::pair{colour, Height / 2.0f}}) {
        render::OverlayQuad quad;
        quad.position = {0.0f, top};
        quad.size = {Width, Height / 2.0f};
        quad.color = {1, 0, 0, 1};
        quad.texture = texture;
        renderer->DrawQuad(quad);
    }
    renderer->EndFrame();
    render::Image image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const int upper = Height / 4;
    const int lower = 3 * Height / 4;
    const auto column = [](int texel) { return texel * Width / 4 + Width / 8; };
    ExpectNear(Pixel(image, column(0), upper), {0, 0, 255}, "Alpha8 texel 0: nothing drawn");
    ExpectNear(Pixel(image, column(1), upper), {255, 0, 0}, "Alpha8 texel 255: the quad's colour");
    ExpectNear(Pixel(image, column(2), upper), {128, 0, 127}, "Alpha8 texel 128: half over the clear");
    ExpectNear(Pixel(image, column(3), upper), {64, 0, 191}, "Alpha8 texel updated to 64");
    ExpectNear(Pixel(image, column(0), lower), {255, 0, 0}, "RGBA white");
    ExpectNear(Pixel(image, column(1), lower), {0, 0, 0}, "RGBA cyan times red: opaque black");
    ExpectNear(Pixel(image, column(2), lower), {128, 0, 127}, "RGBA half alpha");
    ExpectNear(Pixel(image, column(3), lower), {0, 0, 255}, "RGBA transparent");
    renderer->ReleaseTexture(alpha);
    renderer->ReleaseTexture(colour);
}

TEST_F(GLSmoke, SkyFillsWhatTheSceneLeavesUncovered) {
    render::Environment environment;
    environment.sky.zenith = {0.2f, 0.4f, 0.8f};
    environment.sky.ground = {0.3f, 0.3f, 0.3f};
    environment.sky.sunGlow = 0.0f;
    environment.sun.direction = {0, -1, 0};  // overhead, out of view
    renderer->SetEnvironment(environment);
    renderer->BeginFrame(Width, Height);
    render::Camera camera;
    camera.rotation = glm::angleAxis(glm::radians(-60.0f), glm::vec3(1, 0, 0));  // looking up
    renderer->AddCamera(camera);
    renderer->EndFrame();
    render::Image image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    const glm::ivec3 top = Pixel(image, Width / 2, 1);
    EXPECT_GT(top.b, 150) << "the sky must be drawn, and be blue towards the zenith";
    EXPECT_LT(top.r, top.b);
}

}  // namespace
