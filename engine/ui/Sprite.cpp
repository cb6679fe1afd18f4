/*
 * Registers the sprite's fields and converts its pixel rectangle to texture coordinates, taking
 * the whole texture when that rectangle is empty.
 */
#include "engine/ui/Sprite.h"

#include "engine/scene/Fields.h"

namespace engine {

void Sprite::Describe(Fields<Sprite>& f) {
    f("texture", &Sprite::texture);
    f("rect", &Sprite::rect);
    f("border", &Sprite::border);
    f("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

Rect Sprite::TextureRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    const Texture2D* t = texture.Get();
    return t ? Rect(0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())) : Rect{};
}

Rect Sprite::UvRect() const {
    const Texture2D* t = texture.Get();
    // Also keeps the divisions below away from a zero size.
    if (!t || t->Width() <= 0 || t->Height() <= 0) return {0, 0, 1, 1};
    const Rect r = TextureRect();
    const float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    // A rectangle at x 32 and 64 wide in a 128-wide texture gives 0.25 and 0.5.
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace engine
