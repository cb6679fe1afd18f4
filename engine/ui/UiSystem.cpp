#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiStateHash.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Inside(const Rect& r, const Vector2& p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

/// A rectangle under a known parent rectangle: placed, its controllers run (they may size it), and its
/// own rectangle as it ends up. One without controllers is worked out again only when its inputs changed.
Rect LayUnder(RectTransform& rt, const Rect& parentRect, const RectTransform::Siblings& s) {
    if (s.controllerCount == 0) return rt.LayIn(parentRect);
    rt.ApplyPositionIn(parentRect);
    for (int i = 0; i < s.controllerCount; ++i) s.controllers[i]->ApplyLayout(rt);
    return rt.RectIn(parentRect);
}

/// UiSystem::Lay below a root without a hash to fill (a run without a window): the
/// same steps on the same values, in a walk of its own that carries only what it needs.
void Place(RectTransform& rt, const Rect& parentRect, const World& world) {
    if (!rt.gameObject().ActiveInHierarchy()) return;
    const RectTransform::Siblings& s = rt.UiSiblings(world.ComponentChanges());
    if (s.canvas && !s.canvas->Enabled()) return;
    const Rect own = LayUnder(rt, parentRect, s);
    const Transform& t = rt.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (RectTransform* child = RectTransform::Of(t.GetChild(i)->gameObject())) Place(*child, own, world);
    }
}

/// What a graphic's local points go through to the screen: a world space canvas's matrix after the
/// rectangle's own.
Matrix4x4 LocalToScreen(const RectTransform& rt, const Matrix4x4& toScreen, bool projective) {
    return projective ? toScreen * rt.transform().LocalToWorldMatrix() : rt.transform().LocalToWorldMatrix();
}

/// Draw order of root canvases: world canvases first, then screen ones, each by sorting order.
int SortKey(const Canvas& c) { return (c.renderMode == RenderMode::WorldSpace ? 0 : 1 << 20) + c.sortingOrder; }

}  // namespace

UiSystem::UiSystem() {
    drawList_.vertices.reserve(4096);
    drawList_.indices.reserve(6144);
    drawList_.batches.reserve(64);
}

UiSystem::~UiSystem() {
    if (!world_) return;
    world_->RemoveSystem(*this);
    world_->DetachSystem(*this);
}

UiSystem* UiSystem::TryOf(World& world) { return world.System<UiSystem>(); }

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* found = TryOf(world)) return *found;
    GameObject* holder = world.CreateObject("[UI]", world.PersistentScene());
    auto* ui = holder->AddComponent<UiSystem>();
    ui->world_ = &world;
    world.AddSystem(*ui);
    world.AttachSystem(*ui);
    return *ui;
}

UiSystem& UiSystem::Current() { return Of(World::Current()); }

void UiSystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas.Id()) == canvases_.end()) canvases_.push_back(canvas.Id());
}

void UiSystem::UnregisterCanvas(Canvas& canvas) { std::erase(canvases_, canvas.Id()); }

