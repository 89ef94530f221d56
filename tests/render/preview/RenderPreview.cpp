// A window with a small test scene for looking at the renderer: a city block, a painted car,
// markers, sky and fog, a corner map and a few interface quads.
//
//   render_preview [--screenshot FILE] [--frames N] [--view chase|aerial|garage]
//
// With --screenshot the PNG is written after frame N (default 3) and the program exits.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/CarModel.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Shapes.h"

namespace {

enum class View { Chase, Aerial, Garage };

struct Options {
    std::string screenshot;
    // Zero or less means run until the window is closed. A positive count also switches the
    // animation from the wall clock to fixed steps.
    int frames = -1;
    View view = View::Chase;
};

// An option given last without its value falls through to the usage message, just like an unknown
// one, and the caller then exits with status 2. An unknown view name is accepted and shows the
// chase view.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            // Text that is not a number gives 0, which means no limit, or the default of 3 when a
            // screenshot is wanted.
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--view" && i + 1 < argc) {
            const std::string view = argv[++i];
            options.view = view == "aerial" ? View::Aerial : view == "garage" ? View::Garage : View::Chase;
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE] [--frames N] [--view chase|aerial|garage]\n", argv[0]);
            return false;
        }
    }
    // The screenshot is taken on the last frame, so the run has to be finite. Checking after the
    // loop lets the options come in any order.
    if (!options.screenshot.empty() && options.frames <= 0) {
        options.frames = 3;
    }
    return true;
}

