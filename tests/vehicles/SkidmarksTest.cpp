/*
 * Checks how tyre marks are laid into a fixed ring of sections and turned into one mesh. Each test
 * builds a small world with a Skidmarks component, lays sections one after another and passes the
 * slot returned by one call into the next, which is how sections of one tyre are joined. The
 * component's own arrays change as soon as a section is laid or the marks are reset, while the
 * mesh takes the changes over only when the world is ticked. Further tests cover the level events
 * that clear the marks and the lifetime of the static instance.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "vehicles/Skidmarks.h"

namespace {

using engine::Vector3;

// A power of two, so the frame time is exact in binary and carries no rounding.
constexpr double kFrame = 1.0 / 64.0;

// A world with one Skidmarks component that has already had its first frame. The world is the
// first member, so it exists before the constructor body creates objects.
struct Rig {
    engine::World world;
    Skidmarks* marks = nullptr;

    explicit Rig(bool withLevel = false) {
        // The level has to exist before the first tick, because that is when the marks subscribe
        // to its events.
        if (withLevel) engine::GameObject::Create("Level")->AddComponent<LevelController>();
        marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
        world.Tick(kFrame);  // first frame: mesh and subscriptions
    }
    // True when nothing is left to draw: vertices at the origin, triangle indices at 0 and alpha
    // at 0. The other colour channels are not looked at.
    bool AllZero() const {
        for (const Vector3& v : marks->Vertices()) {
            if (!v.Equals(Vector3::zero())) return false;
        }
        for (const int i : marks->Triangles()) {
            if (i != 0) return false;
        }
        for (const engine::Color32& c : marks->Colors()) {
            if (c.a != 0) return false;
        }
        return true;
    }
};

TEST(SkidmarksTest, AddingSectionsFollowsTheRingRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Call {
        Vector3 pos;
        float intensity;
        int lastIndex;  // -2: the slot the previous call returned
        int returns;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        int markIndexAfter;
    };
    // In the third case the call at 1.0 is a full metre from slot 0 and takes slot 1; the call at
    // 1.5 is then measured from slot 1, only half a metre away, and gets slot 1 back. In the last
    // case 32 is just past the final slot, 31, and -7 lies below the first, so both start a new
    // mark.
    const Case cases[] = {
        {"a first section takes slot 0", {{{0, 0, 0}, 0.6f, -1, 0}}, 1},
        {"a tyre that has not moved a metre adds nothing",
         {{{0, 0, 0}, 0.6f, -1, 0}, {{0.5f, 0, 0}, 0.6f, -2, 0}, {{0.99f, 0, 0}, 0.6f, -2, 0}},
         1},
        {"a metre or more on adds the next slot",
         {{{0, 0, 0}, 0.6f, -1, 0}, {{1.0f, 0, 0}, 0.6f, -2, 1}, {{1.5f, 0, 0}, 0.6f, -2, 1}},
         2},
        {"closeness only counts for the same tyre", {{{0, 0, 0}, 0.6f, -1, 0}, {{0, 0, 0}, 0.6f, -1, 1}}, 2},
        {"a negative intensity lays nothing", {{{0, 0, 0}, -0.01f, -1, -1}}, 0},
        {"a NaN intensity lays nothing", {{{0, 0, 0}, nan, -1, -1}}, 0},
        {"a slot outside the ring starts a new mark", {{{0, 0, 0}, 0.6f, 32, 0}, {{3, 0, 0}, 0.6f, -7, 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case puts the ring back at slot 0, which the expected slots rely on.
        Rig rig;
        int previous = -1;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            // Only -2 is swapped for the previous result. Other negative numbers, such as -7, go
            // through unchanged to test the range check.
            const int last = call.lastIndex == -2 ? previous : call.lastIndex;
            previous = rig.marks->AddSkidMark(call.pos, Vector3::up(), call.intensity, last);
            EXPECT_EQ(previous, call.returns) << "call " << i;
        }
        EXPECT_EQ(rig.marks->MarkIndex(), c.markIndexAfter);
    }
}

TEST(SkidmarksTest, SectionsStoreTheLiftedPointAndTheIntensityAsAByte) {
    struct Case {
        float intensity;
        int stored;
    };
    // The intensity is capped at 1, multiplied by 255 and cut, not rounded: 0.6 gives 153, 0.999
    // gives 254.7 and is stored as 254, and 1.5 is stored as 255. Zero still takes a slot, unlike
    // a negative value.
    const Case cases[] = {{0.6f, 153}, {1.0f, 255}, {1.5f, 255}, {0.0f, 0}, {0.999f, 254}};
    for (const Case& c : cases) {
        Rig rig;
        // A tilted normal shows that the 0.02 lift follows the surface; a lift straight up would
        // give a different point.
        const Vector3 normal = Vector3(0.0f, 1.0f, 1.0f).Normalized();
        const int slot = rig.marks->AddSkidMark(Vector3(5, 1, 0), normal, c.intensity, -1);
        ASSERT_EQ(slot, 0);
        const Skidmarks::MarkSection& s = rig.marks->Section(slot);
        EXPECT_EQ(s.Intensity, c.stored) << c.intensity;
        EXPECT_EQ(s.LastIndex, -1);
        EXPECT_EQ(s.Pos, Vector3(5, 1, 0) + normal * 0.02f);
        EXPECT_EQ(s.Normal, normal);
    }
}

// Slot n owns vertices 4n to 4n+3 and indices 6n to 6n+5, so the second section's quad starts at
// vertex 4 and index 6. Within a quad the order is left and right edge at the start, then left and
// right edge at the end.
TEST(SkidmarksTest, AMarksFirstQuadRunsFromItsFirstSectionToTheSecondAtFullWidth) {
    struct Case {
        float width;
        Vector3 from, to;
        Vector3 across;  // unit vector from the right edge to the left edge
    };
    // Left-handed: heading along +x on flat ground, the left edge lies towards +z.
    const Case cases[] = {
        {0.35f, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}},
        {0.5f, {0, 0, 0}, {-3, 0, 0}, {0, 0, -1}},
        {0.2f, {1, 2, 0}, {1, 2, 4}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.marks->MARK_WIDTH = c.width;
        const int first = rig.marks->AddSkidMark(c.from, Vector3::up(), 0.6f, -1);
        // Laying the second section gives the first one its edges as well, since a direction, and
        // with it a width, needs two points.
        const int second = rig.marks->AddSkidMark(c.to, Vector3::up(), 1.0f, first);
        ASSERT_EQ(second, 1);
        const Vector3 lift = Vector3::up() * 0.02f;
        // Half the width goes to each side: for 0.35 heading along +x, the left edge lies at z =
        // 0.175 and the right edge at z = -0.175.
        const Vector3 half = c.across * (c.width * 0.5f);
        const auto v = rig.marks->Vertices();
        EXPECT_EQ(v[4], c.from + lift + half);
        EXPECT_EQ(v[5], c.from + lift - half);
        EXPECT_EQ(v[6], c.to + lift + half);
        EXPECT_EQ(v[7], c.to + lift - half);
        // The first section's own slot draws nothing: it has no section before it.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(v[i].Equals(Vector3::zero()));

        // Two triangles that share the edge between vertices 5 and 6, both wound the same way so
        // they face the same side.
        const std::vector<int> expectedTriangles = {4, 6, 5, 6, 7, 5};
        const auto t = rig.marks->Triangles();
        EXPECT_EQ(std::vector<int>(t.begin() + 6, t.begin() + 12), expectedTriangles);

        const auto colors = rig.marks->Colors();
        // The start edge carries the first section's 0.6 as 153 and the end edge the second's 1.0
        // as 255, so the mark blends from one strength to the other along the quad.
        const int alphas[] = {153, 153, 255, 255};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colors[4 + i].a, alphas[i]);
            EXPECT_EQ(colors[4 + i].r, 0);
        }
        // The first coordinate runs across the tyre from left to right, the second along the mark.
        const auto uvs = rig.marks->Uvs();
        EXPECT_EQ(uvs[4], engine::Vector2(0, 0));
        EXPECT_EQ(uvs[5], engine::Vector2(1, 0));
        EXPECT_EQ(uvs[6], engine::Vector2(0, 1));
        EXPECT_EQ(uvs[7], engine::Vector2(1, 1));
        const engine::Vector4 tangent(c.across.x, c.across.y, c.across.z, 1.0f);
        for (int i = 4; i < 8; ++i) {
            EXPECT_EQ(Vector3(rig.marks->Tangents()[i]), c.across);
            EXPECT_EQ(rig.marks->Tangents()[i].w, 1.0f);
        }
        EXPECT_EQ(Vector3(rig.marks->Section(first).Tangent), Vector3(tangent));
        for (int i = 4; i < 8; ++i) EXPECT_EQ(rig.marks->Normals()[i], Vector3::up());
    }
}

TEST(SkidmarksTest, OnlyAMarksFirstSectionIsWidenedBackwards) {
    Rig rig;
    int last = rig.marks->AddSkidMark(Vector3(0, 0, 0), Vector3::up(), 1.0f, -1);
    last = rig.marks->AddSkidMark(Vector3(2, 0, 0), Vector3::up(), 1.0f, last);
    // A copy, not a reference: it has to keep the old edges while the next call may write to the
    // stored section.
    const Skidmarks::MarkSection before = rig.marks->Section(last);
    // Turning towards +z: the middle section keeps the edges it got when it was laid.
    rig.marks->AddSkidMark(Vector3(2, 0, 2), Vector3::up(), 1.0f, last);
    EXPECT_EQ(rig.marks->Section(last).Posl, before.Posl);
    EXPECT_EQ(rig.marks->Section(last).Posr, before.Posr);
    // Slot 2 starts at vertex 8, and its start edge is the end edge of the quad before it, so the
    // strip has no gap where the tyre turns.
    EXPECT_EQ(rig.marks->Vertices()[8], before.Posl);
    EXPECT_EQ(rig.marks->Vertices()[9], before.Posr);
}

TEST(SkidmarksTest, The33rdSectionReusesSlot0AndReplacesItsQuad) {
    Rig rig;
    int last = -1;
    // Two metres between sections is well over the one metre minimum, so each call takes a new
    // slot and the last one wraps the write position back to 0.
    for (int i = 0; i < Skidmarks::MAX_MARKS; ++i) {
        last = rig.marks->AddSkidMark(Vector3(2.0f * i, 0, 0), Vector3::up(), 0.6f, last);
        ASSERT_EQ(last, i);
    }
    EXPECT_EQ(rig.marks->MarkIndex(), 0);
    // Slot 0 started the mark, so it draws nothing yet.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(rig.marks->Vertices()[i].Equals(Vector3::zero()));

    // The ring is full, so this takes slot 0 again while joining on to slot 31 at x = 62. The quad
    // from 62 to 64 is written where slot 0 had drawn nothing.
    const int slot = rig.marks->AddSkidMark(Vector3(64, 0, 0), Vector3::up(), 1.0f, last);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(rig.marks->MarkIndex(), 1);
    EXPECT_EQ(rig.marks->Section(0).LastIndex, 31);
    const Vector3 lift = Vector3::up() * 0.02f;
    // Half of the 0.35 width the component starts with, as this test does not change it.
    const Vector3 half(0, 0, 0.175f);
    EXPECT_EQ(rig.marks->Vertices()[0], Vector3(62, 0, 0) + lift + half);
    EXPECT_EQ(rig.marks->Vertices()[3], Vector3(64, 0, 0) + lift - half);
    const std::vector<int> expected = {0, 2, 1, 2, 3, 1};
    const auto t = rig.marks->Triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), expected);
    EXPECT_EQ(rig.marks->Colors()[0].a, 153);
    EXPECT_EQ(rig.marks->Colors()[2].a, 255);
    // The 34th goes on to slot 1.
    EXPECT_EQ(rig.marks->AddSkidMark(Vector3(66, 0, 0), Vector3::up(), 1.0f, slot), 1);
}

TEST(SkidmarksTest, TheMeshIsFilledAtTheEndOfAFrameWithChangesAndNeverCulled) {
    Rig rig;
    auto* filter = rig.marks->GetComponent<engine::MeshFilter>();
    auto* renderer = rig.marks->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    // The filter shares the component's mesh object, so filling that mesh is enough to change what
    // is drawn.
    ASSERT_EQ(filter->sharedMesh.Get(), rig.marks->MarksMesh().get());
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_TRUE(renderer->receiveShadows);
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_TRUE(renderer->sharedMaterials[0]);

    engine::Mesh& mesh = *rig.marks->MarksMesh();
    int last = rig.marks->AddSkidMark(Vector3(0, 0, 0), Vector3::up(), 0.6f, -1);
    last = rig.marks->AddSkidMark(Vector3(2, 0, 0), Vector3::up(), 0.6f, last);
    EXPECT_EQ(mesh.VertexCount(), 0);  // not before the frame ends
    rig.world.Tick(kFrame);
    // The whole ring is handed over, not just the sections in use; unused slots are quads with all
    // corners at the origin and show nothing.
    ASSERT_EQ(mesh.VertexCount(), Skidmarks::kVertexCount);
    EXPECT_EQ(mesh.Triangles().size(), static_cast<std::size_t>(Skidmarks::kIndexCount));
    EXPECT_EQ(mesh.Vertices()[6], rig.marks->Vertices()[6]);
    EXPECT_FLOAT_EQ(mesh.Colors()[6].a, 153.0f / 255.0f);
    // The bounds are a fixed box of 10000 units per side around the origin, not fitted to the
    // marks, so the renderer does not drop them when the component's own position is out of view.
    EXPECT_EQ(mesh.GetBounds().center, Vector3::zero());
    EXPECT_EQ(mesh.GetBounds().size(), Vector3(10000, 10000, 10000));

    // A frame without a new section leaves the mesh alone; a section too close adds nothing.
    const auto version = mesh.Version();
    // Half a metre from the last section, so nothing is laid. The unchanged version number shows
    // that the mesh was not filled again either.
    rig.marks->AddSkidMark(Vector3(2.5f, 0, 0), Vector3::up(), 0.6f, last);
    rig.world.Tick(kFrame);
    EXPECT_EQ(mesh.Version(), version);
}

TEST(SkidmarksTest, ResettingClearsTheDrawnMarksButKeepsTheRing) {
    Rig rig;
    int last = rig.marks->AddSkidMark(Vector3(0, 0, 0), Vector3::up(), 0.6f, -1);
    last = rig.marks->AddSkidMark(Vector3(2, 0, 0), Vector3::up(), 0.6f, last);
    rig.world.Tick(kFrame);
    const Vector3 pos = rig.marks->Section(1).Pos;
    rig.marks->ResetSkidmarks();
    // Only the drawing arrays are wiped. The write position stays at 2 and section 1 keeps its
    // point, so a tyre holding that slot number can go on using it.
    EXPECT_TRUE(rig.AllZero());
    EXPECT_EQ(rig.marks->MarkIndex(), 2);
    EXPECT_EQ(rig.marks->Section(1).Pos, pos);
    // The reset reaches the mesh the same way as a new section, with the next tick.
    rig.world.Tick(kFrame);
    for (const Vector3& v : rig.marks->MarksMesh()->Vertices()) EXPECT_TRUE(v.Equals(Vector3::zero()));
    // The tyre carries on from where it was: the next quad starts at the old section again.
    EXPECT_EQ(rig.marks->AddSkidMark(Vector3(4, 0, 0), Vector3::up(), 0.6f, last), 2);
    EXPECT_EQ(rig.marks->Vertices()[8], rig.marks->Section(1).Posl);
}

TEST(SkidmarksTest, ARevivedOrNewPlayerCarClearsEveryMark) {
    struct Case {
        const char* event;
        // Lambdas without captures convert to this plain function pointer, which lets each row
        // choose the event it raises.
        engine::Event<>& (*pick)(LevelController&);
    };
    const Case cases[] = {
        {"checkpoint", [](LevelController& l) -> engine::Event<>& { return l.OnCheckpointActivated; }},
        {"player car set", [](LevelController& l) -> engine::Event<>& { return l.OnPlayerCarSet; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Rig rig(true);
        ASSERT_NE(LevelController::Instance, nullptr);
        int last = rig.marks->AddSkidMark(Vector3(0, 0, 0), Vector3::up(), 0.6f, -1);
        rig.marks->AddSkidMark(Vector3(2, 0, 0), Vector3::up(), 0.6f, last);
        ASSERT_FALSE(rig.AllZero());
        // Picks the event from the live level and raises it. No tick follows, so the marks have to
        // be cleared within the call itself.
        c.pick (*LevelController::Instance)();
        EXPECT_TRUE(rig.AllZero());
    }
}

TEST(SkidmarksTest, TheInstanceIsTheLiveComponent) {
    engine::World world;
    EXPECT_EQ(Skidmarks::Instance, nullptr);
    engine::GameObject* holder = engine::GameObject::Create("Skidmarks");
    auto* marks = holder->AddComponent<Skidmarks>();
    EXPECT_EQ(Skidmarks::Instance, marks);
    // Destroyed before its first frame, and with the level gone first: both are fine.
    world.DestroyImmediate(holder);
    // No tick has run, so the component goes away before it ever subscribed to a level, and the
    // static pointer must still be cleared.
    EXPECT_EQ(Skidmarks::Instance, nullptr);

    {
        Rig rig(true);
        // The rig has had its first frame, so the marks are subscribed when the level goes; the
        // following tick has to work without it. Leaving the scope destroys the world and with it
        // the instance.
        rig.world.DestroyImmediate(&LevelController::Instance->gameObject());
        rig.world.Tick(kFrame);
        EXPECT_EQ(Skidmarks::Instance, rig.marks);
    }
    EXPECT_EQ(Skidmarks::Instance, nullptr);
}

}  // namespace
