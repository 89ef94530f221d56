// Culling, batching and overlay preparation, checked on the null renderer, which prepares
// frames exactly as the OpenGL renderer does.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/render/Frustum.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Shapes.h"

namespace {

using render::BlendMode;
using render::Camera;
using render::Material;
using render::MeshId;
using render::NullRenderer;

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// The transform is stored by rows, so the translation sits in the w of each row: x in row 0, z in
// row 2.
float InstanceX(const render::InstanceData& instance) { return instance.rows[0].w; }
float InstanceZ(const render::InstanceData& instance) { return instance.rows[2].w; }

class FramePreparation : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch belongs to Log rather than to the fixture, so TearDown must turn it back on
        // for the tests that run afterwards.
        engine::Log::SetConsoleEnabled(false);
        box = renderer.UploadMesh(render::shapes::Box({2, 2, 2}));
        cylinder = renderer.UploadMesh(render::shapes::Cylinder(1, 2, 8));
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // One frame with a single camera at the origin looking along +Z.
    const render::PreparedView& Frame(const Camera& camera = Camera{}) {
        // The view is prepared when EndFrame runs, so objects and camera must be submitted before
        // it. The 1280 by 720 size also sets the 16:9 aspect that the culling tests calculate
        // with.
        renderer.BeginFrame(1280, 720);
        renderer.AddCamera(camera);
        renderer.EndFrame();
        // The reference points into the renderer's last prepared frame, so a caller reads what it
        // needs before it calls Frame again.
        return renderer.LastPreparedFrame().views.front();
    }

    // One batch can cover many objects, so visible counts are compared with this sum and not with
    // the number of batches.
    uint32_t Instances(const std::vector<render::DrawBatch>& batches) {
        uint32_t total = 0;
        for (const auto& b : batches) {
            total += b.instanceCount;
        }
        return total;
    }

    NullRenderer renderer;
    MeshId box;
    MeshId cylinder;
};

TEST_F(FramePreparation, StaticObjectsAreGroupedPerMeshAndBlendWithColoursPerInstance) {
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    int added = 0;
    for (int x = -10; x <= 10; ++x) {
        for (int z = 10; z <= 200; z += 10) {
            // z is always even here, so the mesh depends on whether x is even. A negative odd sum
            // gives -1, which is not 0 and still picks the cylinder.
            const MeshId mesh = (x + z) % 2 == 0 ? box : cylinder;
            renderer.AddStatic(mesh, At(static_cast<float>(x), 0, static_cast<float>(z)),
                               Material(colours[(added++) % 3]));
        }
    }
    // The only see-through object; it shares the box mesh but must get its own blended batch. It
    // is the + 1 in the total below: 21 * 20 = 420 opaque objects and this one make 421.
    renderer.AddStatic(box, At(0, 5, 50), Material::Unlit({1, 1, 0, 0.5f}, BlendMode::Alpha));

    const auto& view = Frame();
    ASSERT_EQ(view.opaque.size(), 2u) << "colours must not split batches";
    ASSERT_EQ(view.blended.size(), 1u);
    EXPECT_EQ(view.blended[0].blend, BlendMode::Alpha);
    EXPECT_EQ(view.staticVisible + view.staticCulled, static_cast<uint32_t>(added + 1));
    // An object in view belongs to exactly one batch, so the batch sums must add up to the visible
    // count.
    EXPECT_EQ(Instances(view.opaque) + Instances(view.blended), view.staticVisible);
    std::set<uint32_t> meshes;
    for (const auto& b : view.opaque) {
        meshes.insert(b.mesh.value);
    }
    EXPECT_EQ(meshes, (std::set<uint32_t>{box.value, cylinder.value}));
    // Every colour survives into the instance list.
    std::set<float> reds;
    for (const auto& instance : renderer.LastPreparedFrame().instances) {
        // The weights give each colour its own number: red 1, green 2, blue 4, and the yellow
        // see-through box 1 + 2 = 3. The set then counts distinct colours.
        reds.insert(instance.color.r + 2 * instance.color.g + 4 * instance.color.b);
    }
    EXPECT_GE(reds.size(), 3u);
    EXPECT_EQ(renderer.GetFrameStats().drawCalls, 2 + 1 + 1) << "two groups, one blended, one sky";
}

