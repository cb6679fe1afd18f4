#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/GpuGeometry.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTargetCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/SurfaceShader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ObjectId.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class LODGroup;
class Material;
class Mesh;
class MeshRenderer;
class MeshFilter;
class ParticleSystem;
class LineRenderer;
class RenderTexture;
class Texture2D;
class Transform;
class UiDrawList;
class World;

/// Draws worlds with OpenGL 3.3 into the current context: every enabled
/// camera by depth (into the window or its target texture), lit by the
/// enabled lights, the ambient light and fog of RenderSettings, with the sky
/// behind; then the UI on top. A frame:
///
///     renderer.BeginFrame(width, height);
///     renderer.RenderWorld(world);
///     renderer.DrawUi(list);
///
/// Once the caches are warm a frame allocates nothing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the sky, shadow depth and UI programs (the other surface variants wait for their first draw);
    /// false with the message when the driver refuses.
    bool Init(std::string& error);

    /// Starts a frame for a window of that many pixels; clears the counters.
    void BeginFrame(int width, int height);
    /// Every enabled camera of the world's loaded scenes, lowest depth first,
    /// from what registered with the world's render and particle registries.
    void RenderWorld(World& world);
    /// One camera now, enabled or not, into its target texture (or the window).
    void RenderCamera(World& world, Camera& camera);
    /// The UI's triangles over everything, in window pixels.
    void DrawUi(const UiDrawList& list);

    /// The counters of the frame so far.
    const RenderStats& Stats() const { return stats_; }

    /// Copies what a camera drew into a render texture; false when nothing was.
    bool ReadPixels(const RenderTexture& texture, Texture2D& out);
    /// Copies the window's drawn frame; call it before the window swaps.
    bool ReadScreen(Texture2D& out);
    /// The window's drawn frame as a PNG file; call it before the window swaps.
    bool SaveScreenshot(const std::string& path, std::string& error);

    /// Uploads since start, for tests that check the caches hold.
    int MeshUploads() const { return meshes_.Uploads(); }
    int TextureUploads() const { return textures_.Uploads(); }
    /// Variants of the surface program compiled since start: each is built when first drawn with.
    int SurfaceVariants() const { return surface_.Compiled(); }