// Builds translation * rotation * scale, so a vertex is scaled along the mesh's own axes first,
// then turned about y, then moved. In another order the scale would stretch the offset or skew the
// turned mesh.
glm::mat4 Placed(const glm::vec3& position, float yawDegrees = 0.0f, const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// Handles filled in by main before the city is built and the first frame is drawn.
struct Scene {
    render::MeshId ground, road, sidewalk, building, tower, roofBox, trunk, crown, lamp;
    render::MeshId carBody, carTrim, wheel, ring, arrow, icon;
    // Kept after its meshes are uploaded because drawing needs the wheel centres.
    render::CarModelData car;
    render::TextureId checker;
};

// The city: a grid of blocks split by roads, each block lined with buildings.
void BuildCity(render::IRenderer& renderer, Scene& scene) {
    using render::Material;
    // The fixed seed gives the same city on each run of a build, so screenshots can be compared.
    // The draws are taken in sequence, so adding or removing one changes everything placed after
    // it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec4 palette[] = {{0.86f, 0.80f, 0.70f, 1}, {0.72f, 0.74f, 0.78f, 1}, {0.80f, 0.62f, 0.52f, 1},
                                 {0.62f, 0.68f, 0.74f, 1}, {0.90f, 0.88f, 0.82f, 1}, {0.66f, 0.56f, 0.50f, 1},
                                 {0.56f, 0.64f, 0.60f, 1}};
    const float block = 60.0f;
    const float roadWidth = 12.0f;
    // Blocks repeat every 60 + 12 = 72 units, and six of them give an extent of 432, from -216 to
    // 216.
    const float pitch = block + roadWidth;
    const int blocks = 6;
    const float extent = pitch * static_cast<float>(blocks);

    renderer.AddStatic(scene.ground, glm::mat4(1.0f), Material({0.40f, 0.50f, 0.34f, 1.0f}));
    // Seven roads run each way, from -216 to 216. The block count must stay even, since its half
    // is an integer division here and in the block loops.
    for (int i = -blocks / 2; i <= blocks / 2; ++i) {
        const float c = static_cast<float>(i) * pitch;
        const Material asphalt({0.25f, 0.25f, 0.27f, 1.0f});
        renderer.AddStatic(scene.road, Placed({c, 0.02f, 0.0f}, 0.0f, {roadWidth, 1.0f, extent}), asphalt);
        // The cross roads lie 0.001 higher than the others, so the two surfaces do not flicker
        // where they overlap at crossings.
        renderer.AddStatic(scene.road, Placed({0.0f, 0.021f, c}, 0.0f, {extent, 1.0f, roadWidth}), asphalt);
        // Centre lines, unlit so they read from far away.
        for (int k = -20; k < 20; ++k) {
            // Forty dashes share the 432 units, one every 10.8, with centres from -210.6 to 210.6.
            // At 3 units long they leave gaps of 7.8.
            const float along = (static_cast<float>(k) + 0.5f) * extent / 40.0f;
            const Material paint({0.92f, 0.90f, 0.80f, 1.0f});
            renderer.AddStatic(scene.road, Placed({c, 0.03f, along}, 0.0f, {0.25f, 1.0f, 3.0f}), paint);
            renderer.AddStatic(scene.road, Placed({along, 0.03f, c}, 0.0f, {3.0f, 1.0f, 0.25f}), paint);
        }
    }
    for (int bx = -blocks / 2; bx < blocks / 2; ++bx) {
        for (int bz = -blocks / 2; bz < blocks / 2; ++bz) {
            // The y of this 2D point is the world's z. Half a pitch puts the blocks between the
            // roads, at 36, 108 and 180 on either side of zero.
            const glm::vec2 center((static_cast<float>(bx) + 0.5f) * pitch, (static_cast<float>(bz) + 0.5f) * pitch);
            // The box is 0.3 high and centred on y = 0, so its top forms a kerb at 0.15, above the
            // road surfaces.
            renderer.AddStatic(scene.sidewalk, Placed({center.x, 0.0f, center.y}, 0.0f, {block, 1.0f, block}),
                               Material({0.66f, 0.65f, 0.62f, 1.0f}));
            // Buildings round the block's edge, a park in some blocks.
            const bool park = (bx + bz * 3) % 5 == 0;
            // The remainder is only compared with zero, so negative sums work too: bx = 1, bz = -2
            // gives -5 and makes a park.
            if (park) {
                for (int t = 0; t < 14; ++t) {
                    // Trees stay within 24 units of the centre on both axes, which keeps the
                    // trunks 6 units inside the block's edge.
                    const glm::vec3 p(center.x + (unit(random) - 0.5f) * block * 0.8f, 0.0f,
                                      center.y + (unit(random) - 0.5f) * block * 0.8f);
                    const float h = 3.0f + unit(random) * 2.5f;
                    // The trunk mesh is one unit high and centred, so lifting it by half its
                    // height stands it on y = 0.
                    renderer.AddStatic(scene.trunk, Placed(p + glm::vec3(0, h * 0.5f, 0), 0, {0.35f, h, 0.35f}),
                                       Material({0.42f, 0.30f, 0.22f, 1.0f}));
                    const float r = 2.0f + unit(random) * 1.5f;
                    // The centre sits 0.6 radii above the trunk's top, so the crown reaches down
                    // over it. With h = 4 and r = 2 the centre is at 5.2 and the lower edge at
                    // 3.2. The random turn hides that the coarse spheres are all the same mesh.
                    renderer.AddStatic(scene.crown, Placed(p + glm::vec3(0, h + r * 0.6f, 0), unit(random) * 90.0f,
                                                           glm::vec3(r)),
                                       Material({0.30f + unit(random) * 0.1f, 0.52f, 0.26f, 1.0f}));
                }
                // Skips the corner lamps as well as the buildings, so parks have neither.
                continue;
            }
            const int perSide = 4;
            const float lot = block / static_cast<float>(perSide);
            for (int side = 0; side < 4; ++side) {
                for (int k = 0; k < perSide; ++k) {
                    // Centres of the four 15-unit lots along a side: -22.5, -7.5, 7.5 and 22.5
                    // from the block's centre.
                    const float along = (static_cast<float>(k) + 0.5f) * lot - block * 0.5f;
                    const float depth = 10.0f + unit(random) * 6.0f;
                    // Keeps the outer walls in line whatever the depth: a depth of 12 gives 30 - 6
                    // - 1.5 = 22.5, and the wall stands at 22.5 + 6 = 28.5, which is 1.5 inside
                    // the block's edge.
                    const float inset = block * 0.5f - depth * 0.5f - 1.5f;
                    glm::vec2 offset;
                    // Sides 0 and 1 run along x, sides 2 and 3 along z, so the lot position and
                    // the inset change places.
                    switch (side) {
                        case 0: offset = {along, inset}; break;
                        case 1: offset = {along, -inset}; break;
                        case 2: offset = {inset, along}; break;
                        default: offset = {-inset, along}; break;
                    }
                    const bool tall = unit(random) < 0.18f;
                    // Towers are 28 to 58 high, other buildings 7 to 21. Either branch takes one
                    // random number, so the choice does not shift the sequence for what follows.
                    const float height = tall ? 28.0f + unit(random) * 30.0f : 7.0f + unit(random) * 14.0f;
                    // Between 12 and 14 units in a 15-unit lot, which leaves a gap of at least 1
                    // between neighbours on a side.
                    const float width = lot - 1.0f - unit(random) * 2.0f;
                    // On sides 2 and 3 the street front runs along z, so width and depth swap
                    // axes.
                    const glm::vec3 size = side < 2 ? glm::vec3(width, height, depth) : glm::vec3(depth, height, width);
                    const glm::vec3 position(center.x + offset.x, height * 0.5f, center.y + offset.y);
                    const Material paint(palette[random() % std::size(palette)]);
                    renderer.AddStatic(tall ? scene.tower : scene.building, Placed(position, 0.0f, size), paint);
                    if (unit(random) < 0.5f) {
                        const glm::vec3 roof(size.x * 0.35f, 1.6f, size.z * 0.35f);
                        // From the building's centre, half its height reaches the roof, and 0.8
                        // more is half of the box's 1.6, so the box rests on top.
                        renderer.AddStatic(scene.roofBox, Placed(position + glm::vec3(0, height * 0.5f + 0.8f, 0), 0, roof),
                                           Material({0.55f, 0.56f, 0.58f, 1.0f}));
                    }
                }
            }
            for (int corner = 0; corner < 4; ++corner) {
                // The corner number gives the signs: 0 is (-, -), 1 is (+, -), 2 is (-, +) and 3
                // is (+, +).
                const float sx = corner % 2 == 0 ? -1.0f : 1.0f;
                const float sz = corner < 2 ? -1.0f : 1.0f;
                renderer.AddStatic(scene.lamp,
                                   Placed({center.x + sx * (block * 0.5f - 0.8f), 3.0f, center.y + sz * (block * 0.5f - 0.8f)},
                                          0, {0.15f, 6.0f, 0.15f}),
                                   Material({0.25f, 0.26f, 0.28f, 1.0f}));
            }
        }
    }
}