TEST_F(FramePreparation, StaticCullingKeepsExactlyTheObjectsInView) {
    renderer.SetStaticCellSize(16.0f);
    // A ring of objects round the camera: only the ones ahead (+Z, within the field of view)
    // may be drawn, whichever cell they fall in.
    const int count = 360;
    for (int i = 0; i < count; ++i) {
        // One box per degree on a circle of radius 100. With sine on x and cosine on z, i = 0 is
        // straight ahead on +Z and i = 90 lies at x = 100.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / count;
        renderer.AddStatic(box, At(100 * std::sin(angle), 0, 100 * std::cos(angle)), Material());
    }
    Camera camera;
    camera.fieldOfView = 40.0f;
    const auto& view = Frame(camera);
    const auto& instances = renderer.LastPreparedFrame().instances;
    ASSERT_FALSE(instances.empty());
    // The field of view is vertical, so the horizontal half angle is found through the aspect: tan
    // 20 degrees is about 0.364, times 16/9 gives 0.647, which is an angle of about 32.9 degrees.
    const float halfWidth = std::atan(std::tan(glm::radians(20.0f)) * 16.0f / 9.0f);
    for (const auto& instance : instances) {
        // The bearing is measured from +Z, hence x before z. The slack of 0.02 radians is about 2
        // units at distance 100: a box whose centre is just outside can still reach into the view
        // and is rightly drawn.
        const float bearing = std::atan2(InstanceX(instance), InstanceZ(instance));
        EXPECT_LT(std::abs(bearing), halfWidth + 0.02f) << "drawn although outside the view";
    }
    // Objects well inside the view are all there.
    int wellInside = 0;
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / count;
        // Folds the upper half of the circle to negative bearings, so 350 degrees becomes -10 and
        // counts as nearly ahead.
        const float bearing = angle > std::numbers::pi_v<float> ? angle - 2 * std::numbers::pi_v<float> : angle;
        // Leaves out boxes close to the edge, which may go either way. About 31.8 degrees remain
        // on each side, so i from -31 to 31 counts, 63 boxes.
        wellInside += std::abs(bearing) < halfWidth - 0.02f ? 1 : 0;
    }
    EXPECT_GE(static_cast<int>(instances.size()), wellInside);
    EXPECT_EQ(view.staticVisible + view.staticCulled, static_cast<uint32_t>(count));
    // Cells behind the camera must be dropped as a whole, so fewer cells than the total are
    // visible.
    EXPECT_LT(view.cellsVisible, view.cellsTotal);

    // Turning round shows the other side.
    camera.rotation = glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0));
    // Draws the same static objects again; after the half turn the camera looks along -Z, so the
    // centres drawn must have negative z.
    Frame(camera);
    for (const auto& instance : renderer.LastPreparedFrame().instances) {
        EXPECT_LT(InstanceZ(instance), 0.0f);
    }
}