void UiSystem::SortCanvases() {
    ordered_.clear();
    for (std::size_t i = 0; i < canvases_.size();) {
        // An id resolves only to the object it was given to, a canvas.
        auto* c = static_cast<Canvas*>(world_ ? world_->Resolve(canvases_[i]) : detail::ResolveObject(canvases_[i]));
        if (!c) {
            canvases_.erase(canvases_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // Insertion keeps registration order among equal keys.
        ordered_.push_back(c);
        for (std::size_t k = ordered_.size() - 1; k > 0 && SortKey(*ordered_[k - 1]) > SortKey(*c); --k)
            std::swap(ordered_[k - 1], ordered_[k]);
    }
}

void UiSystem::BeginFrame() {
    FeedFromInput();
    ProcessPointers();
    if (InputField* f = Focused()) {
        if (Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
        if (Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
    }
}

void UiSystem::LateUpdate() { Rebuild(); }

Rect UiSystem::ScreenBox(RectTransform& rt, const Matrix4x4& toScreen, bool projective) {
    Vector3 c[4];
    rt.GetLocalCorners(c);
    const Matrix4x4 m = toScreen * rt.transform().LocalToWorldMatrix();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& v : c) {
        const Vector3 s = projective ? m.MultiplyPoint(v) : m.MultiplyPoint3x4(v);
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

UiSystem::CanvasCache& UiSystem::CacheOf(const Canvas& canvas) {
    for (CanvasCache& c : caches_) {
        if (c.canvas == canvas.Id()) return c;
    }
    // Reuse the room of a canvas that is gone.
    for (CanvasCache& c : caches_) {
        if (!detail::ResolveObject(c.canvas)) {
            c.canvas = canvas.Id();
            c.built = false;
            return c;
        }
    }
    CanvasCache& fresh = caches_.emplace_back();
    fresh.canvas = canvas.Id();
    fresh.list.vertices.reserve(1024);
    fresh.list.indices.reserve(1536);
    fresh.list.batches.reserve(16);
    return fresh;
}

void UiSystem::SetBuildsDrawData(bool on) {
    if (buildsDrawData_ == on) return;
    buildsDrawData_ = on;
    for (CanvasCache& c : caches_) c.built = false;
    composedStale_ = true;
}

void UiSystem::RebuildAll() {
    for (CanvasCache& c : caches_) c.built = false;
    for (auto& [id, kept] : graphics_) kept.valid = false;
    composedStale_ = true;
    Rebuild();
}

void UiSystem::Build(CanvasCache& cache, Canvas& canvas, RectTransform& rt, const Matrix4x4& toScreen) {
    const Rect screen{0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
    cache.list.Clear();
    cache.segments.clear();
    writer_.SetTarget(cache.list);
    writer_.BeginPass();
    writing_ = &cache;
    cache.toScreen = toScreen;
    cache.projective = canvas.renderMode == RenderMode::WorldSpace;
    Visit(rt, 1.0f, false, screen, cache.toScreen, cache.projective);
    writing_ = nullptr;
    writer_.ClearEffect();
    cache.textures = writer_.Textures();
    cache.textureCount = writer_.TextureCount();
    cache.built = true;
    composedStale_ = true;
    ++canvasBuilds_;
}

void UiSystem::Rebuild() {
    ++layPasses_;
    SortCanvases();
    LayoutGroup::BeginPass();
    for (Canvas* c : ordered_) {
        auto* rt = RectTransform::Of(c->gameObject());
        if (!rt) continue;
        if (!buildsDrawData_) {
            Lay(*rt, nullptr, 1.0f, nullptr);
            continue;
        }
        UiStateHash hash;
        // Worked out once: a world-space canvas's goes through its camera.
        const Matrix4x4 toScreen = c->WorldToScreenMatrix();
        hash.Add(toScreen);
        hash.Add(UiScreen::Width());
        hash.Add(UiScreen::Height());
        changed_.clear();
        layFresh_ = false;
        Lay(*rt, nullptr, 1.0f, &hash);
        CanvasCache& cache = CacheOf(*c);
        const bool standing = cache.built && cache.key == hash.Value() && !layFresh_ &&
                              !UiMeshWriter::Resized(cache.textures, cache.textureCount);
        cache.key = hash.Value();
        if (!standing || (!changed_.empty() && !Patch(cache))) Build(cache, *c, *rt, toScreen);
    }
    changed_.clear();
    // A text with new glyphs can grow its font's atlas, which moves the texture
    // coordinates of every text written before it at the old size, in its own
    // canvas or a kept one: those are written once more, their glyphs all placed by now.
    for (int pass = 0; buildsDrawData_ && pass < 2; ++pass) {
        bool again = false;
        for (Canvas* c : ordered_) {
            auto* rt = RectTransform::Of(c->gameObject());
            CanvasCache* cache = rt ? &CacheOf(*c) : nullptr;
            if (!cache || !UiMeshWriter::Resized(cache->textures, cache->textureCount)) continue;
            Build(*cache, *c, *rt, c->WorldToScreenMatrix());
            again = true;
        }
        if (!again) break;
    }
    LayoutGroup::EndPass();
    Compose();
    if (canvasBuilds_ - forgottenAt_ >= kForgetAfter) {
        // Graphics gone, or not shown for a while: their kept triangles go. A canvas that was only
        // overwritten still shows all of its graphics.
        for (const CanvasCache& c : caches_) {
            if (!c.built || !detail::ResolveObject(c.canvas)) continue;
            for (const Segment& shown : c.segments) {
                if (const auto kept = graphics_.find(shown.graphic.Packed()); kept != graphics_.end())
                    kept->second.usedAt = canvasBuilds_;
            }
        }
        std::erase_if(graphics_,
                      [this](const auto& entry) { return entry.second.usedAt + kForgetAfter < canvasBuilds_; });
        forgottenAt_ = canvasBuilds_;
    }
}

void UiSystem::Compose() {
    if (!buildsDrawData_) {
        drawList_.Clear();
        composed_.clear();
        return;
    }
    bool same = !composedStale_ && composed_.size() == ordered_.size();
    for (std::size_t i = 0; same && i < ordered_.size(); ++i) same = composed_[i] == ordered_[i]->Id();
    if (same) return;
    composedStale_ = false;
    composed_.clear();
    composedAt_.clear();
    drawList_.Clear();
    for (Canvas* c : ordered_) {
        composed_.push_back(c->Id());
        const auto base = static_cast<std::uint32_t>(drawList_.vertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(drawList_.indices.size());
        composedAt_.emplace_back(base, firstIndex);
        if (!RectTransform::Of(c->gameObject())) continue;
        const UiDrawList& part = CacheOf(*c).list;
        drawList_.vertices.insert(drawList_.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (std::uint32_t i : part.indices) drawList_.indices.push_back(base + i);
        for (std::size_t b = 0; b < part.batches.size(); ++b) {
            UiDrawBatch batch = part.batches[b];
            batch.firstIndex += firstIndex;
            // Batches join across canvases as they do within one.
            UiDrawBatch* last = drawList_.batches.empty() ? nullptr : &drawList_.batches.back();
            if (b == 0 && last && last->texture == batch.texture && last->clipped == batch.clipped &&
                (!batch.clipped || last->clip == batch.clip) &&
                last->firstIndex + last->indexCount == batch.firstIndex) {
                last->indexCount += batch.indexCount;
                continue;
            }
            drawList_.batches.push_back(batch);
        }
    }
}

void UiSystem::Lay(RectTransform& rt, const Rect* parentRect, float alpha, UiStateHash* hash) {
    GameObject& go = rt.gameObject();
    if (!go.ActiveInHierarchy()) return;
    const RectTransform::Siblings& s = world_ ? rt.UiSiblings(world_->ComponentChanges()) : rt.UiSiblings();
    if (s.canvas && !s.canvas->Enabled()) return;
    Rect own;
    if (parentRect) {
        own = LayUnder(rt, *parentRect, s);
    } else {
        // A canvas's root: ApplyPosition, with the canvas already found among the siblings.
        if (RectTransform* above = rt.ParentRect())
            rt.ApplyPositionIn(above->rect());
        else if (s.canvas)
            s.canvas->ApplyScreen(rt);
        for (int i = 0; i < s.controllerCount; ++i) s.controllers[i]->ApplyLayout(rt);
        // After the controllers, which may size this rectangle: the children hang from it as it ends up.
        own = rt.rect();
    }
    if (hash) {
        UiStateHash& h = *hash;
        if (s.group && s.group->Enabled()) alpha = (s.group->ignoreParentGroups ? 1.0f : alpha) * s.group->alpha;
        Graphic* g = s.graphic;
        const bool drawn = g && g->Enabled();
        // A drawn graphic with nothing below it (a bar's fill, a label) moves nothing but itself: its place
        // is looked at with what it is drawn from, below.
        const bool leaf = drawn && rt.transform().ChildCount() == 0;
        const std::uint64_t version = rt.transform().Version();
        h.Add(rt.Id().Packed());
        if (!leaf) {
            h.Add(version);
            h.Add(own);
        }
        // Whether the groups above leave anything to draw; how much they fade it is the graphic's own part,
        // so that a fading banner overwrites its graphics where they stand.
        h.Add(alpha > 0.0f);
        h.Add(drawn);
        if (drawn) {
            // The graphic's own part, kept on it for the canvas's writing in this pass.
            UiStateHash drawnFrom;
            drawnFrom.Add(own);
            drawnFrom.Add(alpha);
            g->drawnAlpha_ = alpha;
            g->AddDrawState(drawnFrom, rt, own);
            for (int e = 0; e < s.effectCount; ++e) {
                const Shadow* sh = s.effects[e];
                drawnFrom.Add(sh->Enabled());
                if (!sh->Enabled()) continue;
                drawnFrom.Add(sh->CopyCount());
                drawnFrom.Add(sh->effectColor);
                drawnFrom.Add(sh->effectDistance);
                drawnFrom.Add(sh->useGraphicAlpha);
            }
            // The canvas's key leaves out what the graphic is drawn from: a change there is found here, so
            // that the canvas can overwrite that graphic alone.
            const std::uint64_t drawnKey = drawnFrom.Value();
            if (g->drawKeyPass_ + 1 != layPasses_ || g->drawKeyPass_ == 0)
                layFresh_ = true;
            else if (g->drawKey_ != drawnKey || (leaf && g->drawnVersion_ != version))
                changed_.push_back(g);
            g->drawKey_ = drawnKey;
            g->drawKeyPass_ = layPasses_;
            g->drawnVersion_ = version;
            h.Add(g->Id().Packed());
        }
        const auto* mask = dynamic_cast<const Mask*>(s.mask);
        h.Add(s.mask && s.mask->Enabled());
        h.Add(mask && mask->showMaskGraphic);
        h.Add(s.scroll && s.scroll->Enabled());
    }
    const Transform& t = rt.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        RectTransform* child = RectTransform::Of(t.GetChild(i)->gameObject());
        if (!child) continue;
        if (hash || !world_)
            Lay(*child, &own, alpha, hash);
        else
            Place(*child, own, *world_);
    }
    // The end of the children: a move between levels of the tree changes the sequence.
    if (hash) hash->Add(0xffffffffu);
}

void UiSystem::Visit(RectTransform& rt, float alpha, bool clipped, Rect clip, const Matrix4x4& toScreen,
                     bool projective) {
    GameObject& go = rt.gameObject();
    if (!go.ActiveInHierarchy()) return;
    const RectTransform::Siblings& s = rt.UiSiblings();
    if (s.canvas && !s.canvas->Enabled()) return;
    if (s.group && s.group->Enabled()) alpha = (s.group->ignoreParentGroups ? 1.0f : alpha) * s.group->alpha;
    Graphic* g = s.graphic;
    const auto* mask = dynamic_cast<const Mask*>(s.mask);
    if (g && g->Enabled() && alpha > 0 && !(mask && mask->Enabled() && !mask->showMaskGraphic)) {
        WriteGraphic(*g, rt, s.effects, s.effectCount, LocalToScreen(rt, toScreen, projective), projective, alpha,
                     clipped, clip);
    }
    RectTransform* clipBy = nullptr;
    if (s.mask && s.mask->Enabled()) clipBy = &rt;
    if (s.scroll && s.scroll->Enabled()) clipBy = s.scroll->ViewRect();
    if (clipBy) {
        if (clipBy != &rt) clipBy->EnsureLayout();
        clip = Intersect(clipped ? clip : Rect{-1e9f, -1e9f, 2e9f, 2e9f}, ScreenBox(*clipBy, toScreen, projective));
        clipped = true;
    }
    const Transform& t = rt.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (auto* child = RectTransform::Of(t.GetChild(i)->gameObject()))
            Visit(*child, alpha, clipped, clip, toScreen, projective);
    }
}

void UiSystem::WriteGraphic(Graphic& g, RectTransform& rt, Shadow* const* effects, int effectCount,
                            const Matrix4x4& localToScreen, bool projective, float alpha, bool clipped,
                            const Rect& clip) {
    writer_.SetTransform(localToScreen, projective);
    writer_.SetAlpha(alpha);
    writer_.SetClip(clipped, clip);
    // Everything the triangles are made from: what this pass's layout found the graphic drawn from, and the
    // writer's settings.
    const bool laid = g.drawKeyPass_ == layPasses_;
    UiStateHash butPlace;
    butPlace.Add(g.Id().Packed());
    butPlace.Add(g.drawKey_);
    butPlace.Add(projective);
    butPlace.Add(alpha);
    butPlace.Add(clipped);
    if (clipped) butPlace.Add(clip);
    UiStateHash key = butPlace;
    key.Add(localToScreen);
    GraphicCache& kept = graphics_[g.Id().Packed()];
    kept.usedAt = canvasBuilds_;
    UiDrawList& list = writer_.Target();
    const std::size_t firstVertex = list.vertices.size();
    const std::size_t firstIndex = list.indices.size();
    if (writing_) {
        kept.segment = static_cast<std::uint32_t>(writing_->segments.size());
        Segment& segment = writing_->segments.emplace_back();
        segment.graphic = g.Id();
        segment.firstVertex = static_cast<std::uint32_t>(firstVertex);
        segment.firstIndex = static_cast<std::uint32_t>(firstIndex);
        segment.clip = clip;
        segment.clipped = clipped;
    }
    // The segment's counts, once the graphic is written.
    const auto counted = [&] {
        if (!writing_) return;
        Segment& segment = writing_->segments.back();
        segment.vertexCount = static_cast<std::uint32_t>(list.vertices.size() - firstVertex);
        segment.indexCount = static_cast<std::uint32_t>(list.indices.size() - firstIndex);
    };
    // Texture coordinates are taken at a texture's size: a font atlas grown since leaves them wrong.
    if (laid && kept.valid && UiMeshWriter::StillFits(kept.steps)) {
        // Only moved: the same triangles, each point placed through the new matrix.
        if (kept.key != key.Value() && kept.keyButPlace == butPlace.Value() &&
            kept.locals.size() == kept.vertices.size()) {
            for (std::size_t i = 0; i < kept.vertices.size(); ++i)
                kept.vertices[i].position = UiMeshWriter::Place(localToScreen, projective, kept.locals[i]);
            kept.key = key.Value();
            ++graphicMoves_;
        }
        if (kept.key == key.Value()) {
            writer_.Replay(kept.vertices, kept.indices, kept.steps);
            counted();
            return;
        }
    }
    kept.steps.clear();
    kept.locals.clear();
    writer_.Record(&kept.steps);
    writer_.RecordLocals(&kept.locals);
    for (int e = 0; e < effectCount; ++e) {
        const Shadow* sh = effects[e];
        if (!sh->Enabled()) continue;
        for (int k = 0; k < sh->CopyCount(); ++k) {
            writer_.SetEffect(sh->CopyOffset(k), sh->effectColor, sh->useGraphicAlpha);
            g.Populate(writer_, rt);
        }
    }
    writer_.ClearEffect();
    g.Populate(writer_, rt);
    writer_.Record(nullptr);
    writer_.RecordLocals(nullptr);
    kept.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex), list.vertices.end());
    kept.indices.resize(list.indices.size() - firstIndex);
    for (std::size_t i = 0; i < kept.indices.size(); ++i)
        kept.indices[i] = list.indices[firstIndex + i] - static_cast<std::uint32_t>(firstVertex);
    kept.key = key.Value();
    kept.keyButPlace = butPlace.Value();
    kept.valid = laid;
    ++graphicWrites_;
    counted();
}

bool UiSystem::Patch(CanvasCache& cache) {
    // The composed list holds this canvas's triangles as they stand: what is overwritten here is overwritten
    // there too, unless a canvas written whole this pass composes the list anew anyway.
    std::size_t composedPlace = composed_.size();
    if (!composedStale_) {
        composedPlace =
            static_cast<std::size_t>(std::find(composed_.begin(), composed_.end(), cache.canvas) - composed_.begin());
    }
    const bool mirrored = composedPlace < composed_.size();
    for (Graphic* g : changed_) {
        const ObjectId id = g->Id();
        // Not written at the canvas's last writing (faded out, or under a mask that hides it), and so not now.
        const auto found = graphics_.find(id.Packed());
        if (found == graphics_.end()) continue;
        GraphicCache& kept = found->second;
        if (kept.segment >= cache.segments.size() || !(cache.segments[kept.segment].graphic == id)) continue;
        const Segment& segment = cache.segments[kept.segment];
        RectTransform* rt = RectTransform::Of(g->gameObject());
        if (!rt) return false;
        const RectTransform::Siblings& s = rt->UiSiblings();
        // The batches stay as they are when the graphic sets the same textures and closes the same
        // batches as it did.
        patchSteps_.assign(kept.steps.begin(), kept.steps.end());
        patchList_.Clear();
        writer_.SetTarget(patchList_);
        // A graphic with nothing below it may have moved since.
        WriteGraphic(*g, *rt, s.effects, s.effectCount, LocalToScreen(*rt, cache.toScreen, cache.projective),
                     cache.projective, g->drawnAlpha_, segment.clipped, segment.clip);
        writer_.ClearEffect();
        const bool fits = patchList_.vertices.size() == segment.vertexCount &&
                          patchList_.indices.size() == segment.indexCount && kept.steps == patchSteps_;
        if (!fits) return false;
        Overwrite(cache.list, 0, 0, segment);
        if (!mirrored) continue;
        const auto [base, firstIndex] = composedAt_[composedPlace];
        Overwrite(drawList_, base, firstIndex, segment);
    }
    ++canvasPatches_;
    if (!mirrored) composedStale_ = true;
    return true;
}

void UiSystem::Overwrite(UiDrawList& list, std::uint32_t vertexBase, std::uint32_t indexBase,
                         const Segment& segment) const {
    const std::uint32_t firstVertex = vertexBase + segment.firstVertex;
    std::copy(patchList_.vertices.begin(), patchList_.vertices.end(), list.vertices.begin() + firstVertex);
    for (std::uint32_t k = 0; k < segment.indexCount; ++k)
        list.indices[indexBase + segment.firstIndex + k] = firstVertex + patchList_.indices[k];
}

void UiSystem::VisitHits(RectTransform& rt, bool blocks, bool clipped, Rect clip, const Matrix4x4& toScreen, Hit& hit) {
    GameObject& go = rt.gameObject();
    if (!go.ActiveInHierarchy()) return;
    const RectTransform::Siblings& s = rt.UiSiblings();
    if (s.canvas && !s.canvas->Enabled()) return;
    if (s.group && s.group->Enabled()) blocks = (s.group->ignoreParentGroups || blocks) && s.group->blocksRaycasts;
    Graphic* g = s.graphic;
    if (g && g->Enabled() && g->raycastTarget && blocks && (!clipped || Inside(clip, hit.point))) {
        Vector2 local;
        if (RectTransform::ScreenToPlane(toScreen * rt.transform().LocalToWorldMatrix(), hit.point, local) &&
            Inside(rt.rect(), local))
            hit.best = g;
    }
    RectTransform* clipBy = nullptr;
    if (s.mask && s.mask->Enabled()) clipBy = &rt;
    if (s.scroll && s.scroll->Enabled()) clipBy = s.scroll->ViewRect();
    if (clipBy) {
        const bool projective = toScreen.m30 != 0 || toScreen.m31 != 0 || toScreen.m32 != 0;
        clip = Intersect(clipped ? clip : Rect{-1e9f, -1e9f, 2e9f, 2e9f}, ScreenBox(*clipBy, toScreen, projective));
        clipped = true;
    }
    const Transform& t = rt.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (auto* child = RectTransform::Of(t.GetChild(i)->gameObject()))
            VisitHits(*child, blocks, clipped, clip, toScreen, hit);
    }
}

Graphic* UiSystem::Raycast(const Vector2& point) {
    SortCanvases();
    Hit hit{point, nullptr};
    // Later canvases draw on top, so the last hit found wins.
    for (Canvas* c : ordered_) {
        auto* rt = RectTransform::Of(c->gameObject());
        if (!rt) continue;
        rt->EnsureLayout();
        VisitHits(*rt, true, false, {}, c->WorldToScreenMatrix(), hit);
    }
    return hit.best;
}

PointerHandler* UiSystem::FindHandler(GameObject& object, bool drag, Component** owner) {
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !(drag ? h->TakesDrag() : h->TakesPress())) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
            if (owner) *owner = c.get();
            return h;
        }
    }
    return nullptr;
}

