/*
 * Draws a world's cameras and the interface with OpenGL, and reads the finished pixels back. Init
 * has to succeed on a current GL context first; each frame then starts with BeginFrame, goes
 * through RenderWorld or RenderCamera, and may end with DrawUi. Collect gathers flat lists of raw
 * pointers from the world, PrepareStatics feeds the static batcher from them, and DrawCamera
 * culls, sorts and draws them, with an optional shadow pass ahead of the view. The lists
 * renderers_, parts_ and placed_ share one index, so they must be filled and read together. Most
 * draws set uniforms on surface_ and then need its Prepare to return true before geometry goes
 * out.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <epoxy/gl.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MatrixColumns.h"
#include "engine/render/PngFile.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/VertexBuilder.h"
#include "engine/runtime/Prefetch.h"
#include "engine/scene/CachedCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

/// The renderer's mesh filter, looked up every frame for every renderer: the cast is cached by type.
const MeshFilter* FilterOf(const MeshRenderer& renderer) {
    // The first filter in component order wins. A renderer without one yields null, which
    // PrepareStatics and PlacedOf take as nothing to draw.
    for (const auto& c : renderer.gameObject().Components())
        if (const MeshFilter* filter = CachedCast<MeshFilter>(c.get())) return filter;
    return nullptr;
}

// Slots for lights in one view. ApplyLights fills them in the order of lights_ and leaves out
// whatever comes after the last slot.
constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;
// Caches drop what has not been drawn for about ten seconds at 60 frames.
constexpr std::uint64_t kPurgeEvery = 300;
// The check itself runs only every kPurgeEvery frames, so an entry can outlive its 600 frames by
// up to about 300 more.
constexpr std::uint64_t kMaxAge = 600;
// The shadow map covers a square this many metres across around a point this far in
// front of the camera (about where a side view frames its subject), seen from this far
// back along the light, this deep.
constexpr int kShadowMapSize = 2048;
// Spread over 2048 texels this makes one texel 56 / 2048 = 0.0273 metres wide; a larger area
// covers more ground with coarser shadow edges.
constexpr float kShadowArea = 56.0f;
constexpr float kShadowFocus = 16.0f;
constexpr float kShadowBack = 70.0f;
// Twice kShadowBack, so the focus point sits in the middle of the depth range and casters up to
// about 70 metres before or behind it are kept.
constexpr float kShadowDepth = 140.0f;
// Texture unit of the shadow map. Units 0 and 1 belong to a material's main and blend textures,
// which BindMaterial rebinds.
constexpr int kShadowUnit = 2;

// Reads sixteen floats in a row starting at m00 without transposing, so the matrix must lie in
// memory column by column. It writes to the program in use: call Use on the right one first.
void SetMatrix(int location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m.m00); }

using U = SurfaceShader::Uniform;

void SetMatrix(SurfaceShader& shader, U uniform, const Matrix4x4& m) { shader.SetFloats(uniform, &m.m00, 16); }

using LaneBits = std::int32_t __attribute__((vector_size(16)));

// A vector register has four lanes; the last one holds no axis and is dropped.
Vector3 FirstThree(FloatLanes v) { return {v[0], v[1], v[2]}; }

/// A box's centre and half axes in the world: Matrix4x4::MultiplyPoint3x4 of the centre and MultiplyVector
/// of each half axis, with the matrix's columns side by side so that every lane makes one row's sum, the
/// same operations in the same order (the zeros' products included). The culling passes run it for every
/// renderer every frame.
[[gnu::always_inline]] inline void PlaceBox(const Bounds& local, const Matrix4x4& model, Vector3& center, Vector3& ex,
                                            Vector3& ey, Vector3& ez) {
    const MatrixColumns m(model);
    const Vector3& c = local.center;
    const Vector3& e = local.extents;
    center = FirstThree(m.MovePoint(c.x, c.y, c.z));
    // Half axes move as vectors, so translation does not touch them. With extents (1, 2, 3) and a
    // matrix that only shifts by 5 along x, the centre moves by 5 while the axes stay (1, 0, 0),
    // (0, 2, 0) and (0, 0, 3).
    ex = FirstThree(m.MoveVector(e.x, 0.0f, 0.0f));
    ey = FirstThree(m.MoveVector(0.0f, e.y, 0.0f));
    ez = FirstThree(m.MoveVector(0.0f, 0.0f, e.z));
}

// Clears the sign bit of each lane, which is the absolute value of a float without a branch or a
// call.
FloatLanes AbsLanes(FloatLanes v) { return std::bit_cast<FloatLanes>(std::bit_cast<LaneBits>(v) & 0x7fffffff); }

/// Whether the box reaches the inner side of every plane: per plane the same sums in the same order as
/// one plane at a time would make them, four planes side by side.
bool BoxInPlanes(const float* xs, const float* ys, const float* zs, const float* ws, const Vector3& center,
                 const Vector3& ex, const Vector3& ey, const Vector3& ez) {
    // Two rounds of four planes, so the arrays must hold eight entries. A view has six real
    // planes; ExtractPlanes fills the last two with ones that reject nothing.
    for (int set = 0; set < 8; set += 4) {
        const FloatLanes a = LoadLanes(xs + set), b = LoadLanes(ys + set), c = LoadLanes(zs + set);
        // Signed distance of the box's centre from each plane, positive on the inner side.
        const FloatLanes d = a * center.x + b * center.y + c * center.z + LoadLanes(ws + set);
        // The box's reach along each plane's normal.
        const FloatLanes r = AbsLanes(a * ex.x + b * ex.y + c * ex.z) + AbsLanes(a * ey.x + b * ey.y + c * ey.z) +
                             AbsLanes(a * ez.x + b * ez.y + c * ez.z);
        // A box is out only when it lies wholly behind one plane: with its centre at -3 and a
        // reach of 2, -3 < -2 holds and it is culled, while at -1 it still pokes through. A box
        // behind no single plane is kept even if it misses the view near a corner, so the test may
        // draw too much but does not drop a visible box.
        const LaneBits outside = d < -r;
        // Comparing lanes gives all ones for true and zero for false, so or-ing the four tells
        // whether one plane rejected the box.
        if (outside[0] | outside[1] | outside[2] | outside[3]) return false;
    }
    return true;
}

bool LayerVisible(int cullingMask, int layer) {
    // Layers outside 0 to 31 have no bit in the mask and count as visible; testing them first also
    // keeps the shift within the width of the integer. A mask of 5 (binary 101) shows layers 0 and
    // 2 and hides layer 1.
    return layer < 0 || layer > 31 || (static_cast<unsigned>(cullingMask) & (1u << layer)) != 0;
}

}  // namespace

// Makes the two fallback materials and paints the round spot that particles without a picture use.
// The class's own GL calls begin in Init.
Renderer::Renderer()
    : defaultMaterial_(std::make_unique<Material>()),
      particleMaterial_(std::make_unique<Material>()),
      softSpot_(std::make_shared<Texture2D>()),
      screenshot_(std::make_unique<Texture2D>()) {
    constexpr int spot = 64;
    softSpot_->Resize(spot, spot);
    softSpot_->wrapRepeat = false;
    for (int y = 0; y < spot; ++y)
        for (int x = 0; x < spot; ++x) {
            // Takes the middle of the pixel and maps it to -1..1, so the spot is symmetric: x = 0
            // gives -0.984 and x = 63 gives +0.984.
            const float dx = (x + 0.5f) / spot * 2 - 1, dy = (y + 0.5f) / spot * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Smooth all the way out: a soft puff, never a disc with an edge.
            const float a = r >= 1 ? 0.0f : std::pow(1 - r * r, 1.6f);
            // White throughout with the shape in alpha only. At r = 0.5 the alpha is 0.75 to the
            // power 1.6, about 0.631, stored as 161. Outside the circle it is set to zero
            // directly, since there 1 - r * r is negative and the power would not be a number.
            softSpot_->SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    // Fallback for particle systems and for lines that have no material: unlit, blended, seen from
    // both sides and tinted by vertex colour.
    particleMaterial_->mainTexture.Set(softSpot_);
    particleMaterial_->unlit = true;
    particleMaterial_->transparent = true;
    particleMaterial_->vertexColors = true;
    particleMaterial_->doubleSided = true;
}

// The names stay zero until EnsureShadowMap has run, so a renderer that drew no shadows deletes
// nothing here. Otherwise the GL context must still be current.
Renderer::~Renderer() {
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Stops at the first shader that fails and returns false with the reason in error; the uniform
// locations, the sky triangle and the GL state below are then not set up, so nothing may be drawn.
bool Renderer::Init(std::string& error) {
    if (!surface_.Init(error)) return false;
    if (!sky_.Build(shader_sources::kSkyVertex, shader_sources::kSkyFragment, error)) return false;
    if (!depth_.Build(shader_sources::kDepthVertex, shader_sources::kDepthFragment, error)) return false;
    // Locations exist only once the program is built, so they are looked up after Build and kept
    // for the later frames.
    depthModel_ = depth_.Uniform("uModel");
    depthViewProj_ = depth_.Uniform("uViewProj");
    // Samplers take texture unit numbers, not texture names. These stay fixed; drawing only
    // changes what is bound to the units.
    surface_.SetInt(U::MainTex, 0);
    surface_.SetInt(U::BlendTex, 1);
    surface_.SetInt(U::ShadowMap, kShadowUnit);
    // An index into the directional lights; -1 means that none of them casts a shadow.
    surface_.SetInt(U::ShadowLight, -1);
    // The shadow map waits for the first frame with shadows: only the variants that sample it need it.
    skyInvViewProj_ = sky_.Uniform("uInvViewProj");
    skyCameraPos_ = sky_.Uniform("uCameraPos");
    skyTop_ = sky_.Uniform("uSkyTop");
    skyHorizon_ = sky_.Uniform("uSkyHorizon");
    skyBottom_ = sky_.Uniform("uSkyBottom");
    skyOrtho_ = sky_.Uniform("uOrthographic");

    // One oversized triangle covers the screen: its long edge runs from (3, -1) to (-1, 3) and
    // passes exactly through the corner (1, 1), so the whole square from -1 to 1 lies inside.
    RenderVertex corners[3];
    corners[0].px = -1.0f, corners[0].py = -1.0f;
    corners[1].px = 3.0f, corners[1].py = -1.0f;
    corners[2].px = -1.0f, corners[2].py = 3.0f;
    const std::uint32_t order[3] = {0, 1, 2};
    skyTriangle_.Upload(corners, order, false);

    // The resting state that drawing starts from. Code that departs from it has to put back
    // whatever the next pass does not set for itself.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise. A mirrored model turns that round, which DrawItemNow and
    // DrawBatchNow each allow for.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

// Runs once before a frame's drawing. The frame number it advances is handed to the mesh, texture
// and batch caches on each request, and the counters start again from zero.
void Renderer::BeginFrame(int width, int height) {
    ++frame_;
    stats_ = {};
    // A minimised window may report zero; at least one pixel keeps the sizes usable as divisors
    // and viewports.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The cache's counter runs on over frames, so its value now is kept and subtracted after
    // drawing to get this frame's uploads.
    uploadsAtFrameStart_ = meshes_.Uploads();
    if (frame_ % kPurgeEvery == 0) {
        meshes_.Purge(frame_, kMaxAge);
        textures_.Purge(frame_, kMaxAge);
        targets_.PurgeExpired();
    }
}

// The index is the place the renderer is about to take in renderers_, which is also where PlacedOf
// will look for it. These are hints for the processor's cache and change no result.
void Renderer::PrefetchPlaced(std::size_t i, const MemberParts& parts, const MeshRenderer& r) const {
    PrefetchObject(parts.transform);
    PrefetchObject(parts.filter);
    if (!r.sharedMaterials.empty()) PrefetchObject(r.sharedMaterials.data());
    // Last frame's mesh at this place, most likely this frame's too; a stale one is only a hint.
    if (i < placed_.size()) {
        PrefetchObject(placed_[i].mesh);
        PrefetchObject(placed_[i].drawn);
    }
}

// Refills the per-frame lists. It has to run before PrepareStatics and DrawCamera, and the raw
// pointers it stores hold only while the world's objects stay as they are.
void Renderer::Collect(World& world) {
    renderers_.clear();
    parts_.clear();
    lights_.clear();
    cameras_.clear();
    lodGroups_.clear();
    particles_.clear();
    lines_.clear();
    // Makes the placed_ entries stale in one step: PlacedOf compares this number and checks an
    // entry again on its first use after a Collect.
    ++collects_;
    // What is active registered itself with the world; nothing here walks the scenes.
    if (RenderRegistry* registry = RenderRegistry::Find(world)) {
        const std::vector<MeshRenderer*>& members = registry->meshRenderers.Items();
        // Each member's mesh filter is looked for again only when the members or some component list
        // changed: reading every renderer's components each frame costs a cache miss apiece. A renderer
        // made where a freed one lay took a component change to be made.
        if (world.Serial() != membersWorld_ || world.ComponentChanges() != membersChanges_ || members != members_) {
            // A copy of the member list is kept to compare with next time, so a change of order or
            // of one pointer is noticed as well as a change of length.
            members_ = members;
            memberParts_.resize(members.size());
            for (std::size_t k = 0; k < members.size(); ++k) {
                const MeshRenderer* r = members[k];
                // Empty slots get empty parts, so that memberParts_[k] keeps belonging to
                // members[k].
                memberParts_[k] =
                    r ? MemberParts{&r->gameObject(), &r->transform(), FilterOf(*r), r->Id(), r->gameObject().Layer()}
                      : MemberParts{};
            }
            membersWorld_ = world.Serial();
            membersChanges_ = world.ComponentChanges();
            // Taken along with the fresh layers, so the check below does not read them all a
            // second time.
            membersLayers_ = GameObject::LayerChanges();
        }
        // Moving an object to another layer need not change its components, so layers have a
        // counter of their own and are reread without searching for the filters again.
        if (GameObject::LayerChanges() != membersLayers_) {
            for (MemberParts& parts : memberParts_)
                if (parts.object) parts.layer = parts.object->Layer();
            membersLayers_ = GameObject::LayerChanges();
        }
        for (std::size_t k = 0; k < members.size(); ++k) {
            // Renderers lie scattered: the next ones are asked for while this one is read.
            if (k + kRenderersAhead < members.size()) PrefetchObject(members[k + kRenderersAhead]);
            MeshRenderer* r = members[k];
            // Skipped entries close up the list: from here on the index in renderers_ differs from
            // the index in members, which is why the parts are copied along into parts_.
            if (!r || !r->enabled) continue;
            PrefetchPlaced(renderers_.size(), memberParts_[k], *r);
            renderers_.push_back(r);
            parts_.push_back(memberParts_[k]);
        }
        for (Light* l : registry->lights.Items())
            if (l) lights_.push_back(l);
        for (Camera* c : registry->cameras.Items())
            if (c) cameras_.push_back(c);
        for (LODGroup* g : registry->lodGroups.Items())
            if (g && g->enabled && !g->lods.empty()) lodGroups_.push_back(g);
        // One segment needs two points; a line with fewer has nothing to draw.
        for (LineRenderer* l : registry->lineRenderers.Items())
            if (l && l->enabled && l->PositionCount() >= 2) lines_.push_back(l);
    }
    for (ParticleSystem* p : ParticleSystem::Active(world))
        if (p) particles_.push_back(p);
    // Only grows, so entries survive from frame to frame. The renderer at an index can change
    // between frames, and PlacedOf therefore compares ids before it reuses one.
    if (placed_.size() < renderers_.size()) placed_.resize(renderers_.size());

    // Flattens the groups into one row for each renderer, group and level. A renderer used by
    // levels 0 and 1 of group 2 gets the rows (r, 2, 0) and (r, 2, 1).
    lodEntries_.clear();
    for (std::size_t g = 0; g < lodGroups_.size(); ++g) {
        const auto& lods = lodGroups_[g]->lods;
        for (std::size_t level = 0; level < lods.size(); ++level)
            for (const Ref<MeshRenderer>& ref : lods[level].renderers)
                if (MeshRenderer* r = ref.Get())
                    lodEntries_.push_back({r, static_cast<int>(g), static_cast<int>(level)});
    }
    // LodLevelOf searches this list by halves and then walks along equal renderers, so the
    // renderer must be the first sort key.
    std::sort(lodEntries_.begin(), lodEntries_.end(), [](const LodEntry& a, const LodEntry& b) {
        if (a.renderer != b.renderer) return a.renderer < b.renderer;
        if (a.group != b.group) return a.group < b.group;
        return a.level < b.level;
    });
    // No level is chosen until ComputeLodLevels runs for a camera. Meanwhile LodLevelOf answers -1
    // for members of a group and -2 for the rest, which is enough for PrepareStatics.
    lodLevels_.assign(lodGroups_.size(), -1);
}

// Lists the static meshes for the batcher, one entry for each material slot, then lets it update
// its batches. DrawCamera and the shadow pass skip these renderers afterwards, so what is listed
// here is drawn through its batch.
void Renderer::PrepareStatics() {
    statics_.clear();
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i];
        if (!r->isStatic) continue;
        // Renderers that levels of detail switch stay out of batches.
        if (LodLevelOf(r) != -2) continue;
        // A renderer without a filter, a mesh or triangles adds nothing to a batch.
        const MeshFilter* filter = parts_[i].filter;
        const Mesh* mesh = filter ? filter->DrawnMesh().get() : nullptr;
        if (!mesh || mesh->Triangles().empty()) continue;
        const int layer = parts_[i].layer;
        if (r->sharedMaterials.empty()) {
            statics_.push_back(
                {defaultMaterial_.get(), mesh, &r->transform(), r->Id().Packed(), layer, r->castShadows});
            continue;
        }
        for (const AssetRef<Material>& m : r->sharedMaterials) {
            // An empty slot takes the default material, just as a renderer with no slots does
            // above.
            const Material* material = m.Get() ? m.Get() : defaultMaterial_.get();
            statics_.push_back({material, mesh, &r->transform(), r->Id().Packed(), layer, r->castShadows});
        }
    }
    stats_.batchBuilds += batcher_.Update(statics_, frame_);
}

// Answers -2 for a renderer in no group, -1 for one in a group whose chosen level does not include
// it, and otherwise the level. With the rows (r, 2, 0) and (r, 2, 1), group 2 at level 1 gives 1
// and at level 2 gives -1. Callers treat -2 and -1 quite differently, so the two must not be
// merged.
int Renderer::LodLevelOf(const MeshRenderer* renderer) const {
    if (lodEntries_.empty()) return -2;
    // Finds the first row of this renderer; its other rows follow directly after it.
    auto it = std::lower_bound(lodEntries_.begin(), lodEntries_.end(), renderer,
                               [](const LodEntry& e, const MeshRenderer* r) { return e.renderer < r; });
    if (it == lodEntries_.end() || it->renderer != renderer) return -2;
    // In a group: drawn when any level it belongs to is the chosen one.
    for (; it != lodEntries_.end() && it->renderer == renderer; ++it)
        if (lodLevels_[static_cast<std::size_t>(it->group)] == it->level) return it->level;
    return -1;
}

// Chooses a level for every collected group as this camera sees it. The result lives in lodLevels_
// until the next camera overwrites it, so it must run before that camera's shadow and view passes
// ask LodLevelOf.
void Renderer::ComputeLodLevels(const Camera& camera, const View& view) {
    for (std::size_t g = 0; g < lodGroups_.size(); ++g) {
        const LODGroup& group = *lodGroups_[g];
        float size = group.size;
        Vector3 center = group.transform().Position();
        // Without a set size the group is measured: the box around its first level's renderers in
        // the world gives both size and centre.
        if (size <= 0.0f) {
            Bounds world;
            bool any = false;
            // Collect keeps only groups with at least one level, so front() has something to
            // return.
            for (const Ref<MeshRenderer>& ref : group.lods.front().renderers) {
                const MeshRenderer* r = ref.Get();
                const MeshFilter* f = r ? r->GetComponent<MeshFilter>() : nullptr;
                const Mesh* mesh = f ? f->DrawnMesh().get() : nullptr;
                if (!mesh) continue;
                const Bounds& b = mesh->GetBounds();
                const Matrix4x4& m = r->transform().LocalToWorldMatrix();
                // The three low bits of the counter pick min or max on each axis: corner 5 is
                // binary 101 and takes max x, min y and max z.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vector3 local{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                        corner & 4 ? b.max().z : b.min().z};
                    const Vector3 p = m.MultiplyPoint3x4(local);
                    // The first point starts the box. Growing a default box instead would pull its
                    // starting point into the result.
                    if (!any) world = Bounds(p, Vector3::zero());
                    world.Encapsulate(p);
                    any = true;
                }
            }
            // If nothing could be measured, the size stays as set and the distance is taken from
            // the group's own position.
            if (any) {
                const Vector3 s = world.size();
                size = std::max(s.x, std::max(s.y, s.z));
                center = world.center;
            }
        }
        const float distance = Vector3::Distance(center, view.position);
        // The bias scales the height before a level is picked: at 2, an object filling 0.3 of the
        // view is judged as if it filled 0.6.
        const float height =
            LODGroup::RelativeHeight(size, distance, camera.fieldOfView, camera.orthographic, camera.orthographicSize) *
            QualitySettings::LodBias();
        lodLevels_[g] = group.LevelFor(height);
    }
}

// Places the box anew at each call. It serves the static batches, whose bounds are already in the
// world, with an identity matrix.
bool Renderer::Visible(const View& view, const Bounds& local, const Matrix4x4& model) {
    Vector3 center, ex, ey, ez;
    PlaceBox(local, model, center, ex, ey, ez);
    return BoxInPlanes(view.planeX, view.planeY, view.planeZ, view.planeW, center, ex, ey, ez);
}

// Uses the centre and axes PlacedOf has already worked out, so testing a renderer against another
// view costs only the plane sums.
bool Renderer::Visible(const View& view, const Placed& placed) {
    return BoxInPlanes(view.planeX, view.planeY, view.planeZ, view.planeW, placed.center, placed.ex, placed.ey,
                       placed.ez);
}

// Treats the sprite as a ball around its centre, which holds however the camera turns it. For half
// = 0.5 the reach is 0.5 * 1.4143 * 1.001 + 0.001, about 0.709, just over the exact 0.707.
bool Renderer::SpriteVisible(const View& view, const Vector3& center, float half) {
    // Its corners lie within half·√2 of the centre; the margin keeps a sprite whose corner rounds onto a plane.
    const float reach = std::fabs(half) * 1.4143f * 1.001f + 1e-3f;
    // Only the six real planes; the two fillers exist for the four-lane test. The reach compares
    // directly with the sums because ExtractPlanes gives the planes unit normals.
    for (int i = 0; i < 6; ++i)
        if (view.planeX[i] * center.x + view.planeY[i] * center.y + view.planeZ[i] * center.z + view.planeW[i] < -reach)
            return false;
    return true;
}

// Gives the mesh, matrix and world box of renderers_[i], checked at most once per Collect, so the
// shadow pass, the view pass and further cameras share one result. Callers must test mesh for null
// before reading the rest.
const Renderer::Placed& Renderer::PlacedOf(std::size_t i) {
    Placed& p = placed_[i];
    if (p.collect == collects_) return p;
    p.collect = collects_;
    const MeshFilter* filter = parts_[i].filter;
    const std::shared_ptr<Mesh>* drawn = filter ? &filter->DrawnMesh() : nullptr;
    // Asked for with the current frame number even when the box below turns out to be unchanged,
    // so the cache hears of the use in each frame.
    const MeshCache::Entry* mesh = drawn ? meshes_.Get(*drawn, frame_) : nullptr;
    if (!mesh) {
        // Dropping the id as well keeps a later frame from taking the old box for a valid one; it
        // is worked out afresh once a mesh is back.
        p.mesh = nullptr;
        p.renderer = {};
        return p;
    }
    const Transform& t = *parts_[i].transform;
    const ObjectId id = parts_[i].id;
    // Most renderers stand still: the same transform version means the same matrix, and the same upload
    // the same bounds, so the box worked out before is the one this frame would work out.
    const std::uint64_t version = t.VersionIfUpToDate();
    // A version of 0 is taken as not up to date and is not trusted for reuse. The upload number is
    // compared too, because one cache entry can be filled again with other bounds while its
    // address stays the same.
    if (version != 0 && !id.IsNone() && p.renderer == id && p.version == version && p.mesh == mesh &&
        p.upload == mesh->upload)
        return p;
    p.mesh = mesh;
    p.drawn = drawn->get();
    // Points at the transform's own matrix and copies nothing, so it is good only while that
    // transform lives.
    p.model = &t.LocalToWorldMatrix();
    PlaceBox(mesh->bounds, *p.model, p.center, p.ex, p.ey, p.ez);
    p.renderer = id;
    // Read again after the matrix was asked for: the value read above may have been 0, and storing
    // that would prevent reuse next frame.
    p.version = t.VersionIfUpToDate();
    p.upload = mesh->upload;
    return p;
}

// Draws a whole frame. Collect and PrepareStatics run once and their results serve all the
// cameras.
void Renderer::RenderWorld(World& world) {
    Collect(world);
    PrepareStatics();
    // Lower depths draw first, so higher ones paint over them. Equal depths fall back to the id,
    // which keeps the order from flipping between frames.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->Id().Packed() < b->Id().Packed();
    });
    bool window = false;
    for (Camera* camera : cameras_) {
        window = window || !camera->targetTexture;
        DrawCamera(*camera);
    }
    if (!window) {
        // Nothing drew into the window: show black rather than last frame's leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width_, height_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    stats_.meshUploads = meshes_.Uploads() - uploadsAtFrameStart_;
}

// Draws a single camera on demand, gathering the world again first. Unlike RenderWorld it does not
// blacken the window when the camera draws into a texture.
void Renderer::RenderCamera(World& world, Camera& camera) {
    Collect(world);
    PrepareStatics();
    DrawCamera(camera);
    stats_.meshUploads = meshes_.Uploads() - uploadsAtFrameStart_;
}

// Sends lights, ambient light and fog to the surface shader for the current camera. It reads
// shadowsThisCamera_ and shadowMatrix_, so the shadow pass must have been decided before.
void Renderer::ApplyLights() {
    float dirDirection[kMaxDirectional * 3] = {};
    float dirColor[kMaxDirectional * 3] = {};
    float pointPosition[kMaxPoint * 3] = {};
    float pointColor[kMaxPoint * 3] = {};
    float pointRange[kMaxPoint] = {};
    int dirs = 0, points = 0, shadowing = -1;
    const Light* shadowLight = shadowsThisCamera_ ? ShadowLight() : nullptr;
    for (const Light* light : lights_) {
        const Color c = light->color * light->intensity;
        if (light->type == LightType::Directional && dirs < kMaxDirectional) {
            // The shader needs the light's slot, not its place in lights_. If a point light and a
            // plain directional light come first and the shadow light third, shadowing becomes 1.
            if (light == shadowLight) shadowing = dirs;
            const Vector3 d = light->transform().Forward();
            dirDirection[dirs * 3] = d.x, dirDirection[dirs * 3 + 1] = d.y, dirDirection[dirs * 3 + 2] = d.z;
            dirColor[dirs * 3] = c.r, dirColor[dirs * 3 + 1] = c.g, dirColor[dirs * 3 + 2] = c.b;
            ++dirs;
        } else if (light->type == LightType::Point && points < kMaxPoint && light->range > 0.0f) {
            // Point lights reach this only with a range above zero; the others take up no slot.
            const Vector3 p = light->transform().Position();
            pointPosition[points * 3] = p.x, pointPosition[points * 3 + 1] = p.y, pointPosition[points * 3 + 2] = p.z;
            pointColor[points * 3] = c.r, pointColor[points * 3 + 1] = c.g, pointColor[points * 3 + 2] = c.b;
            pointRange[points] = light->range;
            ++points;
        }
    }
    SurfaceShader& s = surface_;
    s.SetInt(U::ShadowLight, shadowing);
    if (shadowLight) {
        SetMatrix(s, U::ShadowMatrix, shadowMatrix_);
        s.SetFloat(U::ShadowStrength, Mathf::Clamp01(shadowLight->shadowStrength));
        s.SetFloat(U::ShadowTexel, 1.0f / kShadowMapSize);
        // A value of 1 turns shadows on with this flag at 0; 2 and above also set the flag.
        s.SetInt(U::ShadowSoft, shadowLight->shadows >= 2 ? 1 : 0);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        // Back to unit 0, so that a texture bound next does not replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }
    s.SetInt(U::DirCount, dirs);
    // The arrays go out whole, four times three floats here, whatever the count. Unused slots are
    // zero from their initialisers, and DirCount says how many are real.
    s.SetFloats(U::DirDirection, dirDirection, kMaxDirectional * 3);
    s.SetFloats(U::DirColor, dirColor, kMaxDirectional * 3);
    s.SetInt(U::PointCount, points);
    s.SetFloats(U::PointPosition, pointPosition, kMaxPoint * 3);
    s.SetFloats(U::PointColor, pointColor, kMaxPoint * 3);
    s.SetFloats(U::PointRange, pointRange, kMaxPoint);

    const RenderSettings& rs = RenderSettings::Current();
    const bool flat = rs.ambientMode == AmbientMode::Flat;
    // In flat mode the single ambient colour travels in the sky slot, and AmbientFlat tells the
    // shader which reading applies.
    const Color sky = (flat ? rs.ambientLight : rs.ambientSkyColor) * rs.ambientIntensity;
    const Color equator = rs.ambientEquatorColor * rs.ambientIntensity;
    const Color ground = rs.ambientGroundColor * rs.ambientIntensity;
    s.SetInt(U::AmbientFlat, flat ? 1 : 0);
    s.SetVector(U::AmbientSky, sky.r, sky.g, sky.b);
    s.SetVector(U::AmbientEquator, equator.r, equator.g, equator.b);
    s.SetVector(U::AmbientGround, ground.r, ground.g, ground.b);
    // Switching fog off sends mode 0 whatever mode the settings name.
    s.SetInt(U::FogMode, rs.fog ? static_cast<int>(rs.fogMode) : 0);
    s.SetVector(U::FogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    s.SetVector(U::FogParams, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
}

// Sets the material's uniforms, textures, culling, blending and depth writing. As it sets both
// sides of each switch, a draw does not depend on the material before it; a pass that wants other
// state must change it after this call. A null material means the default one.
void Renderer::BindMaterial(const Material* material, bool forceVertexColors) {
    const Material& m = material ? *material : *defaultMaterial_;
    SurfaceShader& s = surface_;
    s.SetVector(U::Color, m.color.r, m.color.g, m.color.b, m.color.a);
    s.SetInt(U::UseVertexColor, (m.vertexColors || forceVertexColors) ? 1 : 0);
    s.SetInt(U::Unlit, m.unlit ? 1 : 0);
    s.SetInt(U::Fog, m.fog ? 1 : 0);
    // Added to the horizontal offset only: an offset of 0.25 and a scroll of 0.5 give 0.75.
    const float scroll = m.GetFloat(Material::kOffsetProperty);
    s.SetVector(U::TexOffset, m.mainTextureOffset.x + scroll, m.mainTextureOffset.y);
    s.SetVector(U::TexScale, m.mainTextureScale.x, m.mainTextureScale.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture.Get(), frame_));
    // Blending takes both a second texture and the property that says how much of it to mix in;
    // with either missing, unit 1 is left alone and the shader is told not to use it.
    const bool blend = m.blendTexture && m.HasProperty(Material::kBlendProperty);
    s.SetInt(U::UseBlend, blend ? 1 : 0);
    if (blend) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(m.blendTexture.Get(), frame_));
        s.SetFloat(U::Blend, Mathf::Clamp01(m.GetFloat(Material::kBlendProperty)));
        glActiveTexture(GL_TEXTURE0);
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // Transparent surfaces still test depth but do not write it; otherwise a near pane would hide
    // another one drawn after it instead of blending with it.
    if (m.transparent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Normals get a 3x3 matrix of their own, since the model matrix would tilt them off the surface
// when the scale is uneven.
void Renderer::SetModel(const Matrix4x4& model) {
    float normal[9];
    VertexBuilder::NormalMatrix(model, normal);
    SetMatrix(surface_, U::Model, model);
    surface_.SetFloats(U::NormalMatrix, normal, 9);
}

// Draws one item with its own matrix; used for transparent items and for opaque ones that found no
// partner.
void Renderer::DrawItemNow(const DrawItem& item) {
    BindMaterial(item.material, false);
    SetModel(item.model);
    surface_.SetInt(U::ReceiveShadows, item.receiveShadows ? 1 : 0);
    // A mirroring matrix reverses the winding on screen, so the front side is swapped with it.
    // Without this, culling would remove the faces turned towards the camera.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    // If the shader cannot be made ready the item is left out and not counted.
    if (!surface_.Prepare()) return;
    item.geometry->Draw(0, item.geometry->IndexCount());
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(item.geometry->IndexCount() / 3);
}

// Draws the run of items that starts at first and returns the index after it, which is where the
// caller goes on. With materials A A A B, the call at 0 draws three items at once and returns 3,
// and the call at 3 draws B alone and returns 4. It sees only neighbours, so the list must be
// sorted by material beforehand.
std::size_t Renderer::DrawRunNow(const std::vector<DrawItem>& items, std::size_t first) {
    const DrawItem& head = items[first];
    std::size_t end = first + 1;
    // Mirrored items may join a run, as their triangles are turned while the batch is written; a
    // different material or shadow setting ends it.
    if (head.batchable) {
        while (end < items.size() && items[end].batchable && items[end].material == head.material &&
               items[end].receiveShadows == head.receiveShadows)
            ++end;
    }
    // A run of one gains nothing from being copied, so its own geometry is drawn directly.
    if (end - first < 2) {
        DrawItemNow(head);
        return first + 1;
    }
    DrawBatchNow(items, first, end);
    return end;
}

// Moves the vertices of items first to end - 1 into the world on the processor and draws them in
// one call. The items must share material and shadow setting, since only those of the first are
// applied.
void Renderer::DrawBatchNow(const std::vector<DrawItem>& items, std::size_t first, std::size_t end) {
    // Written into rooms kept from frame to frame; mirrored matrices have their triangles turned, so one
    // winding serves all.
    std::size_t used = 0, usedIndices = 0;
    for (std::size_t i = first; i < end; ++i) {
        const DrawItem& item = items[i];
        std::span<const RenderVertex> prepared;
        if (item.cached && item.cached->hasPrepared) {
            prepared = item.cached->prepared;
        } else {
            // One scratch list serves every item without a prepared copy, so its contents must be
            // written out before the next item clears it.
            batchPrepared_.clear();
            VertexBuilder::Prepare(*item.batchable, batchPrepared_);
            prepared = batchPrepared_;
        }
        VertexBuilder::WritePrepared(prepared, *item.batchable, item.model, batchVertices_, used, batchIndices_,
                                     usedIndices);
    }
    // The rooms may be longer than this batch and still hold older vertices behind it; only the
    // part counted by used and usedIndices is uploaded.
    const std::span<const RenderVertex> vertices(batchVertices_.data(), used);
    const std::span<const std::uint32_t> indices(batchIndices_.data(), usedIndices);
    stats_.streamedBytes += static_cast<long long>(batched_.Upload(vertices, indices, true));
    BindMaterial(items[first].material, false);
    // The vertices are in world space already, so an item's matrix would move them a second time.
    SetModel(Matrix4x4::identity());
    surface_.SetInt(U::ReceiveShadows, items[first].receiveShadows ? 1 : 0);
    glFrontFace(GL_CW);
    if (!surface_.Prepare()) return;
    batched_.Draw(0, batched_.IndexCount());
    ++stats_.drawCalls;
    ++stats_.dynamicBatches;
    stats_.triangles += static_cast<int>(batched_.IndexCount() / 3);
}

// Batched meshes are copied vertex by vertex in each frame they are drawn; the limit keeps large
// ones out of that.
bool Renderer::Batchable(const Mesh& mesh) { return mesh.Vertices().size() <= kBatchVertices; }

// Paints the background with the screen triangle, using the inverse view and projection so the
// shader can turn screen positions into directions. Depth is neither tested nor written, so
// whatever is drawn later covers it.
void Renderer::DrawSky(const Camera& camera, const View& view) {
    const RenderSettings& rs = RenderSettings::Current();
    // The uniform calls below write to the program in use, so this has to come first.
    sky_.Use();
    SetMatrix(skyInvViewProj_, view.viewProj.Inverse());
    glUniform3f(skyCameraPos_, view.position.x, view.position.y, view.position.z);
    glUniform3f(skyTop_, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
    glUniform3f(skyHorizon_, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform3f(skyBottom_, rs.skyBottomColor.r, rs.skyBottomColor.g, rs.skyBottomColor.b);
    glUniform1i(skyOrtho_, camera.orthographic ? 1 : 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    skyTriangle_.Draw(0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    // Only the depth state is put back; culling and blending are set by the next BindMaterial.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Builds sprites that face the camera and streams them to the GPU. It runs after the opaque and
// transparent items, whose depth and colour it blends against.
void Renderer::DrawParticles(const View& view) {
    // Far systems first, and within a system far particles first, so that the
    // blended sprites lay over each other as they stand.
    particleOrder_.clear();
    for (const ParticleSystem* system : particles_) {
        if (system->particleCount() == 0) continue;
        const GameObject& go = system->gameObject();
        if (!go.ActiveInHierarchy() || !LayerVisible(view.cullingMask, go.Layer())) continue;
        const auto* look = go.GetComponent<ParticleSystemRenderer>();
        if (look && !look->enabled) continue;
        // Orders by depth along the view direction, measured at the system's own position; the
        // particles inside a run are sorted one by one further down.
        particleOrder_.emplace_back(Vector3::Dot(system->transform().Position() - view.position, view.forward), system);
    }
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    // Neighbours in that order that share a material go out as one draw: the
    // sprites are built in world space, so only the material tells them apart.
    const auto materialOf = [this](const ParticleSystem* system) {
        // A missing renderer component and one without a material both lead to the shared
        // fallback, so such systems can join the same draw.
        const auto* look = system->gameObject().GetComponent<ParticleSystemRenderer>();
        return look && look->sharedMaterial ? look->sharedMaterial.Get() : particleMaterial_.get();
    };
    const Matrix4x4 identity = Matrix4x4::identity();
    for (std::size_t first = 0; first < particleOrder_.size();) {
        const Material* material = materialOf(particleOrder_[first].second);
        std::size_t end = first + 1;
        while (end < particleOrder_.size() && materialOf(particleOrder_[end].second) == material) ++end;

        particleDepths_.clear();
        // Numbers the sprites as they are found. Equal depths are settled by it, because the sort
        // alone promises no order for them and the sprites could flicker.
        std::uint32_t listed = 0;
        for (std::size_t s = first; s < end; ++s) {
            const ParticleSystem* system = particleOrder_[s].second;
            const bool local = system->main.simulationSpace == ParticleSimulationSpace::Local;
            const Matrix4x4& toWorld = system->transform().LocalToWorldMatrix();
            const std::span<const Particle> living = system->Particles();
            for (std::size_t i = 0; i < living.size(); ++i) {
                // Particles simulated in local space are moved into the world here, as culling and
                // depth both work on world positions.
                const Vector3 c = local ? toWorld.MultiplyPoint3x4(living[i].position) : living[i].position;
                const float half = system->SizeOf(living[i]) * 0.5f;
                // A sprite wholly outside the view would give no pixel: on a long level most of them are.
                if (!SpriteVisible(view, c, half)) continue;
                particleDepths_.push_back(
                    {Vector3::Dot(c - view.position, view.forward), half, system, static_cast<int>(i), listed++});
            }
        }
        // Moved on here, before the early exits below, so that a continue goes to the next run
        // instead of repeating this one.
        first = end;
        std::sort(particleDepths_.begin(), particleDepths_.end(), [](const ParticleRef& a, const ParticleRef& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.order < b.order;
        });

        // Written in place, four corners a sprite, into room that only grows: every corner is written, so
        // nothing needs clearing first. The sprites' two triangles a quad are the same every frame and
        // are kept written as far as the most sprites drawn so far.
        const std::size_t sprites = particleDepths_.size();
        if (sprites == 0) continue;
        if (spriteVertices_.size() < sprites * 4) spriteVertices_.resize(sprites * 4);
        // Six indices a sprite, so size / 6 is the number already written and only the missing
        // ones are added. Sprite 2 starts at corner 8 and gets 8, 9, 10 and 8, 10, 11.
        for (std::size_t q = spriteIndices_.size() / 6; q < sprites; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            spriteIndices_.insert(spriteIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        RenderVertex* corner = spriteVertices_.data();
        for (std::size_t q = 0; q < sprites; ++q, corner += 4) {
            const ParticleRef& ref = particleDepths_[q];
            const ParticleSystem* system = ref.system;
            const Particle& p = system->Particles()[static_cast<std::size_t>(ref.index)];
            const bool local = system->main.simulationSpace == ParticleSimulationSpace::Local;
            const Vector3 c =
                local ? system->transform().LocalToWorldMatrix().MultiplyPoint3x4(p.position) : p.position;
            const float h = ref.half;
            const Vector3 r = view.right * h;
            const Vector3 up = view.up * h;
            const Color32 color = system->ColorOf(p);
            // Lower left, upper left, upper right, lower right as the camera sees them; us, vs and
            // the index pattern rely on this order.
            const Vector3 corners[4] = {c - r - up, c - r + up, c + r + up, c + r - up};
            const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            const float vs[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            for (int k = 0; k < 4; ++k) {
                RenderVertex& v = corner[k];
                v.px = corners[k].x, v.py = corners[k].y, v.pz = corners[k].z;
                // Facing the camera, for the rare lit particle material.
                v.nx = -view.forward.x, v.ny = -view.forward.y, v.nz = -view.forward.z;
                v.u = us[k], v.v = vs[k];
                v.color = color;
            }
        }
        // Uploads only this run's share; both lists may be longer from a bigger run before.
        stats_.streamedBytes += static_cast<long long>(
            streamed_.Upload(std::span<const RenderVertex>(spriteVertices_.data(), sprites * 4),
                             std::span<const std::uint32_t>(spriteIndices_.data(), sprites * 6), true));
        // Vertex colours are forced on, as each particle's colour travels in its corners and a
        // material that ignores them would lose it.
        BindMaterial(material, true);
        // A particle material without a picture of its own still draws round, soft spots.
        if (!material->mainTexture) {
            // Must follow BindMaterial, which has just bound whatever it gets for a missing
            // texture to this unit.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures_.Get(softSpot_.get(), frame_));
        }
        // Sprites blend over what stands behind them and never hide what is in front.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        SetModel(identity);
        if (!surface_.Prepare()) continue;
        streamed_.Draw(0, streamed_.IndexCount());
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(streamed_.IndexCount() / 3);
    }
    // Clearing depth obeys this mask too, so it is not left switched off.
    glDepthMask(GL_TRUE);
}

// Draws each line segment as a flat strip turned towards the camera, with one upload and one draw
// for each line.
void Renderer::DrawLines(const View& view) {
    if (lines_.empty()) return;
    const Matrix4x4 identity = Matrix4x4::identity();
    for (const LineRenderer* line : lines_) {
        const GameObject& go = line->gameObject();
        if (!go.ActiveInHierarchy() || !LayerVisible(view.cullingMask, go.Layer())) continue;
        const Material* material = !line->sharedMaterials.empty() && line->sharedMaterials[0]
                                       ? line->sharedMaterials[0].Get()
                                       : particleMaterial_.get();
        // Scratch lists shared with DrawUi; the upload below takes their contents before the next
        // user clears them.
        vertices_.clear();
        indices_.clear();
        // The strip reaches this far to either side of the line: a multiplier of 0.2 gives 0.1
        // each way.
        const float half = line->widthMultiplier * 0.5f;
        for (int i = 0; i + 1 < line->PositionCount(); ++i) {
            const Vector3 a = line->GetPosition(i);
            const Vector3 b = line->GetPosition(i + 1);
            // Perpendicular to both the segment and the view direction, so the strip shows its
            // full width. It is zero for two equal points or a segment pointing straight along the
            // view; those are skipped, since a zero vector has no direction to normalise.
            Vector3 side = Vector3::Cross(b - a, view.forward);
            if (side.SqrMagnitude() < 1e-12f) continue;
            side = side.Normalized() * half;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const Vector3 corners[4] = {a - side, a + side, b + side, b - side};
            // The texture runs once along every segment, from 0 at its start to 1 at its end,
            // rather than once along the whole line.
            const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            const float vs[4] = {0.0f, 1.0f, 1.0f, 0.0f};
            for (int k = 0; k < 4; ++k) {
                RenderVertex v;
                v.px = corners[k].x, v.py = corners[k].y, v.pz = corners[k].z;
                v.nx = -view.forward.x, v.ny = -view.forward.y, v.nz = -view.forward.z;
                v.u = us[k], v.v = vs[k];
                v.color = Color32(255, 255, 255, 255);
                vertices_.push_back(v);
            }
            const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            indices_.insert(indices_.end(), quad, quad + 6);
        }
        if (indices_.empty()) continue;
        stats_.streamedBytes += static_cast<long long>(streamed_.Upload(vertices_, indices_, true));
        BindMaterial(material, false);
        // After BindMaterial, which may have turned culling on: which way a strip winds depends on
        // the direction of its segment.
        glDisable(GL_CULL_FACE);
        SetModel(identity);
        if (!surface_.Prepare()) continue;
        streamed_.Draw(0, streamed_.IndexCount());
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(streamed_.IndexCount() / 3);
    }
}

// Takes the view's bounding planes from its view-projection matrix, so it must run after viewProj
// is set and before a Visible test.
void Renderer::ExtractPlanes(View& view) {
    const Vector4 r0 = view.viewProj.GetRow(0), r1 = view.viewProj.GetRow(1), r2 = view.viewProj.GetRow(2),
                  r3 = view.viewProj.GetRow(3);
    // A point is in view when each clip coordinate lies between -w and w. Written with the matrix
    // rows, x >= -w becomes (r3 + r0) · p >= 0 and x <= w becomes (r3 - r0) · p >= 0, and likewise
    // for y and z.
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length turns the sums into true distances, which SpriteVisible
        // needs for its reach. A plane without a normal is left as it is rather than divided by
        // zero.
        const float len = std::sqrt(planes[i].x * planes[i].x + planes[i].y * planes[i].y + planes[i].z * planes[i].z);
        const float inv = len > 0.0f ? 1.0f / len : 1.0f;
        view.planeX[i] = planes[i].x * inv;
        view.planeY[i] = planes[i].y * inv;
        view.planeZ[i] = planes[i].z * inv;
        view.planeW[i] = planes[i].w * inv;
    }
    // Two fillers bring the count to eight for the four-lane test. Their distance is always 1 and
    // a box's reach along them 0, and 1 < 0 is false, so they reject nothing.
    for (int i = 6; i < 8; ++i) {
        view.planeX[i] = view.planeY[i] = view.planeZ[i] = 0.0f;
        view.planeW[i] = 1.0f;
    }
}

// One light at most casts shadows: the first directional one in lights_ with shadows on and some
// intensity. RenderShadowMap and ApplyLights both ask here, and they agree because lights_ does
// not change in between.
const Light* Renderer::ShadowLight() const {
    for (const Light* light : lights_)
        if (light->type == LightType::Directional && light->shadows > 0 && light->intensity > 0.0f) return light;
    return nullptr;
}

// Makes the depth texture and its framebuffer on first use and returns at once afterwards. The
// first call leaves framebuffer 0 bound, so the caller binds its own again.
void Renderer::EnsureShadowMap() {
    if (shadowTexture_) return;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the shader's lookup return the outcome of comparing its own depth with the stored one,
    // not the stored depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has no colour attachment; without these two calls it could count as
    // incomplete and refuse to draw.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Left uncleared: it is made for a shadow pass, which clears it first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws the depth of the shadow casters as the light sees them. A false result leaves
// shadowMatrix_ and the GL state untouched; after true the shadow framebuffer and its viewport are
// still set, and DrawCamera has to put its own back. Levels of detail must be chosen before.
bool Renderer::RenderShadowMap(const View& camera) {
    if (!QualitySettings::Shadows()) return false;
    const Light* light = ShadowLight();
    if (!light) return false;
    EnsureShadowMap();

    const Vector3 along = light->transform().Forward().Normalized();
    // LookRotation needs an up direction that is not parallel to the light. When the light shines
    // almost straight up or down, forward takes the place of up.
    const Quaternion turn =
        Quaternion::LookRotation(along, std::fabs(along.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Whole texels of the map: the shadows stand still while the camera glides.
    const float texel = kShadowArea / kShadowMapSize;
    // Turns the focus point into the light's own axes, where x and y run along the texels of the
    // map and can be rounded.
    Vector3 centre = Quaternion::Inverse(turn) * (camera.position + camera.forward * kShadowFocus);
    // With texels of 0.02734 metres, x = 1.0 is 36.57 texels, rounds to 37 and becomes 1.0117.
    // Depth is left unrounded, as it does not shift the texel grid.
    centre.x = std::round(centre.x / texel) * texel;
    centre.y = std::round(centre.y / texel) * texel;
    // Steps back against the light so that casters between it and the focus point are inside the
    // box too.
    const Vector3 eye = turn * centre - along * kShadowBack;
    View view;
    view.position = eye;
    view.forward = along;
    view.right = turn * Vector3::right();
    view.up = turn * Vector3::up();
    view.cullingMask = camera.cullingMask;
    const float half = kShadowArea * 0.5f;
    // Read from right to left: move the eye to the origin, turn into the light's axes, flip z for
    // GL, then squeeze the 56 metre box into clip space.
    view.viewProj = Matrix4x4::Ortho(-half, half, -half, half, 0.1f, kShadowDepth) *
                    Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(Quaternion::Inverse(turn)) *
                    Matrix4x4::Translate(-eye);
    ExtractPlanes(view);
    shadowMatrix_ = view.viewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Clearing obeys the scissor and the depth mask, and the camera has just narrowed the first to
    // its own rectangle; left on, parts of the map would keep old depths.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Open meshes cast from both sides; the offset keeps lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    SetMatrix(depthViewProj_, view.viewProj);
    // Draws one geometry with the depth program and counts it both as a draw and as a shadow draw.
    const auto cast = [&](const GpuGeometry& geometry, const Matrix4x4& model) {
        SetMatrix(depthModel_, model);
        geometry.Draw(0, geometry.IndexCount());
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
        stats_.triangles += static_cast<int>(geometry.IndexCount() / 3);
    };
    const Matrix4x4 identity = Matrix4x4::identity();
    std::size_t depthUsed = 0, depthIndicesUsed = 0;
    for (const StaticBatcher::Batch& batch : batcher_.Batches()) {
        // Transparent materials cast no shadow.
        if (!batch.castShadows || batch.material->transparent || batch.geometry.Empty()) continue;
        if (!LayerVisible(view.cullingMask, batch.layer) || !Visible(view, batch.bounds, identity)) continue;
        cast(batch.geometry, identity);
    }
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i];
        if (!r->castShadows || !LayerVisible(view.cullingMask, parts_[i].layer)) continue;
        const int lod = LodLevelOf(r);
        // Leaves out the levels not chosen for this camera, and the static renderers that belong
        // to a batch drawn above. Static members of a level group are in no batch and go on.
        if (lod == -1 || (r->isStatic && lod == -2)) continue;
        // Culled before its materials are read: most renderers are out of the shadow's box, and their
        // material lists would each be a cache miss. The view pass places every renderer placed here.
        const Placed& placed = PlacedOf(i);
        if (!placed.mesh || !Visible(view, placed)) continue;
        // One opaque slot is enough for the mesh to cast, and an empty slot counts as opaque
        // because the default material fills it. The whole mesh is then drawn once, whatever the
        // number of slots.
        bool opaque = r->sharedMaterials.empty();
        for (const AssetRef<Material>& m : r->sharedMaterials) opaque = opaque || !m.Get() || !m.Get()->transparent;
        if (!opaque) continue;
        const Matrix4x4& model = *placed.model;
        if (Batchable(*placed.drawn)) {
            // Depth needs no material and no more than positions: every small caster joins one draw.
            VertexBuilder::WritePositions(*placed.drawn, model, depthPositions_, depthUsed, depthIndices_,
                                          depthIndicesUsed);
            continue;
        }
        // Larger meshes keep their own geometry and get a draw each.
        cast(placed.mesh->geometry, model);
    }
    if (depthIndicesUsed > 0) {
        // As in DrawBatchNow, the lists may be longer than what this pass wrote, so only the
        // counted part goes up.
        const std::span<const Vector3> positions(depthPositions_.data(), depthUsed);
        const std::span<const std::uint32_t> indices(depthIndices_.data(), depthIndicesUsed);
        stats_.streamedBytes += static_cast<long long>(depthBatched_.Upload(positions, indices, true));
        cast(depthBatched_, identity);
        ++stats_.dynamicBatches;
    }
    // Left on, the offset would push the depths of the view itself back as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Draws one camera from start to end: target and rectangle, view, levels of detail, shadow map,
// background, then opaque items, transparent ones, particles and lines. It relies on Collect and
// PrepareStatics having run.
void Renderer::DrawCamera(Camera& camera) {
    ++stats_.cameras;
    // Framebuffer 0 is the window; a camera with a target texture replaces it below, or draws
    // nothing if no target can be had.
    unsigned framebuffer = 0;
    targetWidth_ = width_;
    targetHeight_ = height_;
    if (camera.targetTexture) {
        const RenderTargetCache::Target* target = targets_.Get(camera.targetTexture.Shared());
        if (!target) return;
        framebuffer = target->framebuffer;
        targetWidth_ = target->width;
        targetHeight_ = target->height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const Rect& rect = camera.rect;
    // The rectangle is given in fractions of the target. Both edges are rounded, not the width, so
    // neighbours meet without a gap: on 801 pixels the halves share the edge at 401 and are 401
    // and 400 wide.
    const int x0 = std::clamp(static_cast<int>(std::lround(rect.xMin() * targetWidth_)), 0, targetWidth_);
    const int y0 = std::clamp(static_cast<int>(std::lround(rect.yMin() * targetHeight_)), 0, targetHeight_);
    const int x1 = std::clamp(static_cast<int>(std::lround(rect.xMax() * targetWidth_)), 0, targetWidth_);
    const int y1 = std::clamp(static_cast<int>(std::lround(rect.yMax() * targetHeight_)), 0, targetHeight_);
    const int vw = x1 - x0, vh = y1 - y0;
    // An empty rectangle draws nothing; going on would divide by zero in the aspect ratio.
    if (vw <= 0 || vh <= 0) return;
    glViewport(x0, y0, vw, vh);
    glScissor(x0, y0, vw, vh);
    // Clearing ignores the viewport, so only the scissor keeps a camera from wiping the rest of
    // the target.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    View view;
    const Transform& t = camera.transform();
    view.position = t.Position();
    const Quaternion rotation = t.Rotation();
    view.right = rotation * Vector3::right();
    view.up = rotation * Vector3::up();
    view.forward = rotation * Vector3::forward();
    view.cullingMask = camera.cullingMask;
    // Our world is left-handed with the camera looking along +z; GL looks along -z.
    const Matrix4x4 toView = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(Quaternion::Inverse(rotation)) *
                             Matrix4x4::Translate(-view.position);
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    // Keeps the projection solvable for odd settings: a near plane of 0 becomes 0.0001, and a far
    // plane at or before a near plane of 1 becomes 1.001.
    const float nearPlane = std::max(1e-4f, camera.nearClipPlane);
    const float farPlane = std::max(nearPlane * 1.001f, camera.farClipPlane);
    const Matrix4x4 projection =
        camera.orthographic ? Matrix4x4::Ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                               -camera.orthographicSize, camera.orthographicSize, nearPlane, farPlane)
                            : Matrix4x4::Perspective(camera.fieldOfView, aspect, nearPlane, farPlane);
    view.viewProj = projection * toView;
    ExtractPlanes(view);

    // Levels of detail first: the shadow casters are the same renderers the view draws.
    ComputeLodLevels(camera, view);
    // The window's view gets shadows; pictures drawn into textures go without.
    shadowsThisCamera_ = !camera.targetTexture && RenderShadowMap(view);
    // The shadow pass left its own framebuffer and viewport and turned the scissor off, so the
    // camera's are set again before its background is cleared.
    if (shadowsThisCamera_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(x0, y0, vw, vh);
        glScissor(x0, y0, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
    }

    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour needs no clearing here, since the sky covers every pixel of the rectangle.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera, view);
            break;
        case CameraClearFlags::SolidColor: {
            const Color& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Keeps the picture already there and draws on top of it, as for a camera laid over
            // another.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    SetMatrix(surface_, U::ViewProj, view.viewProj);
    surface_.SetVector(U::CameraPos, view.position.x, view.position.y, view.position.z);
    ApplyLights();

    opaque_.clear();
    transparent_.clear();
    const Matrix4x4 identity = Matrix4x4::identity();
    for (const StaticBatcher::Batch& batch : batcher_.Batches()) {
        if (!LayerVisible(view.cullingMask, batch.layer) || batch.geometry.Empty()) continue;
        if (!Visible(view, batch.bounds, identity)) continue;
        // Batches are built in world space, hence the identity matrix and no mirroring.
        DrawItem item{&batch.geometry, batch.material, identity, 0.0f, false};
        if (batch.material->transparent) {
            item.distance = Vector3::Distance(batch.bounds.center, view.position);
            transparent_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
    }
    // Counted before single renderers join the lists, while they hold nothing but batches.
    const int staticDraws = static_cast<int>(opaque_.size() + transparent_.size());
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i];
        if (!LayerVisible(view.cullingMask, parts_[i].layer)) continue;
        const int lod = LodLevelOf(r);
        if (lod == -1) continue;
        if (r->isStatic && lod == -2) continue;  // drawn in its batch
        // Already worked out if the shadow pass met this renderer, otherwise done now.
        const Placed& placed = PlacedOf(i);
        if (!placed.mesh || !Visible(view, placed)) continue;
        const MeshCache::Entry* mesh = placed.mesh;
        const Matrix4x4& model = *placed.model;
        // A negative determinant means the matrix mirrors, for example a scale of -1 on one axis;
        // two such axes cancel out.
        const bool mirrored = model.Determinant() < 0.0f;
        // At least one, so that a renderer with no materials is still drawn with the default one.
        const std::size_t materials = std::max<std::size_t>(1, r->sharedMaterials.size());
        for (std::size_t i = 0; i < materials; ++i) {
            const Material* m = i < r->sharedMaterials.size() ? r->sharedMaterials[i].Get() : nullptr;
            if (!m) m = defaultMaterial_.get();
            DrawItem item{&mesh->geometry, m, model, 0.0f, mirrored, r->receiveShadows};
            // Only renderers with a single material may join a streamed batch; items left without
            // this mesh are drawn alone by DrawRunNow.
            if (materials == 1 && Batchable(*placed.drawn)) {
                item.batchable = placed.drawn;
                item.cached = mesh;
            }
            if (m->transparent) {
                // Measured from the middle of the mesh, as the object's origin may lie well away
                // from what is seen.
                item.distance = Vector3::Distance(model.MultiplyPoint3x4(mesh->bounds.center), view.position);
                transparent_.push_back(item);
            } else {
                opaque_.push_back(item);
            }
        }
    }
    // The queue decides first; the material's own number then brings items that share one next to
    // each other, which DrawRunNow needs to form runs.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.material->MadeAt() < b.material->MadeAt();
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;  // far ones first, so near ones blend over them
    });
    stats_.staticBatches += staticDraws;
    for (std::size_t i = 0; i < opaque_.size();) i = DrawRunNow(opaque_, i);
    // One at a time, as their far-to-near order matters more than joining them.
    for (const DrawItem& item : transparent_) DrawItemNow(item);
    DrawParticles(view);
    DrawLines(view);

    // DrawItemNow may have left the winding swapped and the last material blending on, so the
    // resting state is put back for the next camera or the interface.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the interface over the window in one upload, with each batch taking its slice of the
// indices. It belongs after the cameras, since it neither tests nor writes depth and simply covers
// what is there.
void Renderer::DrawUi(const UiDrawList& list) {
    if (list.indices.empty() || list.batches.empty()) return;
    vertices_.clear();
    for (const UiVertex& in : list.vertices) {
        RenderVertex v;
        v.px = in.position.x, v.py = in.position.y, v.pz = 0.0f;
        v.nx = 0.0f, v.ny = 0.0f, v.nz = 1.0f;
        v.u = in.uv.x, v.v = in.uv.y;
        v.color = in.color;
        vertices_.push_back(v);
    }
    stats_.streamedBytes += static_cast<long long>(streamed_.Upload(vertices_, list.indices, true));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // One unit is one pixel, with the origin in the lower left corner and y pointing up.
    SetMatrix(surface_, U::ViewProj,
              Matrix4x4::Ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f));
    SetModel(Matrix4x4::identity());
    SurfaceShader& s = surface_;
    // The cameras left their last material and light settings in the shader; these put neutral
    // ones in place so that only texture and vertex colour count.
    s.SetVector(U::Color, 1.0f, 1.0f, 1.0f, 1.0f);
    s.SetInt(U::UseVertexColor, 1);
    s.SetInt(U::Unlit, 1);
    s.SetInt(U::Fog, 0);
    s.SetInt(U::UseBlend, 0);
    s.SetInt(U::ShadowLight, -1);
    s.SetVector(U::TexOffset, 0.0f, 0.0f);
    s.SetVector(U::TexScale, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawBatch& batch : list.batches) {
        if (batch.indexCount == 0 || batch.firstIndex >= indexCount) continue;
        // Cuts a batch off at the end of the list: with 100 indices, a batch of 30 that starts at
        // 90 draws 10.
        const std::uint32_t count = std::min(batch.indexCount, indexCount - batch.firstIndex);
        if (batch.clipped) {
            // Rounds outwards so that partly covered pixels stay visible: an extent from 10.4 to
            // 20.2 gives x = 10 and a width of 11.
            const int x = static_cast<int>(std::floor(batch.clip.xMin()));
            const int y = static_cast<int>(std::floor(batch.clip.yMin()));
            const int w = static_cast<int>(std::ceil(batch.clip.xMax())) - x;
            const int h = static_cast<int>(std::ceil(batch.clip.yMax())) - y;
            if (w <= 0 || h <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.texture, frame_));
        // All the batches use the same shader settings, so if it is not ready for one, the loop
        // ends and goes on to restore the state.
        if (!s.Prepare()) break;
        streamed_.Draw(batch.firstIndex, count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Copies a framebuffer's pixels into out, resizing it if needed, and returns false for an empty
// size or a GL error. Framebuffer 0 is bound afterwards.
bool Renderer::ReadFramebuffer(unsigned framebuffer, int width, int height, Texture2D& out) {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The window's picture is taken from the back buffer, so it has to be read before the buffers
    // are swapped.
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // Rows are packed without padding, matching a plain array of four-byte pixels; GL delivers the
    // bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (out.Width() != width || out.Height() != height) out.Resize(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.MutablePixels().data());
    // Tells the texture that its pixels were changed from outside.
    out.Touch();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::ReadPixels(const RenderTexture& texture, Texture2D& out) {
    // Only looks for an existing target; a texture without one gives false and leaves out as it
    // was.
    const RenderTargetCache::Target* target = targets_.Find(texture);
    if (!target) return false;
    return ReadFramebuffer(target->framebuffer, target->width, target->height, out);
}

// Uses the window size given to the last BeginFrame.
bool Renderer::ReadScreen(Texture2D& out) { return ReadFramebuffer(0, width_, height_, out); }

// Reads into a texture kept between calls and writes it as a PNG; error is filled here if reading
// fails and handed on to the writer otherwise.
bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    if (!ReadScreen(*screenshot_)) {
        error = "cannot read the window's pixels";
        return false;
    }
    return PngFile::Write(path, *screenshot_, error);
}

}  // namespace engine