// A city-like field: a grid of small boxes over several blocks of cells, a few long ones that
// span many cells (road strips), and one sheet under everything. From many positions and
// headings, what is drawn must be exactly what a plain test of every box against the view
// keeps: nothing missed at the edges of cells or blocks, nothing drawn twice.
TEST_F(FramePreparation, StaticCullingMatchesTestingEveryBoxOnItsOwn) {
    renderer.SetStaticCellSize(16.0f);
    const MeshId strip = renderer.UploadMesh(render::shapes::Box({150, 1, 3}));
    const MeshId sheet = renderer.UploadMesh(render::shapes::Box({900, 0.2f, 900}));
    // World bounds of each object added, kept beside the renderer's own copy as the reference for
    // the plain test.
    std::vector<render::Bounds> boxes;
    const auto add = [&](MeshId mesh, const render::MeshData& data, glm::vec3 at) {
        renderer.AddStatic(mesh, At(at.x, at.y, at.z), Material());
        // Uses the same matrix as the AddStatic call above; if the two differed, the comparison
        // would report false mismatches.
        boxes.push_back(data.bounds.Transformed(At(at.x, at.y, at.z)));
    };
    const render::MeshData boxData = render::shapes::Box({2, 2, 2});
    const render::MeshData stripData = render::shapes::Box({150, 1, 3});
    const render::MeshData sheetData = render::shapes::Box({900, 0.2f, 900});
    // Steps of 9 and 11 do not divide the cell size of 16, so boxes land at many different places
    // within their cells and some lie across cell edges. This gives 45 * 37 = 1665 boxes; with 6
    // strips and the sheet there are 1672.
    for (int x = -200; x <= 200; x += 9) {
        for (int z = -200; z <= 200; z += 11) {
            add(box, boxData, glm::vec3(static_cast<float>(x), static_cast<float>((x + z) % 7), static_cast<float>(z)));
        }
    }
    for (int z = -150; z <= 150; z += 60) {
        add(strip, stripData, glm::vec3(20.0f, 0.0f, static_cast<float>(z)));
    }
    add(sheet, sheetData, glm::vec3(0.0f, -1.0f, 0.0f));

    int checked = 0;
    for (int i = 0; i < 24; ++i) {
        Camera camera;
        // The remainders scatter the cameras over -150 to 149 in x and z. For i = 1 the position
        // is (-113, 17, -97), the heading 47 degrees, the downward tilt 12 degrees and the far
        // plane 270.
        camera.position = {static_cast<float>((i * 37) % 300 - 150), 2.0f + static_cast<float>(i % 5) * 15.0f,
                           static_cast<float>((i * 53) % 300 - 150)};
        // The right-hand rotation applies first, so the camera is tilted before it is turned and
        // the tilt stays relative to its heading.
        camera.rotation = glm::angleAxis(glm::radians(static_cast<float>(i * 47)), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(static_cast<float>(i % 4) * 12.0f), glm::vec3(1, 0, 0));
        camera.farPlane = 120.0f + static_cast<float>(i % 3) * 150.0f;
        const auto& view = Frame(camera);
        // Built from the matrix the renderer used for this view, so both sides test against the
        // same planes and a difference can only come from how objects are gathered.
        const render::Frustum frustum(view.viewProjection);
        // A multiset ignores drawing order but counts repeats, so an object drawn twice fails just
        // as a missed one does. The x and z of the centre are enough to tell the objects apart,
        // since no two share both.
        std::multiset<std::pair<float, float>> expected;
        for (const auto& b : boxes) {
            if (frustum.IsVisible(b)) {
                expected.emplace(b.Center().x, b.Center().z);
            }
        }
        std::multiset<std::pair<float, float>> drawn;
        for (const auto& instance : renderer.LastPreparedFrame().instances) {
            drawn.emplace(InstanceX(instance), InstanceZ(instance));
        }
        EXPECT_EQ(drawn, expected) << "view " << i;
        EXPECT_EQ(view.staticVisible, expected.size());
        EXPECT_EQ(view.staticVisible + view.staticCulled, boxes.size());
        checked += static_cast<int>(expected.size());
    }
    // Without this, views that see nothing would pass by matching empty sets. The bound is an
    // average of more than three objects a view.
    EXPECT_GT(checked, 24 * 3) << "the views must see something";
}

TEST_F(FramePreparation, DetailLayersAreLeftOutBeyondTheCamerasDetailDistance) {
    renderer.SetStaticCellSize(16.0f);
    constexpr uint32_t kDetail = 1u << 8;
    // A lamp and a house every 40 m straight ahead.
    for (int z = 20; z <= 400; z += 40) {
        renderer.AddStatic(box, At(-3, 0, static_cast<float>(z)), Material(), kDetail);
        renderer.AddStatic(cylinder, At(3, 0, static_cast<float>(z)), Material());
    }
    Camera camera;
    camera.farPlane = 500.0f;
    // Counts the instances of one mesh in both batch lists and reports the depth of the farthest.
    // It looks instances up in the last prepared frame, so the view passed in must come from the
    // latest Frame call.
    const auto countOf = [&](const render::PreparedView& view, MeshId mesh, float& farthest) {
        uint32_t n = 0;
        farthest = 0.0f;
        for (const auto* batches : {&view.opaque, &view.blended}) {
            for (const auto& b : *batches) {
                if (b.mesh != mesh) continue;
                n += b.instanceCount;
                for (uint32_t k = 0; k < b.instanceCount; ++k) {
                    // A batch owns a contiguous run of the shared instance list, starting at
                    // firstInstance.
                    farthest = std::max(farthest, InstanceZ(renderer.LastPreparedFrame().instances[b.firstInstance + k]));
                }
            }
        }
        return n;
    };
    float farthest = 0.0f;
    EXPECT_EQ(countOf(Frame(camera), box, farthest), 10u) << "no detail distance: everything in view";

    camera.detailLayers = kDetail;
    camera.detailDistance = 150.0f;
    const auto& view = Frame(camera);
    const uint32_t lamps = countOf(view, box, farthest);
    EXPECT_GE(lamps, 3u) << "the lamps at 20, 60 and 100 m stay";
    // The limit is 150 + 24 = 174. The lamp at 140 may stay or go with its cell, but the one at
    // 180 must be gone.
    EXPECT_LE(farthest, 150.0f + 16.0f * 1.5f) << "none far past the distance (decided per cell)";
    EXPECT_EQ(countOf(view, cylinder, farthest), 10u) << "other layers are not touched";
    // Lamps dropped for distance still count as culled, so the sum stays at ten lamps plus ten
    // houses.
    EXPECT_EQ(view.staticVisible + view.staticCulled, 20u);
}

