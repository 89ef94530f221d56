/*
 * Draws prepared frames with OpenGL 3.3 core, behind a factory that hands out a renderer only once
 * the context and shaders have proved usable. Meshes and textures are uploaded ahead of time into
 * tables keyed by id value, and a frame's batches look them up there. A frame uploads its
 * instances in one go, then draws each non-empty view as opaque batches, sky and blended batches,
 * and finally lays the overlay across the whole target. The passes share GL state and a cached
 * winding, so each pass restores what the next relies on. The context must be current in every
 * call, destruction included.
 */
#include "platform/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GLShaders.h"
#include "platform/render/RenderLog.h"
#include "platform/render/RendererCore.h"

namespace render {
namespace {

// 20 bytes a vertex: the normal packed in 10 bits a component (the shader normalises it
// anyway), the colour in bytes.
struct GpuVertex {
    float position[3];
    // X sits in the lowest ten bits, then Y, then Z; the top two bits stay zero. GL hands the
    // shader signed fractions, so no unpacking is needed there.
    uint32_t normal;  // GL_INT_2_10_10_10_REV, normalised
    uint8_t color[4];
};
// The stride and attribute offsets come from this struct, so padding would not break drawing, but
// it would enlarge each mesh's vertex buffer.
static_assert(sizeof(GpuVertex) == 20);

// A zero or non-finite length gives a zero normal instead of spreading NaN into the integer
// conversion.
uint32_t PackNormal(const glm::vec3& normal) {
    const float length = glm::length(normal);
    const glm::vec3 n = length > 0.0f && std::isfinite(length) ? normal / length : glm::vec3(0.0f);
    const auto component = [](float v) {
        // Masking to ten bits keeps the two's complement form: 1.0 becomes 511, and -1.0 becomes
        // -511, stored as 513. Without the mask, the sign bits of a negative X would overwrite Y
        // and Z.
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f))) & 1023u;
    };
    return component(n.x) | (component(n.y) << 10) | (component(n.z) << 20);
}
// Five vec4 of 16 bytes each, matching the five attribute locations. DrawInstanced steps through
// the record in vec4 strides, so a new field needs a change there and in the lit shader's inputs
// too.
static_assert(sizeof(InstanceData) == 80);
static_assert(sizeof(OverlayVertex) == 20);

// Locations 0 to 2 hold position, normal and colour, so the instance vectors take 3 to 7.
constexpr GLuint InstanceFirstLocation = 3;
constexpr GLuint InstanceLocationCount = 5;

// Squaring approximates the sRGB curve with a gamma of 2: a display value of 0.5 becomes 0.25 of
// full light. Light sums are then done on roughly linear values.
glm::vec3 Linear(const glm::vec3& display) { return display * display; }

