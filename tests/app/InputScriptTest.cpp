/*
 * Checks how a text of semicolon-separated "time:action" steps is parsed and then played back by
 * time. A parse gives a result that tests false on failure, with the reason in the error string.
 * Held controls are looked up for a given time, while clicks and other UI steps are handed out
 * once, so the order of those calls within a test matters.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace app {
namespace {

HeldControls Held(bool gas, bool brake, bool flipForward, bool flipBackward) {
    // The flags fill the struct by position; since they are all bools, a swapped pair would still
    // compile.
    return {gas, brake, flipForward, flipBackward};
}

TEST(InputScriptTest, HoldsEachStepUntilTheNextOne) {
    std::string error;
    auto script = InputScript::Parse("0:gas;2.5:gas+flipf;3:none;3.5:brake+flipb;4:click=BtnNext", error);
    ASSERT_TRUE(script) << error;
    struct Case {
        double time;
        HeldControls held;
    } cases[] = {
        {0.0, Held(true, false, false, false)}, {2.49, Held(true, false, false, false)},
        {2.5, Held(true, false, true, false)},  {3.0, Held(false, false, false, false)},
        {3.5, Held(false, true, false, true)},  {100, Held(false, true, false, true)},  // a click keeps the controls
    };
    // A step counts from its exact time: 2.49 still gives gas alone, 2.5 adds the forward flip.
    for (const Case& c : cases) EXPECT_EQ(script->ControlsAt(c.time), c.held) << "at " << c.time;
}

TEST(InputScriptTest, NothingIsHeldBeforeTheFirstStep) {
    std::string error;
    auto script = InputScript::Parse("1:gas", error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->ControlsAt(0.99), HeldControls{});
    // An empty text is a valid script without steps, not a parse failure.
    EXPECT_EQ(InputScript::Parse("", error)->ControlsAt(5), HeldControls{});
}

TEST(InputScriptTest, ClicksComeOnceWhenTheirTimeHasCome) {
    std::string error;
    auto script = InputScript::Parse("0:gas;1:click=A;1:click=B;2:click=C", error);
    ASSERT_TRUE(script);
    std::vector<std::string> clicks;
    script->TakeDueClicks(0.5, clicks);
    EXPECT_TRUE(clicks.empty());
    script->TakeDueClicks(1.0, clicks);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
    // The vector still holds A and B here, so finding it empty afterwards shows that a call
    // replaces its contents.
    script->TakeDueClicks(1.5, clicks);
    EXPECT_TRUE(clicks.empty());
    // C was due at 2; asking as late as 9 must still deliver it.
    script->TakeDueClicks(9, clicks);
    EXPECT_EQ(clicks, (std::vector<std::string>{"C"}));
}

TEST(InputScriptTest, ScrollAndTypeStepsComeInOrderWithClicksAndKeepTheControls) {
    std::string error;
    auto script = InputScript::Parse("0:gas;1:scroll=Map:0.25;1:click=A;2:type=Name:李雷:!> 2;3:scroll=Map:1", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->ControlsAt(2.5), Held(true, false, false, false));
    std::vector<UiStep> steps;
    // Looking up the controls at 2.5 above must not use up the steps due at 1.
    script->TakeDueUiSteps(1, steps);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], (UiStep{UiStep::Kind::Scroll, "Map", 0.25f, ""}));
    EXPECT_EQ(steps[1], (UiStep{UiStep::Kind::Click, "A", 0, ""}));
    script->TakeDueUiSteps(5, steps);
    ASSERT_EQ(steps.size(), 2u);
    // The text is everything after the name's colon, colons included.
    EXPECT_EQ(steps[0], (UiStep{UiStep::Kind::Type, "Name", 0, "李雷:!> 2"}));
    EXPECT_EQ(steps[1], (UiStep{UiStep::Kind::Scroll, "Map", 1, ""}));
}

TEST(InputScriptTest, RejectsMalformedScripts) {
    // Times may repeat, as the click test shows, but not go back as from 2 to 1. Scroll positions
    // 0.25 and 1 pass above, while 1.5 and -0.1 are refused.
    const char* bad[] = {"gas",
                         "x:gas",
                         "-1:gas",
                         "1e3:gas",
                         "2:gas;1:none",
                         "0:gas+boost",
                         "0:click=",
                         "0:",
                         "nan:gas",
                         "0:GAS",
                         "0:click=\x01",
                         "0:scroll=Map",
                         "0:scroll=Map:1.5",
                         "0:scroll=Map:-0.1",
                         "0:scroll=:0.5",
                         "0:scroll=Map:x",
                         "0:type=Name",
                         "0:type=:abc",
                         "0:type=Name:a\tb"};
    for (const char* text : bad) {
        // A fresh string for each text keeps an earlier message from satisfying the check for a
        // reason.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace app
