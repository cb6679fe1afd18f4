/*
 * Applies scales and colours to its own object, for calls from scene wiring. The starting scale is
 * remembered once, so scales do not build up.
 */
#include "ui/UIHelper.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void UIHelper::Describe(engine::Fields<UIHelper>& f) {
    f("Colors", &UIHelper::Colors);
    f.Method("SetScale", &UIHelper::SetScale);
    // The scene name SetImageColor leads to the version that takes an index, not to the method of
    // that name.
    f.Method("SetImageColor", &UIHelper::SetImageColorIndex);
}

engine::RectTransform* UIHelper::Rect() {
    if (!rectTransform) {
        // Taken together with the scale at first use: SetScale(2) called twice still gives twice
        // the original size, not four times.
        rectTransform = engine::RectTransform::Of(gameObject());
        origScale = transform().LocalScale();
    }
    return rectTransform.Get();
}

void UIHelper::SetScale(float s) {
    if (engine::RectTransform* rt = Rect()) rt->transform().SetLocalScale(origScale * s);
}

void UIHelper::SetImageColor(const engine::Color& color) {
    if (auto* image = GetComponent<engine::Image>()) image->color = color;
}

void UIHelper::SetImageColorIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Colors.size()) return;
    SetImageColor(Colors[static_cast<std::size_t>(index)]);
}