// Returns 0 on failure, with the driver's message in `log`, cut to the 2048-byte buffer. On
// success `log` is left untouched and the caller owns the shader. The source must be
// null-terminated, since no length is passed.
GLuint CompileShader(GLenum kind, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* name, const char* vertex, const char* fragment) {
    std::string log;
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, log);
    // The fragment stage is skipped once the vertex stage has failed, so `log` still holds the
    // first message when it is reported.
    const GLuint fs = vs != 0 ? CompileShader(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (vs == 0 || fs == 0) {
        detail::LogError(std::string("shader '") + name + "' does not compile: " + log);
        if (vs != 0) {
            glDeleteShader(vs);
        }
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. The
    // program is thus the one object left to manage, on the failure path below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof(text), nullptr, text);
        detail::LogError(std::string("shader '") + name + "' does not link: " + text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

class GLRenderer final : public RendererCore {
public:
    GLRenderer() = default;
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    bool Initialise();

    std::string_view Name() const override { return "OpenGL"; }
    bool ReadPixels(Image& image) override;

protected:
    bool BackendCreateMesh(MeshId id, const MeshData& mesh) override;
    void BackendReleaseMesh(MeshId id) override;
    bool BackendCreateTexture(TextureId id, int width, int height, const uint8_t* pixels, TextureFilter filter,
                              TextureFormat format) override;
    bool BackendUpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) override;
    void BackendReleaseTexture(TextureId id) override;
    void BackendRender(const PreparedFrame& frame, const Environment& environment) override;

private:
    // GL objects owned by one mesh table entry. The struct has no destructor, so copying it is
    // harmless, but erasing an entry frees nothing on the GPU: delete the three names first, as
    // BackendReleaseMesh does.
    struct GLMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;  // 16-bit for meshes of up to 65536 vertices
    };
    // Initialise fills these structs by position, so the order of the fields must match the order
    // of the names there. A swap would still compile and send values to the wrong uniforms.
    struct LitUniforms {
        GLint viewProjection, toSun, sunColor, wrap, skyAmbient, groundAmbient;
        GLint cameraPosition, fogMode, fogParams, fogColor, additive;
    };
    struct SkyUniforms {
        GLint forward, right, up, zenith, horizon, ground, toSun, sunColor, sunGlow;
    };

    void RenderView(const PreparedView& view, const Environment& environment, int frameHeight);
    void DrawInstanced(const DrawBatch& batch, GLuint& boundVao);
    // Read once, when the renderer is constructed; changing the variable later has no effect. Only
    // the first character is compared, and an unset or empty variable keeps instancing on.
    bool _oneDrawPerObject = [] {
        const char* v = std::getenv("ZARVIC_NO_INSTANCING");
        return v && *v == '1';
    }();
    void SetMirrored(bool mirrored);
    void DrawSky(const PreparedView& view, const Environment& environment);
    void RenderOverlay(const PreparedFrame& frame);
    void CheckErrors(const char* where);

    GLuint _litProgram = 0;
    GLuint _skyProgram = 0;
    GLuint _overlayProgram = 0;
    LitUniforms _lit{};
    SkyUniforms _sky{};
    GLint _overlayScreenSize = -1;

    GLuint _instanceBuffer = 0;
    // In bytes, as is the overlay's vertex capacity; the overlay's quad capacity counts quads.
    size_t _instanceCapacity = 0;
    // Core profile refuses to draw without a vertex array bound, even when no attribute is read,
    // as in the sky pass.
    GLuint _emptyVao = 0;
    GLuint _overlayVao = 0;
    GLuint _overlayVertices = 0;
    GLuint _overlayIndices = 0;
    size_t _overlayVertexCapacity = 0;
    size_t _overlayQuadCapacity = 0;
    GLuint _whiteTexture = 0;

    std::unordered_map<uint32_t, GLMesh> _glMeshes;
    struct GLTexture {
        GLuint name = 0;
        TextureFormat format = TextureFormat::Rgba8;
    };
    std::unordered_map<uint32_t, GLTexture> _glTextures;
    // Set by BackendRender and checked by ReadPixels, so a frame without area cannot be read back.
    bool _hasFrame = false;
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _reportedError = false;
    // Copy of the winding last given to glFrontFace. Any code that calls glFrontFace directly must
    // update it as well, or SetMirrored will skip a change that is needed.
    bool _mirrored = false;
};

// Also runs after a failed Initialise, when some names are still 0. GL ignores zero in these
// delete calls, so no checks are needed.
GLRenderer::~GLRenderer() {
    for (auto& [id, mesh] : _glMeshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    for (auto& [id, texture] : _glTextures) {
        glDeleteTextures(1, &texture.name);
    }
    const GLuint buffers[] = {_instanceBuffer, _overlayVertices, _overlayIndices};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {_emptyVao, _overlayVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteProgram(_litProgram);
    glDeleteProgram(_skyProgram);
    glDeleteProgram(_overlayProgram);
}

// Must succeed before anything else is called. On false the object is only fit to be destroyed,
// and the destructor releases the programs that did link.
bool GLRenderer::Initialise() {
    _litProgram = LinkProgram("lit", detail::LitVertexShader, detail::LitFragmentShader);
    _skyProgram = LinkProgram("sky", detail::SkyVertexShader, detail::SkyFragmentShader);
    _overlayProgram = LinkProgram("overlay", detail::OverlayVertexShader, detail::OverlayFragmentShader);
    if (_litProgram == 0 || _skyProgram == 0 || _overlayProgram == 0) {
        return false;
    }
    const auto lit = [this](const char* name) { return glGetUniformLocation(_litProgram, name); };
    _lit = {lit("uViewProjection"), lit("uToSun"),          lit("uSunColor"), lit("uWrap"),
            lit("uSkyAmbient"),     lit("uGroundAmbient"),  lit("uCameraPosition"), lit("uFogMode"),
            lit("uFogParams"),      lit("uFogColor"),       lit("uAdditive")};
    const auto sky = [this](const char* name) { return glGetUniformLocation(_skyProgram, name); };
    _sky = {sky("uForward"), sky("uRight"),  sky("uUp"),       sky("uZenith"), sky("uHorizon"),
            sky("uGround"),  sky("uToSun"), sky("uSunColor"), sky("uSunGlow")};
    _overlayScreenSize = glGetUniformLocation(_overlayProgram, "uScreenSize");
    glUseProgram(_overlayProgram);
    // Ties the sampler to texture unit 0, the unit RenderOverlay activates. The value is kept in
    // the program, so setting it once is enough.
    glUniform1i(glGetUniformLocation(_overlayProgram, "uTexture"), 0);
    glUseProgram(0);

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);

    glGenVertexArrays(1, &_overlayVao);
    glGenBuffers(1, &_overlayVertices);
    glGenBuffers(1, &_overlayIndices);
    // The vertex array records the attribute layout with its source buffer, and also the element
    // buffer binding. It has to stay bound until both are set, and is unbound afterwards so later
    // element buffer bindings cannot change it.
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four normalised bytes are read in memory order. With red in the lowest byte of the integer,
    // that order is red, green, blue, alpha on a little-endian machine.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIndices);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Stands in when an overlay batch names a texture that is not in the table, so its quads are
    // still drawn.
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With just one level uploaded, the texture
    // would count as incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    CheckErrors("start-up");
    return true;
}

// Converts the mesh to the compact vertex layout and records its whole drawing setup in one vertex
// array. `normals` must be as long as `positions`, and so must `colors` when present, because all
// are read by the same index.
bool GLRenderer::BackendCreateMesh(MeshId id, const MeshData& mesh) {
    std::vector<GpuVertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        GpuVertex& v = vertices[i];
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        const glm::vec4 c = mesh.HasColors() ? glm::clamp(mesh.colors[i], 0.0f, 1.0f) : glm::vec4(1.0f);
        // Colours are clamped before this step and rounded here, so 0.5 becomes 127.5 and is
        // stored as 128. Without the clamp, a value above 1 would wrap round in the byte.
        v = GpuVertex{{p.x, p.y, p.z}, PackNormal(n),
                      {static_cast<uint8_t>(std::lround(c.r * 255.0f)), static_cast<uint8_t>(std::lround(c.g * 255.0f)),
                       static_cast<uint8_t>(std::lround(c.b * 255.0f)), static_cast<uint8_t>(std::lround(c.a * 255.0f))}};
    }
    GLMesh gl;
    gl.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vertices);
    glGenBuffers(1, &gl.indices);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices);
    // At exactly 65536 vertices the highest index is 65535, the largest 16-bit value. Short
    // indices take half the memory, and DrawInstanced passes the stored type on to GL.
    if (vertices.size() <= 65536) {
        // Validated indices are below the vertex count, so they fit in 16 bits.
        const std::vector<uint16_t> shortIndices(mesh.indices.begin(), mesh.indices.end());
        gl.indexType = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                     shortIndices.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    }
    // Instance attributes come from the shared instance buffer; their offsets are set per draw.
    for (GLuint k = 0; k < InstanceLocationCount; ++k) {
        glEnableVertexAttribArray(InstanceFirstLocation + k);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // The buffer and offsets are still unset here, so DrawInstanced has to supply them before
        // the first draw.
        glVertexAttribDivisor(InstanceFirstLocation + k, 1);
    }
    glBindVertexArray(0);
    _glMeshes[id.value] = gl;
    return true;
}