float UiSystem::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        alpha *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

bool UiSystem::BlocksRaycasts(const GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool UiSystem::IsVisible(GameObject& object) {
    if (!object.ActiveInHierarchy() || EffectiveAlpha(object) <= 0) return false;
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return false;
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && !c->Enabled()) return false;
    }
    Canvas* canvas = rt->GetCanvas();
    if (!canvas) return false;
    Canvas* root = canvas->RootCanvas();
    if (std::find(canvases_.begin(), canvases_.end(), root->Id()) == canvases_.end()) return false;
    rt->EnsureLayout();
    const Rect box = ScreenBox(*rt, root->WorldToScreenMatrix(), root->renderMode == RenderMode::WorldSpace);
    const Rect screen{0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
    const Rect on = Intersect(box, screen);
    return on.width > 0 && on.height > 0;
}

void UiSystem::SetPointer(int id, const Vector2& position, bool down) {
    if (id < 0 || id >= static_cast<int>(pointers_.size())) return;
    pointers_[static_cast<std::size_t>(id)].position = position;
    pointers_[static_cast<std::size_t>(id)].down = down;
}

void UiSystem::ProcessPointers() {
    for (std::size_t i = 0; i < pointers_.size(); ++i) Step(static_cast<int>(i), pointers_[i]);
}

