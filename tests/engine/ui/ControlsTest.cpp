// Buttons, toggles, sliders and input fields driven by injected pointers,
// text and the automation entry point.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"

namespace engine::test {
namespace {

// Builds small screens of controls, feeds them input and compares what their listeners recorded
// with an expected history. MakeButton wires a button's three events into one shared log, so the
// order of events across several buttons is checked as a single list. Input enters by three
// routes: Pointer sets the UI's pointer and runs a frame, touches and mouse go through Input and
// are seen in the next frame, and UiAutomation clicks or taps with no frame run by the test.
// Canvas positions count from the centre, which is at 640, 360 on the screen, so a button at -300
// is pressed at x 340.
class ControlsTest : public UiTest {
protected:
    Button& MakeButton(const char* name, Component& parent, Vector2 pos = {}) {
        RectTransform& rt = Make(name, parent, {100, 60}, pos);
        rt.gameObject().AddComponent<Image>();
        auto* b = rt.gameObject().AddComponent<Button>();
        // The listeners keep the name pointer, not a copy of its text, so the name has to outlive
        // them; the callers pass string literals.
        subs.push_back(b->onClick.AddListener([this, name] { log.push_back(std::string(name) + " click"); }));
        subs.push_back(b->onPointerDown.AddListener([this, name] { log.push_back(std::string(name) + " down"); }));
        subs.push_back(b->onPointerUp.AddListener([this, name] { log.push_back(std::string(name) + " up"); }));
        return *b;
    }
    // The same pointer, number 0, is used every time, so successive calls make one gesture: a
    // press, moves while held, a release.
    void Pointer(Vector2 p, bool down) {
        UiSystem::Of(world).SetPointer(0, p, down);
        Frame();
    }
    std::vector<std::string> log;
    std::vector<Subscription> subs;
};

TEST_F(ControlsTest, PressAndReleaseOverAButtonClicks) {
    Canvas& canvas = MakeCanvas();
    MakeButton("Gas", canvas, {-300, 0});
    Frame();
    struct Step {
        Vector2 at;
        bool down;
        std::vector<std::string> log;
    };
    // The log is not cleared between steps, so each row lists everything heard so far. The second
    // row moves a held pointer inside the button and adds nothing. The button spans x 290 to 390,
    // so the last release at 600 gives an up but no click.
    const Step steps[] = {
        {{340, 360}, true, {"Gas down"}},
        {{345, 362}, true, {"Gas down"}},
        {{345, 362}, false, {"Gas down", "Gas up", "Gas click"}},
        {{340, 360}, true, {"Gas down", "Gas up", "Gas click", "Gas down"}},
        {{600, 360}, false, {"Gas down", "Gas up", "Gas click", "Gas down", "Gas up"}},  // released elsewhere
    };
    for (const Step& s : steps) {
        Pointer(s.at, s.down);
        EXPECT_EQ(log, s.log) << s.at.x << " " << s.down;
    }
}

TEST_F(ControlsTest, TouchesAndTheMouseFromInputPressButtons) {
    Canvas& canvas = MakeCanvas();
    MakeButton("Gas", canvas, {-300, 0});
    MakeButton("Brake", canvas, {300, 0});
    // Input's state is static and outlives the test, so it is cleared here and again at the end.
    Input::Reset();
    Frame();
    struct Step {
        // A plain function pointer, so the step lambdas can capture nothing and act through
        // Input's static calls alone.
        void (*act)();
        std::vector<std::string> log;
    };
    // Touch 1 presses and clicks Brake while touch 0 still holds Gas, so each touch keeps its own
    // press. Cancelling touch 0 then gives Gas an up without a click, and raising the touch count
    // alone adds nothing.
    const Step steps[] = {
        {[] {
             Input::TouchDown(0, {340, 360});
         },
         {"Gas down"}},
        {[] {
             Input::TouchDown(1, {940, 360});
         },
         {"Gas down", "Brake down"}},
        {[] {
             Input::TouchUp(1, {940, 360});
         },
         {"Gas down", "Brake down", "Brake up", "Brake click"}},
        {[] { Input::TouchCancel(0); }, {"Gas down", "Brake down", "Brake up", "Brake click", "Gas up"}},
        {[] { Input::SetTouchCount(2); }, {"Gas down", "Brake down", "Brake up", "Brake click", "Gas up"}},
        {[] {
             // Press and release both arrive before the frame runs, and the button must still
             // report down, up and click.
             Input::SetTouchCount(0);
             Input::SetMouseButton(0, true, {340, 360});
             Input::SetMouseButton(0, false, {340, 360});
         },
         {"Gas down", "Brake down", "Brake up", "Brake click", "Gas up", "Gas down", "Gas up", "Gas click"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Opens the input frame before the step's events are injected; the UI frame that reads
        // them comes after.
        Input::BeginFrame();
        steps[i].act();
        Frame();
        EXPECT_EQ(log, steps[i].log) << "step " << i;
    }
    Input::Reset();
}

TEST_F(ControlsTest, AHeldButtonSwitchedOffStillReportsItsRelease) {
    Canvas& canvas = MakeCanvas();
    Button& gas = MakeButton("Gas", canvas);
    Frame();
    Pointer({640, 360}, true);
    // The up has to arrive during this call, since the log is checked with no frame in between.
    gas.gameObject().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Gas down", "Gas up"}));
    Pointer({640, 360}, false);
    EXPECT_EQ(log.size(), 2u) << "no second release, no click";
}

TEST_F(ControlsTest, ClickByNameOnlyPressesButtonsThatCanBePressed) {
    Canvas& canvas = MakeCanvas();
    Button& next = MakeButton("BtnNext", canvas);
    RectTransform& panel = Make("Panel", canvas, {400, 400});
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    // BtnMenu is the only button under the group. It stands at the canvas centre just as BtnNext
    // does, and both are expected to be clickable by name, so overlapping does not count against a
    // button.
    MakeButton("BtnMenu", panel);
    MakeButton("BtnFar", canvas, {2000, 0});
    Frame();

    struct Case {
        const char* name;
        bool interactable;
        float groupAlpha;
        bool groupInteractable;
        bool expected;
    };
    const Case cases[] = {
        {"BtnNext", true, 1, true, true},   {"BtnNext", false, 1, true, false},
        {"BtnMenu", true, 1, true, true},   {"BtnMenu", true, 0, true, false},  // faded out
        {"BtnMenu", true, 1, false, false},                                     // locked by its group
        {"BtnFar", true, 1, true, false},                                       // off the screen
        {"Missing", true, 1, true, false},
    };
    for (const Case& c : cases) {
        // Every row sets all three switches, so no row depends on the one before it.
        next.interactable = c.interactable;
        group->alpha = c.groupAlpha;
        group->interactable = c.groupInteractable;
        log.clear();
        EXPECT_EQ(UiAutomation::Click(c.name), c.expected) << c.name;
        // A successful click logs three entries, down, up and click; a refused one must log none,
        // not even a down.
        EXPECT_EQ(log.size(), c.expected ? 3u : 0u) << c.name;
    }
    // Made interactable again so that being inactive is the only reason left for the refusal.
    next.interactable = true;
    next.gameObject().SetActive(false);
    EXPECT_FALSE(UiAutomation::Click("BtnNext")) << "inactive";
}

TEST_F(ControlsTest, ToggleSilentSetChangesStateWithoutListeners) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Music", canvas, {60, 60});
    rt.gameObject().AddComponent<Image>();
    auto* toggle = rt.gameObject().AddComponent<Toggle>();
    RectTransform& check = Make("Check", rt, {40, 40});
    auto* mark = check.gameObject().AddComponent<Image>();
    // The check mark covers the middle of the toggle, where the tap lands; taking it out of
    // raycasts leaves the tap to the toggle's own image.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> heard;
    int wired = 0;
    auto s1 = toggle->ValueChanged.Add([&](bool on) { heard.push_back(on); });
    // The second event carries no value, so only its calls are counted, and the count must keep
    // pace with the values heard by the first.
    auto s2 = toggle->onValueChanged.AddListener([&] { ++wired; });
    Frame();

    struct Step {
        enum { Silent, Set, Tap } how;
        bool value;
        bool isOn;
        std::vector<bool> heard;
    };
    const Step steps[] = {
        {Step::Silent, false, false, {}},
        {Step::Silent, true, true, {}},
        {Step::Set, true, true, {}},  // no change, no news
        {Step::Set, false, false, {false}},
        {Step::Tap, false, true, {false, true}},
        {Step::Silent, false, false, {false, true}},
    };
    for (const Step& s : steps) {
        if (s.how == Step::Silent) toggle->SetIsOnWithoutNotify(s.value);
        if (s.how == Step::Set) toggle->SetIsOn(s.value);
        // A tap flips whatever state the last step left, so the row's value is not used.
        if (s.how == Step::Tap) UiAutomation::Tap({640, 360});
        EXPECT_EQ(toggle->IsOn(), s.isOn);
        EXPECT_EQ(heard, s.heard);
        EXPECT_EQ(wired, static_cast<int>(s.heard.size()));
        // Checked without running a frame, after silent changes too: the mark must follow the
        // state at once.
        EXPECT_EQ(mark->Enabled(), s.isOn) << "the check mark shows the state";
    }
}

TEST_F(ControlsTest, SliderFollowsThePointerAndPlacesItsFill) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Volume", canvas, {200, 20});
    rt.gameObject().AddComponent<Image>();
    auto* slider = rt.gameObject().AddComponent<Slider>();
    // Zero size with anchors from corner to corner stretches the area over the whole 200 wide
    // track.
    RectTransform& area = Make("FillArea", rt, {0, 0}, {}, {0, 0}, {1, 1});
    RectTransform& fill = Make("Fill", area, {0, 0}, {}, {0, 0}, {1, 1});
    slider->fillRect = &fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Frame();
    // The track runs from x 540 to 740, so 50 along it is a quarter of the range 0 to 10, which is
    // 2.5.
    Pointer({540 + 50, 360}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 3) << "2.5 rounds away from zero";
    Pointer({540 + 160, 360}, true);
    Pointer({540 + 500, 360}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 10) << "clamped at the end of the track";
    // Ends the drag before a value is set from code.
    Pointer({540 + 500, 360}, false);
    slider->SetValueWithoutNotify(4);
    Frame();
    // 4 of 10 on a 200 wide track gives a fill 80 wide.
    EXPECT_NEAR(ScreenRect(fill).width, 80, 1e-3f);
}

TEST_F(ControlsTest, InputFieldFiltersWhatIsTyped) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Make("Name", canvas, {300, 50});
    rt.gameObject().AddComponent<Image>();
    auto* field = rt.gameObject().AddComponent<InputField>();
    auto* shown = Make("Text", rt, {300, 50}).gameObject().AddComponent<Text>();
    field->textComponent = shown;
    Frame();
    struct Case {
        ContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    // A limit of 0 means no limit, and a limit counts characters, not bytes: four Chinese
    // characters pass under a limit of 4. Control characters and the invalid byte are dropped. An
    // integer keeps a minus only at the front, and a decimal keeps only its first point. The "c"
    // is joined on separately because it is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    const Case cases[] = {
        {ContentType::Standard, 0, "Bob<color=red>", "Bob<color=red>"},
        {ContentType::Standard, 4, "玩家一号二", "玩家一号"},
        {ContentType::Standard, 0, std::string("a\x01\tb\n\xFF") + "c", "abc"},
        {ContentType::IntegerNumber, 0, "-12-3x4", "-1234"},
        {ContentType::DecimalNumber, 0, "1.5.2", "1.52"},
        {ContentType::Alphanumeric, 0, "ab_9 !", "ab9"},
    };
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Empties the field so that the previous row's text neither shows up in the result nor
        // uses up the limit.
        field->SetText("");
        // Injected text goes to the focused field, so the tap has to come first.
        UiAutomation::Tap({640, 360});
        ASSERT_TRUE(field->IsFocused());
        ui.InjectText(c.typed);
        EXPECT_EQ(field->text, c.expected) << c.typed;
        Frame();
        EXPECT_EQ(shown->text, c.expected) << "shown as typed, tags literal";
        EXPECT_FALSE(shown->supportRichText);
    }
    // The last row left "ab9" in the field.
    field->Backspace();
    EXPECT_EQ(field->text, "ab");
    field->contentType = ContentType::Standard;
    field->SetText("玩家");
    field->Backspace();
    EXPECT_EQ(field->text, "玩") << "a whole character goes";
    int ended = 0;
    // Added only now, so the count covers just the edit ended by the tap below, which lands far
    // outside the field.
    auto sub = field->onEndEdit.AddListener([&] { ++ended; });
    UiAutomation::Tap({10, 10});
    EXPECT_FALSE(field->IsFocused()) << "a press elsewhere ends the edit";
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace engine::test
