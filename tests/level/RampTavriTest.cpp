// The ramp mesh builder: strips of sections, closed kerbs with caps, and the
// clamping of the indices that reach past the last section.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/runtime/LogCapture.h"
#include "level/RampTavri.h"

namespace {

using engine::Vector3;

/// Deck-like rows two metres apart along +z, three metres wide.
RampTavri Deck(int rows) {
    RampTavri t;
    for (int r = 0; r < rows; ++r)
        t.AddVertices({Vector3(-1.5f, 0, 2.0f * r), Vector3(1.5f, 0, 2.0f * r)}, false, false);
    return t;
}

/// Kerb-like closed sections of four vertices, one metre apart.
RampTavri Kerb(int sections) {
    RampTavri t;
    for (int s = 0; s < sections; ++s) {
        const float z = static_cast<float>(s);
        t.AddVertices({Vector3(0, 0.1f, z), Vector3(0.5f, 0.1f, z), Vector3(0.5f, -0.4f, z), Vector3(0, -0.4f, z)},
                      true, true);
    }
    return t;
}

int DegenerateTriangles(const RampTavri& t) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < t.Tris.size(); i += 3) {
        if (t.Tris[i] == t.Tris[i + 1] || t.Tris[i + 1] == t.Tris[i + 2] || t.Tris[i] == t.Tris[i + 2]) ++n;
    }
    return n;
}

TEST(RampTavriTest, ASmoothStripOfRowsMakesOneQuadPerStepAndClampsTheLastRowsReach) {
    // A deck of S sections has S + 2 rows (the two face edges around them).
    for (int sections : {1, 2, 5, 40}) {
        RampTavri t = Deck(sections + 2);
        t.CheckVertices();
        const int vertices = 2 * (sections + 2);
        EXPECT_EQ(static_cast<int>(t.Vertices.size()), vertices) << sections;
        EXPECT_EQ(static_cast<int>(t.UVs.size()), vertices) << sections;
        EXPECT_EQ(static_cast<int>(t.Tris.size()) / 3 - DegenerateTriangles(t), 2 * (sections + 1)) << sections;
        EXPECT_TRUE(std::all_of(t.Tris.begin(), t.Tris.end(), [&](int i) { return i >= 0 && i < vertices; }));
        // The last row's triangles reach forward past the end: clamped to the
        // last vertex, which leaves only its own first vertex standing apart.
        const std::vector<int> last(t.Tris.end() - 6, t.Tris.end());
        EXPECT_EQ(std::count(last.begin(), last.end(), vertices - 1), 5) << sections;
        EXPECT_EQ(std::count(last.begin(), last.end(), vertices - 2), 1) << sections;
    }
}

TEST(RampTavriTest, TheTextureRunsAcrossEachSectionAndAlongByDistanceOverWidth) {
    RampTavri t = Deck(3);
    ASSERT_EQ(t.UVs.size(), 6u);
    EXPECT_FLOAT_EQ(t.UVs[0].x, 0.0f);
    EXPECT_EQ(t.UVs[1].x, 1.0f);  // exactly 1 at the last vertex of a section
    EXPECT_FLOAT_EQ(t.UVs[0].y, 0.0f);
    EXPECT_FLOAT_EQ(t.UVs[2].y, 2.0f / 3.0f);  // 2 m travelled over a 3 m wide section
    EXPECT_FLOAT_EQ(t.UVs[5].y, 4.0f / 3.0f);
}

TEST(RampTavriTest, TheDeckFacesUpAndTheReversedRowsOfTheUndersideFaceDown) {
    RampTavri top = Deck(2);
    RampTavri bottom;
    for (int r = 0; r < 2; ++r)
        bottom.AddVertices({Vector3(1.5f, -0.4f, 2.0f * r), Vector3(-1.5f, -0.4f, 2.0f * r)}, false, false);
    for (RampTavri* t : {&top, &bottom}) {
        const Vector3 a = t->Vertices[static_cast<std::size_t>(t->Tris[0])];
        const Vector3 b = t->Vertices[static_cast<std::size_t>(t->Tris[1])];
        const Vector3 c = t->Vertices[static_cast<std::size_t>(t->Tris[2])];
        // Clockwise seen from the visible side: the left-handed cross product points at the viewer.
        const Vector3 facing = Vector3::Cross(b - a, c - a);
        EXPECT_GT(facing.y * (t == &top ? 1.0f : -1.0f), 0.0f);
    }
}

TEST(RampTavriTest, ClosedSharpSectionsMakeTheirOwnQuadsAndCapsCloseBothEnds) {
    for (int sections : {2, 3, 6}) {
        RampTavri t = Kerb(sections);
        ASSERT_TRUE(t.FillEnds(true));
        const int steps = sections - 1;
        EXPECT_EQ(static_cast<int>(t.Vertices.size()), 24 * steps + 12) << sections;
        EXPECT_EQ(static_cast<int>(t.Tris.size()), 3 * (8 * steps + 4)) << sections;
        EXPECT_EQ(t.UVs.size(), t.Vertices.size()) << sections;
        EXPECT_EQ(DegenerateTriangles(t), 0) << sections;
    }
}

TEST(RampTavriTest, TheCapsFaceAwayFromTheKerb) {
    RampTavri t = Kerb(3);
    ASSERT_TRUE(t.FillEnds(true));
    auto facing = [&](std::size_t tri) {
        const Vector3 a = t.Vertices[static_cast<std::size_t>(t.Tris[3 * tri])];
        const Vector3 b = t.Vertices[static_cast<std::size_t>(t.Tris[3 * tri + 1])];
        const Vector3 c = t.Vertices[static_cast<std::size_t>(t.Tris[3 * tri + 2])];
        return Vector3::Cross(b - a, c - a);
    };
    const std::size_t triangles = t.Tris.size() / 3;
    EXPECT_LT(facing(triangles - 4).z, 0.0f);  // the first cap looks backwards
    EXPECT_LT(facing(triangles - 3).z, 0.0f);
    EXPECT_GT(facing(triangles - 2).z, 0.0f);  // the last one forwards
    EXPECT_GT(facing(triangles - 1).z, 0.0f);
}

TEST(RampTavriTest, CapsNeedFourVertexSections) {
    engine::LogCapture log;
    RampTavri t = Deck(3);
    EXPECT_FALSE(t.FillEnds(true));
    EXPECT_TRUE(log.Contains("TODO: this", engine::LogLevel::Error));
    EXPECT_EQ(t.Vertices.size(), 6u);
}

TEST(RampTavriTest, AppendingAnotherBuilderShiftsItsIndices) {
    RampTavri a = Kerb(2);
    RampTavri b = Kerb(2);
    const std::size_t before = a.Vertices.size();
    const int firstOfB = b.Tris[0];
    a.AddTavri(b);
    EXPECT_EQ(a.Vertices.size(), 2 * before);
    EXPECT_EQ(a.Tris[a.Tris.size() / 2], firstOfB + static_cast<int>(before));
    a.CheckVertices();
    EXPECT_TRUE(
        std::all_of(a.Tris.begin(), a.Tris.end(), [&](int i) { return i < static_cast<int>(a.Vertices.size()); }));
}

}  // namespace
