// Render vertices from meshes: a mesh moved from the vertices it had prepared
// once is the same, bit for bit, as one built from the mesh each time.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/VertexBuilder.h"
#include "engine/scene/Mesh.h"

namespace engine::test {
namespace {

bool SameBits(const std::vector<RenderVertex>& a, const std::vector<RenderVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(RenderVertex)) == 0;
}

/// A bent strip of two quads: uneven normals, colours off the byte grid, one triangle's worth of odd corners.
Mesh Strip(bool normals, bool colors, bool uv) {
    Mesh mesh;
    mesh.SetVertices({{0.0f, 0.0f, 0.0f},
                      {1.0f, 0.1f, 0.0f},
                      {0.0f, 1.0f, 0.3f},
                      {1.1f, 1.0f, 0.7f},
                      {2.0f, 0.2f, 1.3f},
                      {2.1f, 1.3f, 1.9f}});
    mesh.SetTriangles({0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5});
    if (normals)
        mesh.SetNormals({{0.0f, 0.0f, -1.0f},
                         {0.3f, 0.1f, -2.0f},
                         {0.0f, 0.0f, -0.5f},
                         {-0.2f, 0.4f, -1.0f},
                         {0.7f, 0.0f, -0.7f},
                         {0.0f, 0.0f, 0.0f}});
    if (colors)
        mesh.SetColors({{0.1f, 0.2f, 0.3f, 1.0f},
                        {0.5f, 0.502f, 0.998f, 0.25f},
                        {1.2f, -0.1f, 0.0f, 1.0f},
                        {0.333f, 0.666f, 0.999f, 0.5f},
                        {0.0f, 1.0f, 0.5f, 0.75f},
                        {0.9f, 0.8f, 0.7f, 0.6f}});
    if (uv) mesh.SetUv({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}});
    return mesh;
}

TEST(VertexBuilderTest, PreparedVerticesMoveToTheSameBitsAsTheMesh) {
    struct Case {
        bool normals, colors, uv;
    };
    const Case meshes[] = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    const Matrix4x4 turned =
        Matrix4x4::TRS({3.5f, -1.25f, 7.0f}, Quaternion::Euler(17.0f, -63.0f, 5.5f), {1.3f, 0.7f, 2.1f});
    const Matrix4x4 mirrored =
        Matrix4x4::TRS({-2.0f, 0.5f, 1.0f}, Quaternion::Euler(0.0f, 40.0f, 10.0f), {-1.0f, 1.5f, 1.0f});
    const Matrix4x4* matrices[] = {nullptr, &turned, &mirrored};
    for (const Case& c : meshes) {
        const Mesh mesh = Strip(c.normals, c.colors, c.uv);
        std::vector<RenderVertex> prepared;
        VertexBuilder::Prepare(mesh, prepared);
        for (const Matrix4x4* m : matrices) {
            // Appended after what a batch already holds, as a batch's later members are.
            std::vector<RenderVertex> direct(3), fromPrepared(3);
            std::vector<std::uint32_t> directIndices(5, 7u), preparedIndices(5, 7u);
            VertexBuilder::Append(mesh, m, direct, directIndices);
            VertexBuilder::AppendPrepared(prepared, mesh, m, fromPrepared, preparedIndices);
            EXPECT_TRUE(SameBits(direct, fromPrepared))
                << "normals " << c.normals << " colours " << c.colors << " moved " << (m != nullptr);
            EXPECT_EQ(directIndices, preparedIndices);
            if (m) {
                // Written into kept rooms, over what an earlier frame left there, from the same place on.
                RenderVertex junk;
                junk.px = junk.nx = junk.u = 9.0f;
                std::vector<RenderVertex> room(40, junk);
                std::vector<std::uint32_t> roomIndices(60, 99u);
                std::size_t used = 3, usedIndices = 5;
                VertexBuilder::WritePrepared(prepared, mesh, *m, room, used, roomIndices, usedIndices);
                ASSERT_EQ(used, direct.size());
                ASSERT_EQ(usedIndices, directIndices.size());
                EXPECT_EQ(std::memcmp(room.data() + 3, direct.data() + 3, (used - 3) * sizeof(RenderVertex)), 0)
                    << "normals " << c.normals << " colours " << c.colors;
                EXPECT_TRUE(std::equal(directIndices.begin() + 5, directIndices.end(), roomIndices.begin() + 5));
            }
            // Positions are the matrix's own products, to the bit; so are a depth pass's.
            std::vector<Vector3> depth;
            std::vector<std::uint32_t> depthIndices;
            std::size_t used = 0, usedIndices = 0;
            if (m) VertexBuilder::WritePositions(mesh, *m, depth, used, depthIndices, usedIndices);
            for (std::size_t k = 0; m && k < mesh.Vertices().size(); ++k) {
                const Vector3 p = m->MultiplyPoint3x4(mesh.Vertices()[k]);
                EXPECT_EQ(std::memcmp(&direct[3 + k].px, &p, sizeof p), 0) << k;
                EXPECT_EQ(std::memcmp(&depth[k], &p, sizeof p), 0) << k;
            }
        }
    }
}

TEST(VertexBuilderTest, DepthPositionsWrittenIntoKeptRoomAreThoseOfAFreshRoom) {
    // A depth batch's room is kept from frame to frame: a frame with fewer casters writes over the start of
    // what the last one wrote, without growing, and gives what a fresh room would.
    const Mesh mesh = Strip(true, true, true);
    const Matrix4x4 a = Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS({-4.0f, 0.5f, 2.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), {2.0f, 1.0f, 1.0f});
    std::vector<Vector3> room;
    std::vector<std::uint32_t> roomIndices;
    std::size_t used = 0, usedIndices = 0;
    VertexBuilder::WritePositions(mesh, a, room, used, roomIndices, usedIndices);
    VertexBuilder::WritePositions(mesh, a, room, used, roomIndices, usedIndices);
    ASSERT_EQ(used, 12u);
    ASSERT_EQ(usedIndices, 24u);
    const Vector3* before = room.data();
    used = usedIndices = 0;
    VertexBuilder::WritePositions(mesh, b, room, used, roomIndices, usedIndices);
    EXPECT_EQ(room.data(), before) << "the room grew";
    std::vector<Vector3> fresh;
    std::vector<std::uint32_t> freshIndices;
    std::size_t freshUsed = 0, freshIndicesUsed = 0;
    VertexBuilder::WritePositions(mesh, b, fresh, freshUsed, freshIndices, freshIndicesUsed);
    ASSERT_EQ(used, freshUsed);
    ASSERT_EQ(usedIndices, freshIndicesUsed);
    EXPECT_EQ(std::memcmp(room.data(), fresh.data(), used * sizeof(Vector3)), 0);
    EXPECT_TRUE(std::equal(freshIndices.begin(), freshIndices.end(), roomIndices.begin()));
}

TEST(VertexBuilderTest, AMirroringMatrixTurnsTheTrianglesAndNormalsComeOutUnit) {
    const Mesh mesh = Strip(true, false, false);
    const Matrix4x4 mirrored = Matrix4x4::Scale({-2.0f, 1.0f, 1.0f});
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;
    VertexBuilder::Append(mesh, &mirrored, vertices, indices);
    ASSERT_EQ(indices.size(), 12u);
    EXPECT_EQ((std::vector<std::uint32_t>{indices[0], indices[1], indices[2]}), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(vertices[1].px, -2.0f);
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-5f) << i;
    }
    // A zero normal stays zero rather than turning into NaNs.
    EXPECT_EQ(vertices.back().nx, 0.0f);
}

}  // namespace
}  // namespace engine::test