void UiSystem::Step(int id, Pointer& p) {
    if (p.down && !p.wasDown) {
        Press(id, p);
    } else if (p.down && !(p.position == p.last)) {
        Move(id, p);
    } else if (!p.down && p.wasDown) {
        if (!(p.position == p.last)) Move(id, p);
        Release(id, p);
    }
    p.wasDown = p.down;
    p.last = p.position;
}

void UiSystem::FeedFromInput() {
    std::uint32_t held = 0;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch t = Input::GetTouch(i);
        const int id = t.fingerId == Input::MouseFingerId ? MouseId : t.fingerId;
        if (id < 0 || id >= MouseId + 1) continue;
        const std::uint32_t bit = 1u << id;
        const bool owned = (inputOwned_ & bit) != 0;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Pointer& p = pointers_[static_cast<std::size_t>(id)];
        if (ended) {
            // Pressed and lifted within one frame: still a tap.
            if (!owned) {
                SetPointer(id, t.position, true);
                Step(id, p);
            }
            // A touch the system took away releases without a click.
            if (t.phase == TouchPhase::Canceled) p.eligible = false;
            SetPointer(id, t.position, false);
            continue;
        }
        // Fingers that are only counted (never began here) have no place to press.
        if (!owned && t.phase != TouchPhase::Began) continue;
        SetPointer(id, t.position, true);
        held |= bit;
    }
    for (int id = 0; id <= MouseId; ++id) {
        const std::uint32_t bit = 1u << id;
        if ((inputOwned_ & bit) && !(held & bit)) pointers_[static_cast<std::size_t>(id)].down = false;
    }
    inputOwned_ = held;
}

