#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

class World;
class Canvas;
class Graphic;
class GameObject;
class InputField;
class RectTransform;
class Shadow;
class Transform;
class UiStateHash;
class PointerHandler;

/// The UI of one world: it routes pointer input to the controls at the start
/// of each frame and, after the late updates, lays out every canvas and
/// refills the draw list the renderer shows. Each canvas keeps the triangles
/// it wrote and writes them again only when something they depend on changed,
/// so a frame where nothing shown changed costs one walk of the tree; writing
/// a canvas again copies each graphic that shows what it showed before. When
/// only what some graphics show changed (a clock's digits, a bar's fill) and
/// they write as many triangles in the same batches as before, the canvas's
/// kept triangles are overwritten where those graphics stand instead. It lives
/// as a hidden component of the world's persistent scene. Steady screens
/// allocate nothing.
class UiSystem final : public Component, private WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;

    /// The world's UI, made on first use.
    static UiSystem& Of(World& world);
    static UiSystem* TryOf(World& world);
    static UiSystem& Current();

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    /// Lays out every canvas and refills the draw list now (the frame does it after the late updates).
    void Rebuild();
    /// Rebuild with every canvas written anew, kept triangles dropped.
    void RebuildAll();
    const UiDrawList& DrawList() const { return drawList_; }
    /// Off, canvases are laid out as with it on but no triangles are written
    /// (a run without a window has no one to show them to).
    void SetBuildsDrawData(bool on);
    bool BuildsDrawData() const { return buildsDrawData_; }
    /// How many times a canvas wrote its triangles, whole or over the graphics that changed (for tests and
    /// benchmarks).
    long CanvasBuildCount() const { return canvasBuilds_ + canvasPatches_; }
    /// Of those, how many times a canvas overwrote only the graphics that changed.
    long CanvasPatchCount() const { return canvasPatches_; }
    /// How many times a graphic wrote its triangles: on a canvas written again, a graphic that shows what
    /// it showed before is copied from its last writing instead.
    long GraphicWriteCount() const { return graphicWrites_; }
    /// How many times a graphic that only moved on the screen (its canvas or a parent moved) took its last
    /// triangles placed anew instead of writing them.
    long GraphicMoveCount() const { return graphicMoves_; }

    /// Pointer input in screen pixels with the origin at the bottom left, read
    /// at the start of the next frame (or at once by ProcessPointers). Each
    /// frame also takes the touches and the mouse of engine::Input: fingers
    /// 0..9 use the ids of the same numbers, the mouse id MouseId. Tests and
    /// scripts may inject on any id; AutomationId is UiAutomation's.
    void SetPointer(int id, const Vector2& position, bool down);
    static constexpr int MouseId = 10;
    static constexpr int AutomationId = 11;
    void ProcessPointers();
    /// Text typed into the focused input field.
    void InjectText(std::string_view utf8);
    InputField* Focused() const;
    void SetFocus(InputField* field);
    /// Pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;

    /// The topmost graphic that catches the pointer at a screen point, or null.
    Graphic* Raycast(const Vector2& screenPoint);
    /// The first handler at or above `object` that takes presses (or drags).
    static PointerHandler* FindHandler(GameObject& object, bool drag, Component** owner = nullptr);
    /// Product of the canvas-group alphas above an object.
    static float EffectiveAlpha(const GameObject& object);
    /// False when a canvas group above the object lets the pointer through.
    static bool BlocksRaycasts(const GameObject& object);
    /// Under an enabled root canvas, with a visible rectangle on the screen.
    bool IsVisible(GameObject& object);