TEST_F(FramePreparation, LayersDecideWhichCameraDrawsWhat) {
    renderer.AddStatic(box, At(0, 0, 20), Material());
    renderer.BeginFrame(1280, 720);
    Camera main;
    renderer.AddCamera(main);
    // This camera hangs 100 above the ground and covers 50 to each side, so it sees both the box
    // on the ground and the cylinder at height 50.
    Camera map = Camera::TopDown({0, 0, 20}, 100, 50);
    renderer.AddCamera(map);
    renderer.Draw(cylinder, At(0, 50, 20), Material::Unlit({1, 1, 0, 1}), render::Layers::Minimap);
    renderer.EndFrame();
    const auto& views = renderer.LastPreparedFrame().views;
    // Views keep the order of the AddCamera calls: index 0 is the main camera, index 1 the map.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].dynamicVisible, 0u) << "map icons stay off the main view";
    EXPECT_EQ(views[0].staticVisible, 1u);
    EXPECT_EQ(views[1].dynamicVisible, 1u);
    EXPECT_EQ(views[1].staticVisible, 1u);
}

TEST_F(FramePreparation, DynamicDrawsMergePerMeshAndBlendedOnesGoFarToNear) {
    renderer.BeginFrame(800, 600);
    renderer.AddCamera(Camera{});
    // Interleaved submissions of two meshes still give one batch each.
    for (int i = 0; i < 6; ++i) {
        renderer.Draw(i % 2 == 0 ? box : cylinder, At(0, 0, 10.0f + static_cast<float>(i)), Material());
    }
    renderer.Draw(box, At(0, 0, -10), Material());  // behind: culled
    // Submitted out of depth order on purpose. Blending mixes a surface with what is already
    // drawn, so the far ones must come first whatever the order of the calls.
    const float blendedDepths[] = {20, 60, 40};
    for (const float z : blendedDepths) {
        renderer.Draw(box, At(0, 0, z), Material::Unlit({1, 1, 1, 0.5f}, BlendMode::Alpha));
    }
    // This id was never uploaded. The draw is refused and counted in rejectedDraws, and it adds
    // neither a batch nor a culled object.
    renderer.Draw(MeshId{999}, At(0, 0, 10), Material());
    // A mirrored copy winds its faces the other way and needs a batch of its own.
    renderer.Draw(box, glm::scale(At(0, 0, 30), {-1, 1, 1}), Material());
    renderer.EndFrame();

    const auto& frame = renderer.LastPreparedFrame();
    const auto& view = frame.views.front();
    ASSERT_EQ(view.opaque.size(), 3u);
    for (const auto& batch : view.opaque) {
        // Three boxes and three cylinders fill the ordinary batches; the mirrored box is alone in
        // the third.
        EXPECT_EQ(batch.instanceCount, batch.mirrored ? 1u : 3u);
    }
    EXPECT_EQ(view.dynamicCulled, 1u);
    std::vector<float> order;
    for (const auto& batch : view.blended) {
        // Walks the batches and then their instances, so the order is checked whether the three
        // quads of depth share a batch or not.
        for (uint32_t i = 0; i < batch.instanceCount; ++i) {
            order.push_back(InstanceZ(frame.instances[batch.firstInstance + i]));
        }
    }
    EXPECT_EQ(order, (std::vector<float>{60, 40, 20}));
    EXPECT_EQ(renderer.GetFrameStats().rejectedDraws, 1);
}

