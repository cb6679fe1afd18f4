/*
 * Keeps a pool of canvas items that is replayed in call order each frame. Begin rewinds the
 * counter, each Box or Label takes the next item through Next, and End hides the items beyond the
 * counter. An item carries both an image and a text, and the call decides which one is enabled, so
 * one slot can be a box in one frame and a label in the next.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ImmediateGui::ImmediateGui(GameObject& owner) : owner_(&owner) {}

ImmediateGui::~ImmediateGui() {
    if (GameObject* canvas = canvas_.Get()) World::Of(*canvas).Destroy(canvas);
}

void ImmediateGui::Begin() { used_ = 0; }

// Returns null when the owner or the slot's object is gone; callers then draw nothing.
ImmediateGui::Item* ImmediateGui::Next(const Rect& rect) {
    GameObject* owner = owner_.Get();
    if (!owner) return nullptr;
    if (!canvas_) {
        GameObject* canvas = GameObject::Create("ImmediateGui");
        canvas->AddComponent<RectTransform>();
        canvas->transform().SetParent(&owner->transform(), false);
        canvas->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
        canvas_ = canvas;
        items_.clear();
    }
    // The pool grows only when a frame asks for more items than it holds: with three items, the
    // fourth call makes one.
    if (used_ == items_.size()) {
        GameObject* object = GameObject::Create("Item");
        auto* rt = object->AddComponent<RectTransform>();
        object->transform().SetParent(&canvas_->transform(), false);
        // Top-left anchored, so that rectangles read as the overlays give them.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
        auto* image = object->AddComponent<Image>();
        image->raycastTarget = false;
        GameObject* label = GameObject::Create("Label");
        auto* labelRect = label->AddComponent<RectTransform>();
        label->transform().SetParent(&object->transform(), false);
        // Stretched anchors with a zero size delta make the label follow whatever size its item is
        // given.
        labelRect->anchorMin = {0.0f, 0.0f};
        labelRect->anchorMax = {1.0f, 1.0f};
        labelRect->sizeDelta = {0.0f, 0.0f};
        auto* text = label->AddComponent<Text>();
        text->raycastTarget = false;
        text->supportRichText = false;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        text->verticalOverflow = VerticalWrapMode::Overflow;
        items_.push_back({object, rt, image, text});
    }
    Item& item = items_[used_++];
    if (!item.object) return nullptr;
    // Incoming y runs down and anchored y runs up, so a rectangle at y = 600 sits at -600.
    item.rect->anchoredPosition = {rect.x, -rect.y};
    item.rect->sizeDelta = {rect.width, rect.height};
    if (!item.object->ActiveSelf()) item.object->SetActive(true);
    return &item;
}

void ImmediateGui::Box(const Rect& rect, const Color& color) {
    Item* item = Next(rect);
    if (!item) return;
    item->image->color = color;
    if (!item->image->Enabled()) item->image->SetEnabled(true);
    if (item->text->Enabled()) item->text->SetEnabled(false);
}

void ImmediateGui::Label(const Rect& rect, std::string_view text, int fontSize, const Color& color,
                         TextAnchor alignment, FontStyle style) {
    Item* item = Next(rect);
    if (!item) return;
    if (item->image->Enabled()) item->image->SetEnabled(false);
    Text& label = *item->text;
    // Compared first, so an unchanged label skips SetText.
    if (label.text != text) label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.fontStyle = style;
    if (!label.Enabled()) label.SetEnabled(true);
}

void ImmediateGui::End() {
    // After five items in one frame and three in the next, items 3 and 4 are hidden.
    for (std::size_t i = used_; i < items_.size(); ++i)
        if (GameObject* object = items_[i].object.Get(); object && object->ActiveSelf()) object->SetActive(false);
}

}  // namespace engine
