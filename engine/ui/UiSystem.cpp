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
        auto* c = dynamic_cast<Canvas*>(world_ ? world_->Resolve(canvases_[i]) : detail::ResolveObject(canvases_[i]));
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

void UiSystem::Rebuild() {
    SortCanvases();
    const Rect screen{0, 0, static_cast<float>(UiScreen::Width()), static_cast<float>(UiScreen::Height())};
    // A text with new glyphs can grow its font's atlas, which moves the texture
    // coordinates of every text written before it in the pass: the screen is
    // then written once more, its glyphs all placed by now.
    for (int pass = 0; pass < 2; ++pass) {
        drawList_.Clear();
        writer_.BeginPass();
        LayoutGroup::BeginPass();
        for (Canvas* c : ordered_) {
            auto* rt = c->GetComponent<RectTransform>();
            if (!rt) continue;
            const Matrix4x4 toScreen = c->WorldToScreenMatrix();
            Visit(*rt, 1.0f, false, screen, toScreen, c->renderMode == RenderMode::WorldSpace);
        }
        writer_.ClearEffect();
        LayoutGroup::EndPass();
        if (!writer_.TexturesResized()) break;
    }
}

void UiSystem::Visit(RectTransform& rt, float alpha, bool clipped, Rect clip, const Matrix4x4& toScreen,
                     bool projective) {
    GameObject& go = rt.gameObject();
    if (!go.ActiveInHierarchy()) return;
    const RectTransform::Siblings& s = rt.UiSiblings();
    if (s.canvas && !s.canvas->Enabled()) return;
    rt.ApplyPosition();
    for (int i = 0; i < s.controllerCount; ++i) s.controllers[i]->ApplyLayout(rt);
    if (s.group && s.group->Enabled()) alpha = (s.group->ignoreParentGroups ? 1.0f : alpha) * s.group->alpha;

    Graphic* g = s.graphic;
    const auto* mask = dynamic_cast<const Mask*>(s.mask);
    if (g && g->Enabled() && alpha > 0 && !(mask && mask->Enabled() && !mask->showMaskGraphic)) {
        writer_.SetTransform(
            projective ? toScreen * rt.transform().LocalToWorldMatrix() : rt.transform().LocalToWorldMatrix(),
            projective);
        writer_.SetAlpha(alpha);
        writer_.SetClip(clipped, clip);
        for (int e = 0; e < s.effectCount; ++e) {
            const Shadow* sh = s.effects[e];
            if (!sh->Enabled()) continue;
            for (int k = 0; k < sh->CopyCount(); ++k) {
                writer_.SetEffect(sh->CopyOffset(k), sh->effectColor, sh->useGraphicAlpha);
                g->Populate(writer_, rt);
            }
        }
        writer_.ClearEffect();
        g->Populate(writer_, rt);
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
        auto* rt = c->GetComponent<RectTransform>();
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
