#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;
class Text;

/// Boxes and labels for developer overlays, given anew every frame in screen
/// pixels from the top-left corner (y down). They draw on a canvas of their
/// own above every other one, made under the owner's object, so they hide
/// and go with it. Each frame's calls reuse the objects of the last, in call
/// order, so a steady overlay makes no new objects; unused ones are hidden.
///
///     gui.Begin();
///     gui.Box({0, 600, 1280, 120}, Color::black());
///     gui.Label({0, 600, 1280, 120}, text, 28, Color::white(), TextAnchor::LowerCenter);
///     gui.End();
class ImmediateGui {
public:
    /// Above the game's own canvases.
    static constexpr int kSortingOrder = 30000;

    explicit ImmediateGui(GameObject& owner);
    /// Destroys the canvas when it is still there.
    ~ImmediateGui();
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    void Begin();
    void Box(const Rect& rect, const Color& color);
    void Label(const Rect& rect, std::string_view text, int fontSize, const Color& color, TextAnchor alignment,
               FontStyle style = FontStyle::Normal);
    /// Hides whatever this frame did not draw.
    void End();

    /// Items drawn between the last Begin and End.
    std::size_t Drawn() const { return used_; }
    /// The canvas object, none until the first item.
    GameObject* Canvas() const { return canvas_.Get(); }

private:
    struct Item {
        Ref<GameObject> object;
        Ref<RectTransform> rect;
        Ref<Image> image;
        Ref<Text> text;
    };
    Item* Next(const Rect& rect);

    Ref<GameObject> owner_;
    Ref<GameObject> canvas_;
    std::vector<Item> items_;
    std::size_t used_ = 0;
};

}  // namespace engine
