// Every UI class a data file may name is registered under its usual name.
#include <gtest/gtest.h>

#include "engine/scene/ClassRegistry.h"
#include "engine/ui/UiClasses.h"

namespace engine::test {
namespace {

// Registers the UI classes, then looks each listed name up in ClassRegistry and checks that it can
// be created, and samples a few fields and methods by name. Registration has to come first,
// because the lookups search what it filled in.
TEST(UiClasses, DataFilesCanNameEveryUiClass) {
    UiClasses::Register();
    const char* names[] = {"RectTransform",
                           "Canvas",
                           "CanvasScaler",
                           "GraphicRaycaster",
                           "CanvasGroup",
                           "Image",
                           "Text",
                           "Shadow",
                           "Outline",
                           "Button",
                           "Toggle",
                           "Slider",
                           "ScrollRect",
                           "InputField",
                           "RectMask2D",
                           "Mask",
                           "HorizontalLayoutGroup",
                           "VerticalLayoutGroup",
                           "GridLayoutGroup",
                           "ContentSizeFitter",
                           "LayoutElement",
                           "EventSystem",
                           "Sprite",
                           "Font"};
    for (const char* n : names) {
        const ClassInfo* info = ClassRegistry::Find(n);
        ASSERT_NE(info, nullptr) << n;
        // The list mixes components with assets, so either kind of creator is enough.
        EXPECT_TRUE(info->createComponent || info->createAsset) << n;
    }
    // Button, Toggle and Image are in the list above, whose assertion ends the test on a missing
    // name, so these lookups can be dereferenced without another null check.
    EXPECT_NE(ClassRegistry::Find("Button")->FindField("onClick"), nullptr);
    EXPECT_NE(ClassRegistry::Find("Toggle")->FindMethod("SetIsOnWithoutNotify"), nullptr);
    EXPECT_NE(ClassRegistry::Find("Image")->FindField("color"), nullptr) << "fields of the base class come along";
}

}  // namespace
}  // namespace engine::test