// An unknown id is ignored, so releasing twice does no harm. The entry goes together with its GL
// names; batches that still carry the id are then skipped by DrawInstanced.
void GLRenderer::BackendReleaseMesh(MeshId id) {
    const auto found = _glMeshes.find(id.value);
    if (found == _glMeshes.end()) {
        return;
    }
    glDeleteVertexArrays(1, &found->second.vao);
    glDeleteBuffers(1, &found->second.vertices);
    glDeleteBuffers(1, &found->second.indices);
    _glMeshes.erase(found);
}

bool GLRenderer::BackendCreateTexture(TextureId id, int width, int height, const uint8_t* pixels,
                                      TextureFilter filter, TextureFormat format) {
    // The format is stored with the texture name because BackendUpdateTexture is not told it again
    // and needs it to read the caller's pixels.
    const bool alpha = format == TextureFormat::Alpha8;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 3 wide
    // would be read as if each row took 4 bytes, which skews the picture and reads past the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null pixels leave the texture zeroed, as GL itself defines nothing else to stand for.
    std::vector<uint8_t> blank;
    if (pixels == nullptr) {
        blank.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(format), 0);
        pixels = blank.data();
    }
    if (alpha) {
        // One red channel in memory, read by the shaders as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const GLint mode = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // Both filters are set because a single level exists; a mipmapping filter would leave the
    // texture incomplete. Clamping to the edge stops linear filtering from blending in texels from
    // the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        detail::LogError("out of memory for a texture of " + std::to_string(width) + "x" + std::to_string(height));
        glDeleteTextures(1, &texture);
        return false;
    }
    _glTextures[id.value] = GLTexture{texture, format};
    return true;
}

