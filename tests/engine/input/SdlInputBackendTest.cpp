/*
 * Feeds hand-made SDL events to the backend and checks what arrives in the static Input and
 * Application state. Small builders fill just the event fields a test needs. In tests that span
 * frames, BeginFrame comes first, then the events, then the reads, since edges and touch phases
 * last until the next BeginFrame. The backend must know the viewport size before positions mean
 * anything: with it, SDL's y, which runs down from the top, becomes Input's y, which runs up from
 * the bottom.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/runtime/Application.h"

namespace engine {
namespace {

// Sets the scancode, the key's place on the keyboard, and not the symbol the layout puts there;
// the mapping has to work from the place alone.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// x and y are window pixels from the top left. `which` names the mouse; SDL puts SDL_TOUCH_MOUSEID
// there for clicks it makes up from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// `value` is SDL's raw range: -32768 to 32767 for sticks, with y positive downward, and 0 to 32767
// for triggers.
SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// For a size change the two numbers are the new width and height; the focus and minimise events
// leave them at 0.
SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down from the
// top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputBackendTest : public ::testing::Test {
protected:
    // The positions expected in the tests below are worked out from this 800 x 600.
    SdlInputBackendTest() { backend.SetViewportSize(800, 600); }
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Input and Application are static and outlive the backend. The focus test ends paused and
    // with a quit requested, and without this the next test would start that way.
    static void Restore() {
        Input::Reset();
        Application::ReportFocus(true);
        Application::ReportPause(false);
        Application::ResetQuitRequest();
    }
    SdlInputBackend backend;
};

TEST_F(SdlInputBackendTest, KeysByPositionGiveAxesAndEdges) {
    EXPECT_TRUE(backend.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W)));
    EXPECT_TRUE(backend.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)));
    // The result of Handle tells whether the event was used.
    EXPECT_FALSE(backend.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_F7))) << "keys the game does not read";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // The release goes into a frame of its own, so that its edge is not mixed with that of the
    // press.
    Input::BeginFrame();
    backend.Handle(Key(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(SdlInputBackendTest, HeldLeftButtonIsOneTouchWithItsPosition) {
    struct Frame {
        std::vector<SDL_Event> events;
        int touches;
        TouchPhase phase;
        Vector2 position;  // window pixels, y up from the bottom
    };
    // One continuous story on an 800 x 600 window. The y is flipped as 600 - y: 100 becomes 500
    // and 90 becomes 510. The right button neither adds a touch nor moves the one there is, so
    // that frame is stationary. The release comes at x = 140 without a motion before it, and the
    // ended touch still takes that position.
    const std::vector<Frame> frames = {
        {{MouseMotion(100, 100)}, 0, TouchPhase::Began, {}},
        {{MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)}, 1, TouchPhase::Began, {100, 500}},
        {{}, 1, TouchPhase::Stationary, {100, 500}},
        {{MouseMotion(130, 90)}, 1, TouchPhase::Moved, {130, 510}},
        {{MouseButton(SDL_MOUSEBUTTONDOWN, 130, 90, SDL_BUTTON_RIGHT)}, 1, TouchPhase::Stationary, {130, 510}},
        {{MouseButton(SDL_MOUSEBUTTONUP, 140, 90)}, 1, TouchPhase::Ended, {140, 510}},
        {{}, 0, TouchPhase::Began, {}},
        // A touch screen's finger also comes as a made-up click: not a second touch.
        {{MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, 0, TouchPhase::Began, {}},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Input::BeginFrame();
        for (const SDL_Event& e : frames[i].events) backend.Handle(e);
        ASSERT_EQ(Input::touchCount(), frames[i].touches) << "frame " << i;
        if (frames[i].touches == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, Input::MouseFingerId);
        EXPECT_EQ(t.phase, frames[i].phase) << "frame " << i;
        EXPECT_TRUE(t.position.Equals(frames[i].position)) << "frame " << i;
    }
    // The right button was pressed in the table and never released. The made-up click left no
    // trace either: the left button is up and the pointer is still where the real mouse let go.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::mousePosition().Equals({140, 510}));
}

TEST_F(SdlInputBackendTest, FingersBecomeTouchesWithSmallIds) {
    // SDL's ids can be any number, so the backend hands out small ones from 0 in order of arrival.
    // The fractions scale to the viewport: 0.25 * 800 = 200 and (1 - 0.5) * 600 = 300; a y of 0 is
    // the top edge, 600.
    backend.Handle(Finger(SDL_FINGERDOWN, 90001, 0.25f, 0.5f));
    backend.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.0f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetTouch(0).position.Equals({200, 300}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetTouch(1).position.Equals({400, 600}));
    Input::BeginFrame();
    backend.Handle(Finger(SDL_FINGERUP, 90001, 0.25f, 0.5f));
    // Finger 7 never went down, so its motion must not start a touch; the count of 2 further on
    // would show it.
    backend.Handle(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    // The ended touch has left the list, so finger 42 moved up to index 0 with its id 1. The new
    // finger comes second in the list but takes the freed id 0: index and id are not the same
    // thing.
    backend.Handle(Finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a freed id is used again";
}

TEST_F(SdlInputBackendTest, GamepadTriggersSticksAndShouldersMapToAxes) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        float horizontal, vertical;
    };
    // Right trigger minus left trigger gives vertical, and shoulders or stick give horizontal. A
    // stick value of 3000, about 0.09, is dropped as drift, yet 16384 still gives 0.5, so values
    // beyond the dead zone are not stretched. Two full triggers on two pads sum to 2 and are held
    // at 1.
    const std::vector<Case> cases = {
        {"right trigger is gas", {Axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}, 0, 1},
        {"left trigger is brake", {Axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384)}, 0, -0.5f},
        {"both triggers cancel",
         {Axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), Axis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         0,
         0},
        {"stick up is positive", {Axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 0, 1},
        {"small stick drift is dropped",
         {Axis(0, SDL_CONTROLLER_AXIS_LEFTY, 3000), Axis(0, SDL_CONTROLLER_AXIS_LEFTX, -3000)},
         0,
         0},
        {"stick sideways", {Axis(0, SDL_CONTROLLER_AXIS_LEFTX, 16384)}, 0.5f, 0},
        {"right shoulder", {Button(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)}, 1, 0},
        {"both shoulders",
         {Button(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), Button(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         0,
         0},
        {"two pads add up and are clamped",
         {Axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), Axis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
          Button(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
         -1,
         1},
    };
    for (const Case& c : cases) {
        // A new backend for each row, so that no pad value from the row before can add to this
        // one.
        SdlInputBackend pad;
        Input::Reset();
        for (const SDL_Event& e : c.events) EXPECT_TRUE(pad.Handle(e)) << c.what;
        // The tolerance is needed because 16384 / 32767 is not exactly one half.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-3f) << c.what;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-3f) << c.what;
    }
}

TEST_F(SdlInputBackendTest, FocusAndMinimiseBecomeFocusAndPauseAndReleaseInput) {
    struct Case {
        SDL_WindowEventID event;
        // `released` means the event must let go of the key, the mouse touch and the pad axis
        // together.
        bool focused, paused, released;
    };
    // The rows run in order on one backend, so focus and pause carry over: minimising pauses
    // without touching focus, and the last row repeats a restore that has nothing left to change.
    const std::vector<Case> cases = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, true, false, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true, true},    {SDL_WINDOWEVENT_RESTORED, true, false, false},
        {SDL_WINDOWEVENT_RESTORED, true, false, false},
    };
    std::vector<bool> focusSeen, pauseSeen;
    // The handlers hold the vectors by reference. The vectors are declared first and so are
    // destroyed after the subscriptions.
    Subscription f = Application::OnFocusChanged().Add([&](bool v) { focusSeen.push_back(v); });
    Subscription p = Application::OnPauseChanged().Add([&](bool v) { pauseSeen.push_back(v); });
    for (const Case& c : cases) {
        // Every row starts clean and then holds a key, a button and a trigger again, so there is
        // something to release, or to be left alone when focus returns.
        Input::Reset();
        backend.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
        backend.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
        backend.Handle(Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
        EXPECT_TRUE(backend.Handle(Window(c.event)));
        EXPECT_EQ(Application::IsFocused(), c.focused) << c.event;
        EXPECT_EQ(Application::IsPaused(), c.paused) << c.event;
        EXPECT_EQ(Input::GetKey(KeyCode::D), !c.released) << c.event;
        EXPECT_EQ(Input::touchCount(), c.released ? 0 : 1) << c.event;
        EXPECT_EQ(Input::GetAxis("Vertical"), c.released ? 0.0f : 1.0f) << c.event;
    }
    // Five events but two calls on each side: a report that repeats the present state is not
    // passed on.
    EXPECT_EQ(focusSeen, (std::vector<bool>{false, true}));
    EXPECT_EQ(pauseSeen, (std::vector<bool>{true, false})) << "a second restore reports nothing";

    // Going to the background pauses like minimising does, but arrives as an application event and
    // not a window event.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    backend.Handle(background);
    EXPECT_TRUE(Application::IsPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting is only noted as a request here; the test goes on and reads it back.
    backend.Handle(quit);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SdlInputBackendTest, ResizeMovesTheFlippedOrigin) {
    // The flip must use the new height at once: 768 - 8 = 760, where the old 600 would give 592.
    backend.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
    EXPECT_EQ(backend.ViewportHeight(), 768);
    backend.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 8));
    EXPECT_TRUE(Input::GetTouch(0).position.Equals({10, 760}));
}

}  // namespace
}  // namespace engine
