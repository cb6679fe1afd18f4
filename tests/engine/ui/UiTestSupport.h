#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

/// A fresh world with a screen canvas; helpers make UI objects under it.
class UiTest : public ::testing::Test {
protected:
    UiTest() { UiScreen::Reset(); }
    ~UiTest() override { UiScreen::Reset(); }

    Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return *c;
    }

    /// A UI object under `parent`, anchored at the parent's centre unless told.
    static RectTransform& Make(const std::string& name, Component& parent, Vector2 size = {100, 100},
                               Vector2 position = {}, Vector2 anchorMin = {0.5f, 0.5f},
                               Vector2 anchorMax = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->transform().SetParent(&parent.transform(), false);
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        return *rt;
    }

    /// The rectangle's box on the screen.
    static Rect ScreenRect(RectTransform& rt) {
        Vector3 c[4];
        rt.GetWorldCorners(c);
        Vector2 lo = c[0], hi = c[0];
        for (const Vector3& v : c) {
            lo = Vector2::Min(lo, v);
            hi = Vector2::Max(hi, v);
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }

    void Frame() { world.Tick(1.0 / 60); }

    World world;
};

/// A font file read, not the built-in glyphs: layouts of CJK text are measured with it.
inline bool HaveFont() { return !Font::Default()->IsBuiltin(); }

#define SKIP_WITHOUT_FONT() \
    if (!::engine::test::HaveFont()) GTEST_SKIP() << "no font under /usr/share/fonts"

}  // namespace engine::test