// Tightly packed RGBA in 8-pixel squares. Light squares gain green along x and blue along y, so a
// flipped or turned texture can be recognised. The green value passes 255 beyond x = 67, so sizes
// up to 68 avoid wrapping; at 64 it peaks at 246.
std::vector<uint8_t> CheckerPixels(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = dark ? 40 : 250;
            p[1] = dark ? 60 : static_cast<uint8_t>(120 + x * 2);
            p[2] = dark ? 90 : static_cast<uint8_t>(80 + y * 2);
            p[3] = 255;
        }
    }
    return pixels;
}

// Submits one whole frame between BeginFrame and EndFrame: cameras, then meshes, then interface
// quads. Motion depends only on the time passed in, so equal times and sizes describe the same
// frame. The car covers 30 units at 6 per second, so it jumps back to its starting point every 5
// seconds.
void DrawFrame(render::IRenderer& renderer, const Scene& scene, int width, int height, float time, View view) {
    using render::Material;
    renderer.BeginFrame(width, height);

    // The car drives slowly down the main street.
    const glm::vec3 carPosition(-3.0f, 0.0f, -40.0f + std::fmod(time * 6.0f, 30.0f));
    const float carYaw = 0.0f;
    const glm::mat4 carWorld = Placed(carPosition, carYaw);

    render::Camera camera;
    // Aims 4 units ahead of the car, which drives towards +z; the chase camera sits behind it at
    // negative z. The other two views replace this target.
    glm::vec3 target = carPosition + glm::vec3(0.0f, 0.9f, 4.0f);
    switch (view) {
        case View::Chase: camera.position = carPosition + glm::vec3(4.5f, 3.2f, -8.5f); break;
        case View::Aerial:
            camera.position = carPosition + glm::vec3(60.0f, 70.0f, -90.0f);
            target = carPosition + glm::vec3(0.0f, 0.0f, 60.0f);
            break;
        case View::Garage:
            // The garage orbit: distance 6, one metre up, slightly from the front.
            camera.position = carPosition + glm::vec3(4.2f, 1.6f, 4.6f);
            target = carPosition + glm::vec3(0.0f, 0.6f, 0.0f);
            break;
    }
    // The look rotation needs a unit vector that is not parallel to the up axis; all three views
    // look at a slant, so this holds.
    const glm::vec3 look = glm::normalize(target - camera.position);
    camera.rotation = glm::quatLookAtLH(look, glm::vec3(0, 1, 0));
    camera.fieldOfView = 55.0f;
    camera.farPlane = 600.0f;
    renderer.AddCamera(camera);

    // A second camera in the same frame gives the corner map, and it follows the car because it is
    // rebuilt from the car's position.
    render::Camera map = render::Camera::TopDown(carPosition, 150.0f, 70.0f);
    const float mapSize = 230.0f;
    map.viewport = render::ViewportRect::FromPixels(static_cast<float>(width) - mapSize - 24.0f, 24.0f, mapSize,
                                                    mapSize, width, height);
    map.clearColor = {0.36f, 0.44f, 0.32f, 1.0f};
    renderer.AddCamera(map);

    Material paint;
    paint.SetColor(Material::ColorProperty, {0.80f, 0.10f, 0.12f, 1.0f});
    renderer.Draw(scene.carBody, carWorld, paint);
    // The trim keeps the default material on both cars, since the paint colour belongs to the body
    // alone.
    renderer.Draw(scene.carTrim, carWorld, Material());
    for (const glm::vec3& wheel : scene.car.wheelCenters) {
        // The spin is applied first, about the axle through the wheel mesh's own centre, and only
        // then is the wheel moved to its place on the car. Turning after the move would swing the
        // wheel around the car's origin.
        const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), time * 8.0f, glm::vec3(1, 0, 0));
        renderer.Draw(scene.wheel, carWorld * glm::translate(glm::mat4(1.0f), wheel) * spin, Material());
    }
    // A second, parked car in another colour from the same meshes.
    const glm::mat4 parked = Placed({4.2f, 0.0f, -18.0f}, 180.0f);
    Material blue;
    blue.SetColor(Material::ColorProperty, {0.16f, 0.36f, 0.78f, 1.0f});
    renderer.Draw(scene.carBody, parked, blue);
    renderer.Draw(scene.carTrim, parked, Material());
    for (const glm::vec3& wheel : scene.car.wheelCenters) {
        renderer.Draw(scene.wheel, parked * glm::translate(glm::mat4(1.0f), wheel), Material());
    }

    // Checkpoint ring ahead, glowing; the navigation arrow above the car.
    const float pulse = 0.75f + 0.25f * std::sin(time * 4.0f);
    // The pulse runs between 0.5 and 1, so the ring's alpha moves between 0.35 and 0.7.
    Material ringMaterial = Material::Unlit({1.0f, 0.75f, 0.15f, 0.7f * pulse}, render::BlendMode::Alpha);
    renderer.Draw(scene.ring, Placed({-3.0f, 0.05f, 10.0f}, 0, {1, 1, 1}), ringMaterial);
    Material beam = Material::Unlit({1.0f, 0.6f, 0.1f, 0.16f}, render::BlendMode::Additive);
    // The same ring stretched upwards: its base is at y = 0 in the mesh, so a height of 0.3 times
    // 12 becomes a wall 3.6 high that still starts at the ring.
    renderer.Draw(scene.ring, Placed({-3.0f, 0.05f, 10.0f}, 0, {1, 12.0f, 1}), beam);
    Material arrowMaterial = Material::Unlit({1.0f, 0.86f, 0.2f, 1.0f});
    // The tilt is multiplied on the right, so it happens in the arrow's own axes before the
    // sideways swing of up to 20 degrees.
    const glm::mat4 arrowWorld = glm::rotate(Placed(carPosition + glm::vec3(0, 2.4f, 0.5f), 20.0f * std::sin(time)),
                                             glm::radians(-25.0f), glm::vec3(1, 0, 0));
    renderer.Draw(scene.arrow, arrowWorld, arrowMaterial);
    // The car's map icon, seen by the map camera only.
    renderer.Draw(scene.icon, Placed(carPosition + glm::vec3(0, 60.0f, 0), carYaw, glm::vec3(12.0f)),
                  Material::Unlit({1.0f, 0.9f, 0.2f, 1.0f}), render::Layers::Minimap);

    // Interface: a panel with bars, a speed gauge with a turning needle, the map frame.
    using render::OverlayQuad;
    // Draws the quad and also returns it, so a caller can change a few fields and draw it again in
    // the same place.
    const auto quad = [&](float x, float y, float w, float h, glm::vec4 color) {
        OverlayQuad q;
        q.position = {x, y};
        q.size = {w, h};
        q.color = color;
        renderer.DrawQuad(q);
        return q;
    };
    quad(24, 24, 300, 96, {0.05f, 0.07f, 0.10f, 0.55f});
    quad(40, 44, 268, 14, {1, 1, 1, 0.15f});
    quad(40, 44, 190, 14, {0.25f, 0.85f, 0.45f, 0.95f});
    OverlayQuad clipped = quad(40, 72, 268, 14, {1, 1, 1, 0.15f});
    clipped.color = {0.95f, 0.65f, 0.15f, 0.95f};
    clipped.clip = true;
    // The bar keeps its full 268-pixel size and only the clip rectangle moves, so this exercises
    // clipping rather than scaling. The visible width swings from 0 to 268 and is 134 when the
    // sine is zero.
    clipped.clipRect = {40, 72, static_cast<int>(268 * (0.5f + 0.5f * std::sin(time))), 14};
    renderer.DrawQuad(clipped);
    OverlayQuad textured;
    textured.position = {40, 96};
    textured.size = {64, 16};
    textured.texture = scene.checker;
    // A quarter of the 64-pixel texture is 16 rows, the quad's height, so the squares are not
    // distorted.
    textured.uv = {0, 0, 1, 0.25f};
    renderer.DrawQuad(textured);

    const glm::vec2 gauge(static_cast<float>(width) - 150.0f, static_cast<float>(height) - 150.0f);
    quad(gauge.x - 110, gauge.y - 110, 220, 220, {0.05f, 0.07f, 0.10f, 0.55f});
    for (int tick = 0; tick <= 10; ++tick) {
        OverlayQuad mark;
        mark.size = {4, 16};
        mark.position = gauge + glm::vec2(-2, -96);
        // The pivot counts in quad sizes: 96 / 16 = 6 heights down from the top edge, which lands
        // on the gauge's centre. The marks therefore turn around the dial instead of around
        // themselves. Changing the mark's height or the 96 in its position means changing this
        // too.
        mark.pivot = {0.5f, 96.0f / 16.0f};
        // Eleven marks in steps of 27 degrees cover -135 to 135; the red ones start at tick 8, at
        // 81 degrees.
        mark.rotation = glm::radians(-135.0f + 27.0f * static_cast<float>(tick));
        mark.color = tick >= 8 ? glm::vec4(0.9f, 0.2f, 0.2f, 1) : glm::vec4(0.9f, 0.92f, 0.95f, 1);
        renderer.DrawQuad(mark);
    }
    OverlayQuad needle;
    needle.size = {6, 84};
    needle.position = gauge + glm::vec2(-3, -84);
    // The bottom middle of the needle lies on the gauge's centre, so it turns about its foot.
    needle.pivot = {0.5f, 1.0f};
    // The reading swings between 0.15 and 0.75 of the scale, which is -94.5 to 67.5 degrees.
    needle.rotation = glm::radians(-135.0f + 270.0f * (0.45f + 0.3f * std::sin(time * 0.7f)));
    needle.color = {1.0f, 0.35f, 0.2f, 1};
    renderer.DrawQuad(needle);
    // Drawn after the needle to cover its foot.
    quad(gauge.x - 8, gauge.y - 8, 16, 16, {0.9f, 0.92f, 0.95f, 1});

    // Repeats the left edge given to the map camera's viewport. The margin of 24 is written out in
    // both places, so they must change together or the frame leaves the map.
    const float mx = static_cast<float>(width) - mapSize - 24.0f;
    const glm::vec4 frame(0.95f, 0.95f, 0.95f, 0.9f);
    // The top and bottom strips include the corners and the side strips stop short of them. The
    // colour is slightly transparent, so overlapping corners would show as brighter spots.
    quad(mx - 3, 21, mapSize + 6, 3, frame);
    quad(mx - 3, 24 + mapSize, mapSize + 6, 3, frame);
    quad(mx - 3, 24, 3, mapSize, frame);
    quad(mx + mapSize, 24, 3, mapSize, frame);

    renderer.EndFrame();
}

}  // namespace