private:
    struct DrawItem {
        const GpuGeometry* geometry = nullptr;
        const Material* material = nullptr;
        Matrix4x4 model;
        float distance = 0.0f;
        bool mirrored = false;
        bool receiveShadows = true;
        /// Set for small moving meshes: neighbours of one material are drawn
        /// together from their vertices moved on the CPU.
        const Mesh* batchable = nullptr;
        /// Its cache entry, whose prepared vertices such a draw starts from.
        const MeshCache::Entry* cached = nullptr;
    };
    struct LodEntry {
        const MeshRenderer* renderer = nullptr;
        int group = 0;
        int level = 0;
    };
    struct View {
        Matrix4x4 viewProj;
        Vector3 position;
        Vector3 right;
        Vector3 up;
        Vector3 forward;
        /// The six clip planes' normals and offsets by component, padded to two sets of four with
        /// planes that pass every box: a box is tested against four at a time.
        alignas(16) float planeX[8];
        alignas(16) float planeY[8];
        alignas(16) float planeZ[8];
        alignas(16) float planeW[8];
        int cullingMask = -1;
    };

    static void ExtractPlanes(View& view);
    /// The first enabled directional light that asks for shadows, or null.
    const Light* ShadowLight() const;
    /// Draws the shadow casters' depth as the shadow light sees the area in
    /// front of the view; false when this frame has no shadows.
    bool RenderShadowMap(const View& view);
    void EnsureShadowMap();
    void Collect(World& world);
    void PrepareStatics();
    void DrawCamera(Camera& camera);
    void ApplyLights();
    void DrawSky(const Camera& camera, const View& view);
    void DrawParticles(const View& view);
    /// Line renderers as strips of their width, turned to face the camera.
    void DrawLines(const View& view);
    void DrawItemNow(const DrawItem& item);
    /// Draws items[first, end), all batchable and of one material, as one draw.
    void DrawBatchNow(const std::vector<DrawItem>& items, std::size_t first, std::size_t end);
    /// Draws items from `first`: a batch of batchable neighbours or the one item. Returns the next index.
    std::size_t DrawRunNow(const std::vector<DrawItem>& items, std::size_t first);
    void BindMaterial(const Material* material, bool forceVertexColors);
    /// A renderer's mesh and its box in the world, worked out once for every pass that culls it. The box
    /// is kept from frame to frame while the renderer, its transform's version and its mesh's upload stand.
    struct Placed {
        std::uint64_t collect = 0;               // the Collect it was worked out in
        const MeshCache::Entry* mesh = nullptr;  // null: nothing to draw
        const Mesh* drawn = nullptr;
        const Matrix4x4* model = nullptr;
        Vector3 center, ex, ey, ez;  // the box's centre and its three half axes
        ObjectId renderer;           // the renderer placed, none when nothing is kept
        std::uint64_t version = 0;   // its transform's version when the box was worked out
        std::uint64_t upload = 0;    // the mesh entry's upload then
    };
    /// renderers_[i] placed, its mesh uploaded when first asked for this frame.
    const Placed& PlacedOf(std::size_t i);
    /// A renderer's object, transform and mesh filter, which stand while no component list changes.
    struct MemberParts {
        const GameObject* object = nullptr;
        const Transform* transform = nullptr;
        const MeshFilter* filter = nullptr;
        /// The renderer's id: the passes compare it without reading the renderer's first line.
        ObjectId id;
        /// Its object's layer, read again when some object's layer changed (GameObject::LayerChanges):
        /// the passes cull by it without reading the object.
        int layer = 0;
    };
    /// Asks the caches for what placing and culling a renderer drawn at place `i` will read. Collect asks
    /// for every renderer's parts as it lists them, so that the passes after it find them in the caches
    /// instead of waiting for one scattered object after another.
    [[gnu::always_inline]] inline void PrefetchPlaced(std::size_t i, const MemberParts& parts,
                                                      const MeshRenderer& r) const;
    static constexpr std::size_t kRenderersAhead = 8;
    static bool Visible(const View& view, const Bounds& local, const Matrix4x4& model);
    static bool Visible(const View& view, const Placed& placed);
    /// Whether a camera-facing square of half side `half` around `center` may reach inside the view.
    static bool SpriteVisible(const View& view, const Vector3& center, float half);
    int LodLevelOf(const MeshRenderer* renderer) const;
    void ComputeLodLevels(const Camera& camera, const View& view);
    void SetModel(const Matrix4x4& model);
    bool ReadFramebuffer(unsigned framebuffer, int width, int height, Texture2D& out);

    std::unique_ptr<Material> defaultMaterial_;
    std::unique_ptr<Material> particleMaterial_;
    /// A round spot, opaque in the middle and fading to nothing at its rim:
    /// what a particle without a texture of its own is drawn with.
    std::shared_ptr<Texture2D> softSpot_;
    std::unique_ptr<Texture2D> screenshot_;
    int uploadsAtFrameStart_ = 0;
    SurfaceShader surface_;
    ShaderProgram sky_;
    ShaderProgram depth_;
    int depthModel_ = -1, depthViewProj_ = -1;
    unsigned shadowFramebuffer_ = 0;
    unsigned shadowTexture_ = 0;
    bool shadowsThisCamera_ = false;
    Matrix4x4 shadowMatrix_;
    int skyInvViewProj_ = -1, skyCameraPos_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1, skyOrtho_ = -1;
    GpuGeometry skyTriangle_;
    GpuGeometry streamed_;
    /// Small moving meshes drawn together (see DrawBatchNow): their vertices and indices, in rooms that
    /// only grow, and a mesh's prepared vertices where its cache entry keeps none.
    GpuGeometry batched_;
    std::vector<RenderVertex> batchVertices_;
    std::vector<std::uint32_t> batchIndices_;
    std::vector<RenderVertex> batchPrepared_;
    /// The small shadow casters drawn together: their moved positions, in rooms only the shadow pass writes
    /// (see WritePositions), and their own buffers, apart from the view's batches.
    GpuGeometry depthBatched_{GpuGeometry::Layout::Positions};
    std::vector<Vector3> depthPositions_;
    std::vector<std::uint32_t> depthIndices_;
    /// A mesh of at most this many vertices is cheaper to move on the CPU than to draw alone.
    static constexpr std::size_t kBatchVertices = 512;
    static bool Batchable(const Mesh& mesh);
    MeshCache meshes_;
    TextureCache textures_;
    RenderTargetCache targets_;
    StaticBatcher batcher_;
    RenderStats stats_;
    std::uint64_t frame_ = 0;
    int width_ = 1;
    int height_ = 1;
    int targetWidth_ = 1;
    int targetHeight_ = 1;

    // Per-frame lists, cleared and refilled; they only grow.
    std::vector<MeshRenderer*> renderers_;
    /// Each drawn renderer's parts, beside renderers_, for every pass that draws it.
    std::vector<MemberParts> parts_;
    std::vector<Placed> placed_;
    /// The registry's renderers as last read, each one's parts, and the world and its component changes
    /// then: the parts stand while all of these do.
    std::vector<MeshRenderer*> members_;
    std::vector<MemberParts> memberParts_;
    std::uint32_t membersWorld_ = 0;
    std::uint64_t membersChanges_ = 0;
    std::uint64_t membersLayers_ = 0;
    std::uint64_t collects_ = 0;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<LODGroup*> lodGroups_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<const LineRenderer*> lines_;
    std::vector<std::pair<float, const ParticleSystem*>> particleOrder_;
    struct ParticleRef {
        float depth;
        /// Half the sprite's side, worked out once for the view's test and the corners.
        float half;
        const ParticleSystem* system;
        int index;
        /// Where it was listed: sprites at one depth keep that order, whatever else is left out.
        std::uint32_t order;
    };
    std::vector<ParticleRef> particleDepths_;
    /// Particle sprites' corners, and their triangles written once for as many sprites as drawn so far.
    std::vector<RenderVertex> spriteVertices_;
    std::vector<std::uint32_t> spriteIndices_;
    std::vector<LodEntry> lodEntries_;
    std::vector<int> lodLevels_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<StaticBatcher::Item> statics_;
    std::vector<RenderVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint8_t> readback_;
};

}  // namespace engine