// Replaces a rectangle inside an existing texture, keeping its size and format. `pixels` holds
// just the rectangle, tightly packed, in the format the texture was created with. False means the
// id is not in the table.
bool GLRenderer::BackendUpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* pixels) {
    const auto found = _glTextures.find(id.value);
    if (found == _glTextures.end()) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, found->second.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum layout = found->second.format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, layout, GL_UNSIGNED_BYTE, pixels);
    return true;
}

void GLRenderer::BackendReleaseTexture(TextureId id) {
    const auto found = _glTextures.find(id.value);
    if (found != _glTextures.end()) {
        glDeleteTextures(1, &found->second.name);
        _glTextures.erase(found);
    }
}

// Draws into whatever framebuffer is bound. The order is fixed: clear, upload instances, draw
// views, draw overlay, since later views and the overlay cover what is already there.
void GLRenderer::BackendRender(const PreparedFrame& frame, const Environment& environment) {
    _frameWidth = frame.width;
    _frameHeight = frame.height;
    _hasFrame = frame.width > 0 && frame.height > 0;
    if (!_hasFrame) {
        return;
    }
    // glClear obeys the scissor box and the write masks, so they are reset first. Otherwise
    // leftover state could keep part of the target, or its depth, from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.width, frame.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // One upload of every instance of every view.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const size_t bytes = frame.instances.size() * sizeof(InstanceData);
    if (bytes > _instanceCapacity) {
        // Growing at least twofold keeps reallocation rare. With room for 100 instances (8000
        // bytes), a frame of 101 needs 8080 and gets 16000. The capacity never shrinks.
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    }
    // Orphaning the store lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());
    }

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward faces wind clockwise on screen with our left-handed view.
    glFrontFace(GL_CW);
    // Brings the cached winding in line with the glFrontFace call above; the previous frame may
    // have ended on a mirrored batch.
    _mirrored = false;
    for (const PreparedView& view : frame.views) {
        if (!view.viewport.IsEmpty()) {
            RenderView(view, environment, frame.height);
        }
    }
    RenderOverlay(frame);
    glBindVertexArray(0);
    CheckErrors("frame");
}