// Returns 2 for bad arguments, 1 when setup or the screenshot fails, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_preview: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int width = 1280;
    const int height = 720;
    SDL_Window* window = SDL_CreateWindow("Zarvic render preview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        std::fprintf(stderr, "render_preview: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "render_preview: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Waits for the display's refresh in normal use; a screenshot run has no need to wait. The
    // setting applies to the current context, so it comes after the context is created.
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);

    int status = 0;
    {
        // The enclosing block destroys the renderer before the context is deleted below, since
        // releasing OpenGL objects needs a live context.
        std::unique_ptr<render::IRenderer> renderer = render::CreateGLRenderer();
        if (!renderer) {
            // A missing renderer only sets the status, so the SDL cleanup at the end still runs.
            status = 1;
        } else {
            Scene scene;
            scene.ground = renderer->UploadMesh(render::shapes::Plane(1200.0f, 1200.0f, 24, 24));
            // Most city meshes are one unit in size, so the scale passed to Placed is directly
            // their size in the world.
            scene.road = renderer->UploadMesh(render::shapes::Plane(1.0f, 1.0f));
            scene.sidewalk = renderer->UploadMesh(render::shapes::Box({1.0f, 0.3f, 1.0f}));
            scene.building = renderer->UploadMesh(render::shapes::Box({1.0f, 1.0f, 1.0f}));
            // The bevel is scaled along with the unit box, so 0.04 becomes 0.56 on a tower 14
            // wide.
            scene.tower = renderer->UploadMesh(render::shapes::BevelledBox({1.0f, 1.0f, 1.0f}, 0.04f));
            scene.roofBox = renderer->UploadMesh(render::shapes::Box({1.0f, 1.0f, 1.0f}));
            scene.trunk = renderer->UploadMesh(render::shapes::Cylinder(0.5f, 1.0f, 6, false));
            scene.crown = renderer->UploadMesh(render::shapes::Sphere(1.0f, 4, 6));
            scene.lamp = renderer->UploadMesh(render::shapes::Cylinder(0.5f, 1.0f, 6, true));
            scene.car = render::BuildCarModel(render::CarShape{});
            scene.carBody = renderer->UploadMesh(scene.car.body);
            scene.carTrim = renderer->UploadMesh(scene.car.trim);
            scene.wheel = renderer->UploadMesh(scene.car.wheel);
            scene.ring = renderer->UploadMesh(render::shapes::Ring(3.6f, 4.2f, 0.3f, 32));
            scene.arrow = renderer->UploadMesh(render::shapes::Arrow(1.4f, 1.0f, 0.18f));
            scene.icon = renderer->UploadMesh(render::shapes::Arrow(1.0f, 0.8f, 0.1f));
            const auto pixels = CheckerPixels(64);
            scene.checker = renderer->CreateTexture(64, 64, pixels);
            // Runs once, after the uploads it depends on. The static instances are added here and
            // not again per frame.
            BuildCity(*renderer, scene);

            bool running = true;
            int frame = 0;
            const auto start = std::chrono::steady_clock::now();
            auto windowStart = start;
            int windowFrames = 0;
            while (running) {
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0) {
                    if (event.type == SDL_QUIT ||
                        (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
                        // The current pass still finishes, so one more frame is drawn and the
                        // final statistics are printed.
                        running = false;
                    }
                }
                int drawableWidth = width;
                int drawableHeight = height;
                SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
                // With a frame limit, time advances by 1/60 second per frame from 1.2, so the
                // picture does not depend on the machine's speed. In a run of 3 frames the last is
                // drawn at 1.2 + 2/60, about 1.233 seconds.
                const float time = options.frames > 0
                                       ? 1.2f + static_cast<float>(frame) / 60.0f
                                       : std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
                DrawFrame(*renderer, scene, drawableWidth, drawableHeight, time, options.view);
                ++frame;
                ++windowFrames;
                // The counter has already been raised, so it equals the number of frames drawn and
                // the last one is still at hand.
                if (options.frames > 0 && frame >= options.frames) {
                    if (!options.screenshot.empty()) {
                        std::string error;
                        // Has to come before the swap, because the back buffer's contents are
                        // undefined afterwards.
                        if (!renderer->SaveScreenshot(options.screenshot, &error)) {
                            std::fprintf(stderr, "render_preview: %s\n", error.c_str());
                            status = 1;
                        }
                    }
                    running = false;
                }
                SDL_GL_SwapWindow(window);
                const auto now = std::chrono::steady_clock::now();
                const double seconds = std::chrono::duration<double>(now - windowStart).count();
                // Reports about every two seconds and once more on the way out, so short runs
                // print a line too. The time is an average over the interval, 120 frames in 2
                // seconds being 16.67 ms, while the counts come from the renderer's current
                // statistics.
                if (seconds >= 2.0 || !running) {
                    const auto& stats = renderer->GetFrameStats();
                    std::printf("frames %d: %.2f ms/frame, %d draw calls, %d instances, static %d shown %d culled\n",
                                frame, 1000.0 * seconds / std::max(windowFrames, 1), stats.drawCalls,
                                stats.instances, stats.staticVisible, stats.staticCulled);
                    windowStart = now;
                    windowFrames = 0;
                }
            }
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
