// Scripted runs drive the UI by name: scroll views to a normalised position,
// text into input fields through their own filters, and presses only of
// buttons a player could reach, not those scrolled out of their view.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiAutomation.h"

namespace engine::test {
namespace {

class UiAutomationTest : public UiTest {
protected:
    UiAutomationTest() {
        Canvas& canvas = MakeCanvas();
        RectTransform& view = Make("Map", canvas, {400, 200});
        scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = MovementType::Clamped;
        content = &Make("Content", view, {1400, 200}, {}, {0, 0.5f}, {0, 0.5f});
        content->pivot = {0, 0.5f};
        scroll->content = content;
        RectTransform& item = Make("Far", *content, {100, 100}, {1200, 0}, {0, 0.5f}, {0, 0.5f});
        item.gameObject().AddComponent<Image>();
        item.gameObject().AddComponent<Button>();
        field = Make("Name", canvas, {300, 60}, {0, -200}).gameObject().AddComponent<InputField>();
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    InputField* field = nullptr;
};

TEST_F(UiAutomationTest, ScrollSetsTheNormalisedPositionClampedAndOnlyOnActiveViews) {
    struct Case {
        float asked, expected;
    };
    const Case cases[] = {{0.5f, 0.5f}, {1, 1}, {1.7f, 1}, {-3, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(UiAutomation::Scroll("Map", c.asked)) << c.asked;
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.expected, 1e-4f) << c.asked;
    }
    EXPECT_FALSE(UiAutomation::Scroll("Nothing", 0.5f));
    scroll->gameObject().SetActive(false);
    EXPECT_FALSE(UiAutomation::Scroll("Map", 0.5f));
}

TEST_F(UiAutomationTest, AButtonScrolledOutOfItsViewCannotBePressed) {
    // The view shows content 0 to 400 at first: the button at 1150 to 1250 lies outside it, clipped.
    EXPECT_FALSE(UiAutomation::IsClickable("Far"));
    ASSERT_TRUE(UiAutomation::Scroll("Map", 1));  // content 1000 to 1400 in view
    EXPECT_TRUE(UiAutomation::IsClickable("Far"));
}

TEST_F(UiAutomationTest, TypingGoesThroughTheFieldsFilterAndLimit) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {ContentType::Standard, 0, "李雷 & Han", "李雷 & Han"},
        {ContentType::Standard, 3, "李雷韩梅梅", "李雷韩"},
        {ContentType::Pin, 0, "12ab34", "1234"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        EXPECT_TRUE(UiAutomation::Type("Name", c.typed));
        EXPECT_EQ(field->text, c.expected);
        EXPECT_FALSE(field->IsFocused()) << "editing ended";
    }
    field->readOnly = true;
    EXPECT_FALSE(UiAutomation::Type("Name", "x"));
}

}  // namespace
}  // namespace engine::test