void GLRenderer::RenderView(const PreparedView& view, const Environment& environment, int frameHeight) {
    const PixelRect& vp = view.viewport;
    // View rectangles count Y from the top, GL from the bottom. In a frame 720 high, a view at y =
    // 0 with height 360 starts at GL row 360, the upper half.
    const int glY = frameHeight - vp.y - vp.height;
    glViewport(vp.x, glY, vp.width, vp.height);
    // The viewport alone does not limit glClear. The scissor box keeps this view's clears from
    // wiping its neighbours in a split screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    const Camera& camera = view.camera;
    if (camera.clear == ClearMode::SolidColor) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Colour is left alone: in Sky mode the sky pass fills the uncovered pixels later, and in
        // other modes the earlier picture shows through. Depth is cleared so that earlier views
        // cannot hide this one.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The shader wants the direction towards the sun, so the travel direction is reversed. It may
    // have any length except zero, which cannot be normalised.
    const glm::vec3 toSun = -glm::normalize(environment.sun.direction);
    glUseProgram(_litProgram);
    glUniformMatrix4fv(_lit.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(_lit.toSun, 1, glm::value_ptr(toSun));
    const glm::vec3 sunColor = Linear(environment.sun.color) * environment.sun.intensity;
    glUniform3fv(_lit.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(_lit.wrap, std::max(environment.sun.wrap, 0.0f));
    const glm::vec3 skyAmbient = Linear(environment.ambient.skyColor) * environment.ambient.intensity;
    const glm::vec3 groundAmbient = Linear(environment.ambient.groundColor) * environment.ambient.intensity;
    glUniform3fv(_lit.skyAmbient, 1, glm::value_ptr(skyAmbient));
    glUniform3fv(_lit.groundAmbient, 1, glm::value_ptr(groundAmbient));
    glUniform3fv(_lit.cameraPosition, 1, glm::value_ptr(camera.position));
    const Fog& fog = environment.fog;
    // The enum's number goes straight to the shader, so FogMode values and shader branches must
    // agree. A camera without fog sends 0, which is FogMode::Off.
    glUniform1i(_lit.fogMode, camera.fog ? static_cast<int>(fog.mode) : 0);
    glUniform3f(_lit.fogParams, fog.start, fog.end, fog.density);
    const glm::vec3 fogColor = Linear(fog.color);
    glUniform3fv(_lit.fogColor, 1, glm::value_ptr(fogColor));
    // Uniforms persist in the program, and an earlier view may have ended on an additive batch.
    // Without this reset its value would carry over into these opaque draws.
    glUniform1f(_lit.additive, 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    GLuint boundVao = 0;
    // glVertexAttribPointer records the buffer bound at the time of the call. DrawInstanced relies
    // on this binding for its instance attributes and does not bind the buffer itself.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (const DrawBatch& batch : view.opaque) {
        DrawInstanced(batch, boundVao);
    }

    if (camera.clear == ClearMode::Sky) {
        DrawSky(view, environment);
        glUseProgram(_litProgram);
        // DrawSky has bound another vertex array, so the remembered one is stale. If the next
        // batch used the same mesh as the last opaque one, it would skip the bind and draw from
        // the empty array.
        boundVao = 0;
    }

    if (!view.blended.empty()) {
        glEnable(GL_BLEND);
        // Depth testing stays on, so opaque objects still hide blended ones. Writing is off so
        // that blended surfaces do not cut each other out; their far-to-near order settles the
        // result instead.
        glDepthMask(GL_FALSE);
        // No blend function has been chosen yet for this view. Starting from Opaque makes the
        // first batch with another mode set both the function and the uniform.
        BlendMode current = BlendMode::Opaque;
        for (const DrawBatch& batch : view.blended) {
            if (batch.blend != current) {
                current = batch.blend;
                if (current == BlendMode::Additive) {
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                } else {
                    // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over
                    // 1 gives 0.5 + 1 * 0.5 = 1. Using the source alpha factor there too would
                    // give 0.25 + 0.5 = 0.75.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
                glUniform1f(_lit.additive, current == BlendMode::Additive ? 1.0f : 0.0f);
            }
            DrawInstanced(batch, boundVao);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Needs the lit program in use and the instance buffer bound. `boundVao` carries the last bound
// array between calls to save rebinding; set it to 0 after binding anything else. Batches with an
// unknown mesh or no instances are skipped.
void GLRenderer::DrawInstanced(const DrawBatch& batch, GLuint& boundVao) {
    const auto found = _glMeshes.find(batch.mesh.value);
    if (found == _glMeshes.end() || batch.instanceCount == 0) {
        return;
    }
    const GLMesh& mesh = found->second;
    // A mirrored matrix reverses the winding on screen. Without the switch, back-face culling
    // would remove the outer faces and show the inner ones.
    SetMirrored(batch.mirrored);
    if (boundVao != mesh.vao) {
        glBindVertexArray(mesh.vao);
        boundVao = mesh.vao;
    }
    // Without base-instance drawing in 3.3, point the instance attributes at this batch.
    auto point = [](size_t firstInstance) {
        // Offsets are in bytes: for firstInstance 3 the base is 240, and the vector at k = 2
        // starts at 272. The pointers stay in the mesh's vertex array, so they are set again for
        // each batch.
        const size_t base = firstInstance * sizeof(InstanceData);
        for (GLuint k = 0; k < InstanceLocationCount; ++k) {
            glVertexAttribPointer(InstanceFirstLocation + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
        }
    };
    if (_oneDrawPerObject) {
        // The comparison mode (ZARVIC_NO_INSTANCING=1): one draw call per object.
        for (uint32_t i = 0; i < batch.instanceCount; ++i) {
            point(static_cast<size_t>(batch.firstInstance) + i);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, 1);
        }
        return;
    }
    point(static_cast<size_t>(batch.firstInstance));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
}

void GLRenderer::SetMirrored(bool mirrored) {
    if (mirrored != _mirrored) {
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        _mirrored = mirrored;
    }
}

void GLRenderer::DrawSky(const PreparedView& view, const Environment& environment) {
    const Camera& camera = view.camera;
    const float aspect = static_cast<float>(view.viewport.width) / static_cast<float>(view.viewport.height);
    const bool perspective = camera.projection == ProjectionKind::Perspective;
    // Half the view's height at distance 1. A vertical field of view of 60 degrees gives tan(30) =
    // 0.577, and at 16:9 the half width is about 1.026. Orthographic rays are parallel, so 0
    // collapses both axes and each pixel looks straight ahead.
    const float tanY = perspective ? std::tan(glm::radians(camera.fieldOfView) * 0.5f) : 0.0f;
    const glm::vec3 forward = camera.Forward();
    const glm::vec3 up = camera.Up() * tanY;
    const glm::vec3 right = (camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f)) * (tanY * aspect);
    const SkyGradient& sky = environment.sky;
    const glm::vec3 toSun = -glm::normalize(environment.sun.direction);

    glUseProgram(_skyProgram);
    glUniform3fv(_sky.forward, 1, glm::value_ptr(forward));
    glUniform3fv(_sky.right, 1, glm::value_ptr(right));
    glUniform3fv(_sky.up, 1, glm::value_ptr(up));
    // Unlike the lit pass, these colours are sent as display values, without Linear, and the sun
    // colour is not scaled by its intensity.
    glUniform3fv(_sky.zenith, 1, glm::value_ptr(sky.zenith));
    glUniform3fv(_sky.horizon, 1, glm::value_ptr(sky.horizon));
    glUniform3fv(_sky.ground, 1, glm::value_ptr(sky.ground));
    glUniform3fv(_sky.toSun, 1, glm::value_ptr(toSun));
    glUniform3fv(_sky.sunColor, 1, glm::value_ptr(environment.sun.color));
    glUniform1f(_sky.sunGlow, sky.sunGlow);
    // Drawn at the far plane after the opaque scene, so only uncovered pixels pay for it.
    glDepthFunc(GL_LEQUAL);
    // The sky lies at depth 1, equal to the cleared depth, so the default GL_LESS would reject it;
    // hence the looser comparison. The state changed here is put back below because the blended
    // batches follow.
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVao);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GLRenderer::RenderOverlay(const PreparedFrame& frame) {
    if (frame.overlayBatches.empty()) {
        return;
    }
    // Four vertices make a quad. The batches address quads by number, so the vertices must be
    // stored in the same order the batches count them.
    const size_t quads = frame.overlayVertices.size() / 4;
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices);
    const size_t bytes = frame.overlayVertices.size() * sizeof(OverlayVertex);
    // The buffer keeps the largest size reached so far. Passing null data first gives it fresh
    // storage, so the driver need not wait for draws still using the old contents.
    _overlayVertexCapacity = std::max(bytes, _overlayVertexCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_overlayVertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.overlayVertices.data());
    // The index pattern depends only on a quad's number, so it is rebuilt only when more quads are
    // needed than before. Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
    if (quads > _overlayQuadCapacity) {
        _overlayQuadCapacity = std::max(quads, _overlayQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_overlayQuadCapacity * 6);
        for (uint32_t q = 0; q < _overlayQuadCapacity; ++q) {
            const uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        // This reaches the overlay's own index buffer because its vertex array is bound above.
        // With another array bound, the data would land in that array's index buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glViewport(0, 0, frame.width, frame.height);
    // Without depth testing, later batches simply cover earlier ones, so their order is the
    // stacking order. Culling is off so that quads show whichever way they wind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(_overlayProgram);
    glUniform2f(_overlayScreenSize, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glActiveTexture(GL_TEXTURE0);
    // GL never hands out texture name 0, so the first batch always binds its texture.
    GLuint boundTexture = 0;
    for (const OverlayBatch& batch : frame.overlayBatches) {
        const auto found = _glTextures.find(batch.texture.value);
        const GLuint texture = found != _glTextures.end() ? found->second.name : _whiteTexture;
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        // The clip rectangle also counts from the top and is flipped as in RenderView.
        glScissor(batch.clip.x, frame.height - batch.clip.y - batch.clip.height, batch.clip.width, batch.clip.height);
        // Six indices of four bytes per quad: a batch starting at quad 3 begins 72 bytes into the
        // index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Returns the last rendered frame as RGBA with the top row first. When reading a window's back
// buffer, call it before the swap, after which the contents are undefined.
bool GLRenderer::ReadPixels(Image& image) {
    if (!_hasFrame) {
        return false;
    }
    image.width = _frameWidth;
    image.height = _frameHeight;
    const size_t row = static_cast<size_t>(_frameWidth) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(_frameHeight));
    // Reading follows the current draw buffer, so it works for the window's back buffer as well as
    // for a colour attachment of a bound framebuffer.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _frameWidth, _frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < _frameHeight; ++y) {
        // GL delivers the bottom row first. With a height of 4, output row 0 is copied from source
        // row 3.
        const uint8_t* source = bottomUp.data() + static_cast<size_t>(_frameHeight - 1 - y) * row;
        std::copy(source, source + row, image.rgba.data() + static_cast<size_t>(y) * row);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        // Blending and clear colours can leave any alpha in the target; the image is made fully
        // opaque so it looks as it does on screen.
        image.rgba[i] = 255;
    }
    CheckErrors("read-back");
    return true;
}

// Logs only the first error in the renderer's lifetime, since a fault that repeats each frame
// would flood the log. Later calls still take one pending error from GL.
void GLRenderer::CheckErrors(const char* where) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !_reportedError) {
        detail::LogError(std::string("OpenGL error ") + std::to_string(error) + " during " + where);
        _reportedError = true;
    }
}

}  // namespace

std::unique_ptr<IRenderer> CreateGLRenderer() {
    // This comes before anything else because GL queries and function loading need a current
    // context.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        detail::LogError("no current OpenGL context; create the window and its 3.3 core context first");
        return nullptr;
    }
    const int version = epoxy_gl_version();
    // The version is ten times the major number plus the minor, so 33 means 3.3. OpenGL ES has its
    // own numbering and is turned down even when its number is high enough.
    if (!epoxy_is_desktop_gl() || version < 33) {
        detail::LogError("OpenGL 3.3 core is needed, the context offers version " + std::to_string(version / 10) + "." +
                         std::to_string(version % 10));
        return nullptr;
    }
    auto renderer = std::make_unique<GLRenderer>();
    // Returning here destroys the half-built renderer, which frees its GL objects while the
    // context is still current.
    if (!renderer->Initialise()) {
        return nullptr;
    }
    // GL_RENDERER names the graphics device, in spite of the variable's name. Either string may be
    // null, and a question mark is then logged.
    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    detail::LogInfo(std::string("OpenGL ") + (glVersion != nullptr ? glVersion : "?") + " on " +
                    (vendor != nullptr ? vendor : "?"));
    return renderer;
}

}  // namespace render