private:
    struct Pointer {
        bool down = false;
        bool wasDown = false;
        Vector2 position;
        Vector2 last;
        Vector2 pressPosition;
        ObjectId press{};
        ObjectId drag{};
        bool dragging = false;
        bool eligible = false;
    };
    struct Hit {
        Vector2 point;
        Graphic* best = nullptr;
    };

    void BeginFrame() override;
    void LateUpdate() override;
    void SortCanvases();
    /// Where a graphic's triangles stand in its canvas's list, and the writer's settings they were written
    /// with that come from above it.
    struct Segment {
        ObjectId graphic{};
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        Rect clip;
        bool clipped = false;
    };
    /// What one root canvas wrote, and the state it wrote it from.
    struct CanvasCache {
        ObjectId canvas{};
        UiDrawList list;
        /// The layout's key of everything the triangles depend on but what each graphic is drawn from
        /// (the graphics' own changes are found one by one, see changed_).
        std::uint64_t key = 0;
        bool built = false;
        UiMeshWriter::SeenTextures textures{};
        int textureCount = 0;
        std::vector<Segment> segments;  // in writing order
        Matrix4x4 toScreen;             // the canvas's world to screen at its last writing (the same while key stands)
        bool projective = false;        // a world space canvas
    };

    /// A graphic's triangles as it last wrote them, and a key of everything they were written from.
    struct GraphicCache {
        std::uint64_t key = 0;
        std::uint64_t keyButPlace = 0;  // the key without the local-to-screen matrix
        std::vector<Vector2> locals;    // each vertex's local point, to place it through another matrix
        bool valid = false;
        long usedAt = 0;              // the canvas build that last wrote or copied it
        std::uint32_t segment = ~0u;  // its place among its canvas's segments at the canvas's last writing
        std::vector<UiVertex> vertices;
        std::vector<std::uint32_t> indices;  // counted from the first of `vertices`
        std::vector<UiMeshWriter::Step> steps;
    };
    /// Writes `g` as the visit has set the writer up, or copies its kept triangles when nothing they were
    /// written from changed.
    void WriteGraphic(Graphic& g, RectTransform& rt, Shadow* const* effects, int effectCount,
                      const Matrix4x4& localToScreen, bool projective, float alpha, bool clipped, const Rect& clip);
    CanvasCache& CacheOf(const Canvas& canvas);
    void Build(CanvasCache& cache, Canvas& canvas, RectTransform& rt, const Matrix4x4& toScreen);
    /// Writes the graphics of changed_ over their triangles in the canvas's list; false, with the list
    /// left to be written whole, when one of them no longer fits where it stood.
    bool Patch(CanvasCache& cache);
    /// Puts patchList_, the segment's graphic written alone, in its place in `list`, whose triangles of the
    /// canvas start at `vertexBase` and `indexBase`.
    void Overwrite(UiDrawList& list, std::uint32_t vertexBase, std::uint32_t indexBase, const Segment& segment) const;
    void Compose();
    /// Positions and layout controllers, top down; with a hash, also what the drawing depends on.
    void Lay(RectTransform& rt, const Rect* parentRect, float alpha, UiStateHash* hash);
    void Visit(RectTransform& rt, float alpha, bool clipped, Rect clip, const Matrix4x4& toScreen, bool projective);
    void VisitHits(RectTransform& rt, bool blocks, bool clipped, Rect clip, const Matrix4x4& toScreen, Hit& hit);
    static Rect ScreenBox(RectTransform& rt, const Matrix4x4& toScreen, bool projective);
    void FeedFromInput();
    void Step(int id, Pointer& p);
    void Press(int id, Pointer& p);
    void Move(int id, Pointer& p);
    void Release(int id, Pointer& p);

    World* world_ = nullptr;
    std::vector<ObjectId> canvases_;
    std::vector<Canvas*> ordered_;
    std::vector<CanvasCache> caches_;
    std::vector<ObjectId> composed_;  ///< the canvases drawList_ holds, in order
    /// Where each of composed_ starts in drawList_: its first vertex and its first index.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> composedAt_;
    bool composedStale_ = true;
    bool buildsDrawData_ = true;
    long canvasBuilds_ = 0;
    long canvasPatches_ = 0;
    long graphicWrites_ = 0;
    long graphicMoves_ = 0;
    /// The graphics of the canvas being laid whose draw key differs from the last pass's; valid within the
    /// Rebuild that found them.
    std::vector<Graphic*> changed_;
    bool layFresh_ = false;           // the canvas being laid shows a graphic not laid in the last pass
    CanvasCache* writing_ = nullptr;  // the canvas a Build is writing: each graphic written adds its segment
    UiDrawList patchList_;            // a changed graphic written alone
    std::vector<UiMeshWriter::Step> patchSteps_;
    /// By graphic id; one not used for kForgetAfter canvas builds is dropped.
    std::unordered_map<std::uint64_t, GraphicCache> graphics_;
    static constexpr long kForgetAfter = 600;
    long forgottenAt_ = 0;
    std::uint64_t layPasses_ = 0;  // Rebuilds so far: a graphic's draw key stands in the pass that made it
    UiDrawList drawList_;
    UiMeshWriter writer_{drawList_};
    std::array<Pointer, 12> pointers_{};
    std::uint32_t inputOwned_ = 0;  ///< ids whose presses came from engine::Input
    ObjectId focused_{};
};

}  // namespace engine
