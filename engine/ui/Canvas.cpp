#include "engine/ui/Canvas.h"

#include <typeinfo>

#include "engine/graphics/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
    f("renderMode", &Canvas::renderMode);
    f("sortingOrder", &Canvas::sortingOrder);
    f("worldCamera", &Canvas::worldCamera);
}

namespace {

// Canvas is final: its exact type finds it, quicker than a cast tried on every
// component of every object above (the UI asks each frame).
Canvas* CanvasOn(const GameObject& object) {
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(Canvas)) return static_cast<Canvas*>(c.get());
    }
    return nullptr;
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    // Kept: the objects walked, up to the root, or up to the first one with a canvas.
    if (ancestorCount_ >= 0 && rootKnownAt_ == madeOrGone_) {
        int n = 0;
        const Transform* p = transform().Parent();
        while (p && n < ancestorCount_ && ancestors_[n] == p) {
            p = p->Parent();
            ++n;
        }
        if (n == ancestorCount_ && (!root_ || !p)) return root_;
    }
    bool root = true;
    int n = 0;
    for (Transform* p = transform().Parent(); p; p = p->Parent()) {
        if (n < kKeptAncestors) ancestors_[n] = p;
        ++n;
        if (CanvasOn(p->gameObject())) {
            root = false;
            break;
        }
    }
    ancestorCount_ = n <= kKeptAncestors ? n : -1;
    rootKnownAt_ = madeOrGone_;
    root_ = root;
    return root;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform().Parent(); p; p = p->Parent()) {
        if (Canvas* c = CanvasOn(p->gameObject())) root = c;
    }
    return root;
}

Matrix4x4 Canvas::WorldToScreenMatrix() const {
    if (renderMode != RenderMode::WorldSpace) return Matrix4x4::identity();
    Camera* cam = worldCamera.Get();
    if (!cam) cam = Camera::main();
    if (!cam) return Matrix4x4::identity();
    const float w = static_cast<float>(UiScreen::Width()), h = static_cast<float>(UiScreen::Height());
    const float aspect = w / h;
    const Matrix4x4 proj =
        cam->orthographic
            ? Matrix4x4::Ortho(-cam->orthographicSize * aspect, cam->orthographicSize * aspect, -cam->orthographicSize,
                               cam->orthographicSize, cam->nearClipPlane, cam->farClipPlane)
            : Matrix4x4::Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
    // Our view space looks down +z; the projection expects -z.
    const Matrix4x4 flip = Matrix4x4::Scale({1, 1, -1});
    const Matrix4x4 toPixels =
        Matrix4x4::Translate({w * 0.5f, h * 0.5f, 0}) * Matrix4x4::Scale({w * 0.5f, h * 0.5f, 1});
    return toPixels * proj * flip * cam->transform().WorldToLocalMatrix();
}

float Canvas::ScaleFactor() const {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return 1.0f;
    const CanvasScaler* scaler = scaler_.Get(*this);
    const float f = scaler && scaler->Enabled() ? scaler->ComputeScaleFactor(UiScreen::Size()) : 1.0f;
    return f > 0 ? f : 1.0f;
}

void Canvas::ApplyScreen(RectTransform& self) {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    const Vector2 screen = UiScreen::Size();
    const float factor = ScaleFactor();
    self.anchorMin = self.anchorMax = self.pivot = {0.5f, 0.5f};
    self.anchoredPosition = {};
    self.sizeDelta = screen / factor;
    Transform& t = transform();
    const Vector3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
    const Vector3 scale{factor, factor, 1};
    if (!t.Parent()) {
        if (!t.LocalPosition().Equals(pos)) t.SetLocalPosition(pos);
        if (!t.LocalScale().Equals(scale)) t.SetLocalScale(scale);
        if (!(t.LocalRotation() == Quaternion::identity())) t.SetLocalRotation(Quaternion::identity());
    } else {
        // Under a plain object (one that keeps a tool's parts together) the
        // canvas still fills the screen: its world scale is the factor.
        // Set only when different: a move marks the subtree changed and its triangles are written again.
        if (!(t.Position() == pos)) t.SetPosition(pos);
        if (!(t.Rotation() == Quaternion::identity())) t.SetRotation(Quaternion::identity());
        const Vector3 parent = t.Parent()->LossyScale();
        const auto over = [](float want, float by) { return by != 0.0f ? want / by : want; };
        const Vector3 local{over(scale.x, parent.x), over(scale.y, parent.y), over(scale.z, parent.z)};
        if (!t.LocalScale().Equals(local)) t.SetLocalScale(local);
    }
}

void Canvas::OnEnable() { UiSystem::Of(World::Of(*this)).RegisterCanvas(*this); }
void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::TryOf(World::Of(*this))) ui->UnregisterCanvas(*this);
}

}  // namespace engine