namespace {

PointerHandler* HandlerOf(ObjectId id, Component** comp = nullptr) {
    Object* o = id.IsNone() ? nullptr : detail::ResolveObject(id);
    if (comp) *comp = dynamic_cast<Component*>(o);
    return dynamic_cast<PointerHandler*>(o);
}

}  // namespace

void UiSystem::Press(int id, Pointer& p) {
    p.pressPosition = p.position;
    p.press = p.drag = ObjectId{};
    p.dragging = false;
    p.eligible = false;
    PointerEventData e{id, p.position, p.pressPosition, {}};
    Graphic* hit = Raycast(p.position);
    Component* pressOwner = nullptr;
    Component* dragOwner = nullptr;
    PointerHandler* press = hit ? FindHandler(hit->gameObject(), false, &pressOwner) : nullptr;
    PointerHandler* drag = hit ? FindHandler(hit->gameObject(), true, &dragOwner) : nullptr;
    if (InputField* f = Focused(); f && static_cast<Component*>(f) != pressOwner) f->DeactivateInputField();
    if (press) {
        p.press = pressOwner->Id();
        p.eligible = true;
        press->OnPointerDown(e);
    }
    if (drag) p.drag = dragOwner->Id();
}

void UiSystem::Move(int id, Pointer& p) {
    PointerEventData e{id, p.position, p.pressPosition, p.position - p.last};
    PointerHandler* drag = HandlerOf(p.drag);
    if (!drag) return;
    if (!p.dragging) {
        if ((p.position - p.pressPosition).Magnitude() < dragThreshold) return;
        p.dragging = true;
        if (p.press != p.drag) {
            // A drag taken by another handler (a scroll view) ends the press without a click.
            if (PointerHandler* press = HandlerOf(p.press)) press->OnPointerUp(e);
            p.press = ObjectId{};
            p.eligible = false;
        }
        // The drag starts where the press did, so the content keeps up with the finger.
        PointerEventData begin = e;
        begin.position = p.pressPosition;
        drag->OnBeginDrag(begin);
    }
    if (PointerHandler* d = HandlerOf(p.drag)) d->OnDrag(e);
}