TEST_F(FramePreparation, RemovingStaticObjectsAndMeshes) {
    const auto first = renderer.AddStatic(box, At(0, 0, 20), Material());
    const auto second = renderer.AddStatic(box, At(1, 0, 20), Material());
    renderer.AddStatic(cylinder, At(2, 0, 20), Material());
    EXPECT_TRUE(renderer.RemoveStatic(first));
    EXPECT_FALSE(renderer.RemoveStatic(first)) << "a stale handle is refused";
    EXPECT_EQ(Frame().staticVisible, 2u);

    // Releasing a mesh also takes out the static objects that use it: the count falls from 2 to 1,
    // and the box at x = 1 is the one left.
    renderer.ReleaseMesh(cylinder);
    const auto& view = Frame();
    EXPECT_EQ(view.staticVisible, 1u);
    EXPECT_EQ(InstanceX(renderer.LastPreparedFrame().instances.front()), 1.0f);
    EXPECT_FALSE(renderer.AddStatic(cylinder, At(0, 0, 0), Material())) << "released meshes take no objects";
    EXPECT_FALSE(renderer.GetMeshBounds(cylinder).has_value());

    renderer.ClearStatic();
    EXPECT_EQ(Frame().staticVisible, 0u);
    // ClearStatic ends the life of handles given out earlier, even one that was never removed by
    // itself.
    EXPECT_FALSE(renderer.RemoveStatic(second));
}

TEST_F(FramePreparation, ViewportsAndSubmissionOutsideAFrame) {
    renderer.Draw(box, At(0, 0, 10), Material());  // before BeginFrame: ignored
    renderer.BeginFrame(1280, 720);
    Camera map = Camera::TopDown({0, 0, 0}, 100, 50);
    // The viewport is held as fractions of the screen, so this also checks that the conversion
    // comes back to the same whole pixels.
    map.viewport = render::ViewportRect::FromPixels(1000, 20, 256, 256, 1280, 720);
    renderer.AddCamera(map);
    Camera hidden;
    hidden.viewport = {0, 0, 0, 0};
    renderer.AddCamera(hidden);
    renderer.EndFrame();
    const auto& views = renderer.LastPreparedFrame().views;
    EXPECT_EQ(views[0].viewport, (render::PixelRect{1000, 20, 256, 256}));
    // The box lies within the 50 units this map covers, so a count of 0 shows that the early Draw
    // was dropped and not merely culled.
    EXPECT_EQ(views[0].dynamicVisible, 0u);
    EXPECT_TRUE(views[1].viewport.IsEmpty());
    EXPECT_EQ(renderer.GetFrameStats().drawCalls, 0) << "a solid-colour map and an empty view draw nothing";
}

TEST_F(FramePreparation, OverlayBatchesFollowSubmissionOrder) {
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    const auto atlas = renderer.CreateTexture(4, 4, pixels);
    ASSERT_TRUE(atlas);
    renderer.BeginFrame(640, 480);
    const auto quad = [&](float x, render::TextureId texture, bool clip = false) {
        render::OverlayQuad q;
        q.position = {x, 10};
        q.size = {20, 20};
        q.texture = texture;
        // The rectangle is set on each quad but applies only when clip is true. It ends at y = 15,
        // which cuts through a quad that spans 10 to 30.
        q.clip = clip;
        q.clipRect = {0, 0, 1000, 15};
        renderer.DrawQuad(q);
    };
    // A new batch starts when the texture or the clip changes. The plain quad at 120 cannot join
    // the first two, because that would draw it before the atlas quads submitted ahead of it.
    quad(0, {});
    quad(30, {});
    quad(60, atlas);
    quad(90, atlas);
    quad(120, {});
    quad(150, {}, true);
    quad(900, {});                       // off the screen
    quad(180, render::TextureId{777});   // unknown texture: drawn plain
    renderer.EndFrame();
    const auto& frame = renderer.LastPreparedFrame();
    struct Expected {
        uint32_t texture;
        uint32_t count;
        render::PixelRect clip;
    };
    const render::PixelRect screen{0, 0, 640, 480};
    // The clip of 1000 by 15 is cut to the screen width of 640. The last batch is the unknown
    // texture, separate from the quad before it because that one is clipped.
    const Expected expected[] = {{0, 2, screen}, {atlas.value, 2, screen}, {0, 1, screen},
                                 {0, 1, {0, 0, 640, 15}}, {0, 1, screen}};
    ASSERT_EQ(frame.overlayBatches.size(), std::size(expected));
    // Batches must cover the quads without gaps: they start at 0, 2, 4, 5 and 6 and end at 7. The
    // quad at 900 takes no place.
    uint32_t next = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frame.overlayBatches[i].texture.value, expected[i].texture) << i;
        EXPECT_EQ(frame.overlayBatches[i].quadCount, expected[i].count) << i;
        EXPECT_EQ(frame.overlayBatches[i].clip, expected[i].clip) << i;
        EXPECT_EQ(frame.overlayBatches[i].firstQuad, next) << i;
        next += expected[i].count;
    }
    EXPECT_EQ(frame.overlayVertices.size(), next * 4u);
    // Four vertices a quad, so index 8 is the first vertex of the third.
    EXPECT_EQ(frame.overlayVertices[8].position, glm::vec2(60, 10)) << "third quad, top-left corner";
}

TEST(OverlayQuad, RotatesClockwiseAboutItsPivot) {
    render::OverlayQuad quad;
    quad.position = {100, 100};
    quad.size = {40, 20};
    quad.rotation = std::numbers::pi_v<float> / 2;
    // The pivot is the top-left corner here, so that corner stays at (100, 100) while the others
    // swing round it.
    quad.pivot = {0.0f, 0.0f};
    quad.color = {1, 0.5f, 0, 1};
    const auto corners = render::OverlayCorners::FromQuad(quad);
    // With y down, a quarter turn clockwise sends the top edge (+x) down (+y).
    const glm::vec2 expected[] = {{100, 100}, {100, 140}, {80, 140}, {80, 100}};
    // The turn maps an offset (x, y) to (-y, x): the bottom-right corner at (40, 20) goes to (-20,
    // 40), which is (80, 140). The tolerance covers rounding, since a float quarter turn has no
    // exact zero cosine.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners.positions[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(corners.positions[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_EQ(corners.colors[i], quad.color);
    }
}

TEST_F(FramePreparation, ResourceErrorsAreRefused) {
    render::MeshData broken = render::shapes::Box({1, 1, 1});
    // Three indices are added so the count still makes whole triangles, which leaves the
    // out-of-range 9999 as the reason for refusal.
    broken.indices.push_back(9999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(renderer.UploadMesh(broken));
    EXPECT_FALSE(renderer.UploadMesh(render::MeshData{}));

    const std::vector<uint8_t> tooShort(10, 0);
    EXPECT_FALSE(renderer.CreateTexture(4, 4, tooShort));
    EXPECT_FALSE(renderer.CreateTexture(0, 4, {}));
    // With a valid size, empty pixel data is accepted and the texture can be filled later by
    // UpdateTexture.
    const auto texture = renderer.CreateTexture(8, 8, {});
    ASSERT_TRUE(texture);
    const std::vector<uint8_t> patch(4 * 4 * 4, 9);
    // 4 + 4 = 8 ends exactly on the right and bottom edges, which is allowed; starting at 5 would
    // reach 9.
    EXPECT_TRUE(renderer.UpdateTexture(texture, 4, 4, 4, 4, patch));
    EXPECT_FALSE(renderer.UpdateTexture(texture, 5, 4, 4, 4, patch)) << "past the right edge";
    EXPECT_FALSE(renderer.UpdateTexture(texture, 0, 0, 4, 4, std::vector<uint8_t>(4 * 4, 9))) << "RGBA needs 4 bytes";
    renderer.ReleaseTexture(texture);
    EXPECT_FALSE(renderer.UpdateTexture(texture, 0, 0, 4, 4, patch));

    // One byte a pixel for Alpha8, in creation and in updates.
    const std::vector<uint8_t> coverage(4 * 4, 200);
    // Ten bytes are too few even at one byte a pixel, since 4 * 4 needs 16.
    EXPECT_FALSE(renderer.CreateTexture(4, 4, tooShort, render::TextureFilter::Linear, render::TextureFormat::Alpha8));
    const auto alpha = renderer.CreateTexture(4, 4, coverage, render::TextureFilter::Linear, render::TextureFormat::Alpha8);
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(renderer.UpdateTexture(alpha, 0, 0, 4, 4, coverage));
    EXPECT_FALSE(renderer.UpdateTexture(alpha, 0, 0, 4, 4, std::vector<uint8_t>(15))) << "one byte short";
    renderer.ReleaseTexture(alpha);

    std::string error;
    // There is no picture to save, so the call must fail and give a reason in the error text.
    EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never.png", &error));
    EXPECT_NE(error.find("null"), std::string::npos);
}

}  // namespace