void UiSystem::Release(int id, Pointer& p) {
    PointerEventData e{id, p.position, p.pressPosition, {}};
    Component* pressOwner = nullptr;
    if (PointerHandler* press = HandlerOf(p.press, &pressOwner)) {
        press->OnPointerUp(e);
        Graphic* hit = p.eligible ? Raycast(p.position) : nullptr;
        Component* upOwner = nullptr;
        if (hit && FindHandler(hit->gameObject(), false, &upOwner) && upOwner == pressOwner) {
            if (PointerHandler* again = HandlerOf(p.press)) again->OnPointerClick(e);
        }
    }
    if (p.dragging)
        if (PointerHandler* drag = HandlerOf(p.drag)) drag->OnEndDrag(e);
    p.press = p.drag = ObjectId{};
    p.dragging = false;
    p.eligible = false;
}

void UiSystem::InjectText(std::string_view utf8) {
    if (InputField* f = Focused()) f->AppendText(utf8);
}

InputField* UiSystem::Focused() const {
    return focused_.IsNone() ? nullptr : dynamic_cast<InputField*>(detail::ResolveObject(focused_));
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = Focused();
    focused_ = field ? field->Id() : ObjectId{};
    if (old && old != field) old->DeactivateInputField();
}

}  // namespace engine
