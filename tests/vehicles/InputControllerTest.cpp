// The pedal readings: flags, keys and axes, and flags dropped without a touch.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/TestSession.h"
#include "vehicles/InputController.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Names the four pedals as values, so the case tables and loops can run the same checks over each
// one. Read and Set map a value to the matching static call of InputController.
enum class Pedal { Gas, Brake, FlipForward, FlipBackward };

bool Read(Pedal p) {
    switch (p) {
        case Pedal::Gas:
            return InputController::IsGasDown();
        case Pedal::Brake:
            return InputController::IsBrakeDown();
        case Pedal::FlipForward:
            return InputController::IsFlipForwardDown();
        case Pedal::FlipBackward:
            return InputController::IsFlipBackwardDown();
    }
    // Reached only by a value outside the enumerators; each case above returns on its own.
    return false;
}

void Set(Pedal p, bool down) {
    switch (p) {
        case Pedal::Gas:
            InputController::SetGasInput(down);
            break;
        case Pedal::Brake:
            InputController::SetBrakeInput(down);
            break;
        case Pedal::FlipForward:
            InputController::SetFlipForwardInput(down);
            break;
        case Pedal::FlipBackward:
            InputController::SetFlipBackwardInput(down);
            break;
    }
}

/// Each test is a session of its own: its end releases what the test held.
class InputControllerTest : public ::testing::Test {
protected:
    /// Everything released between the cases of a test.
    static void Clear() {
        // Keys and axes live in Input while pedal flags live in InputController's statics, so both
        // are cleared. Clearing just one would let the other half of the state leak into the next
        // case.
        Input::Reset();
        InputController::ResetStatics();
    }

    app::GameSession session{test_support::TestSession{.assets = false}};
};

// Each row presses one key and reads one pedal. No touch is set, so a true result has to come from
// the key itself.
TEST_F(InputControllerTest, KeysAndAxesStandInForThePedals) {
    const struct {
        const char* what;
        KeyCode key;
        Pedal pedal;
        bool expected;
    } cases[] = {
        {"W", KeyCode::W, Pedal::Gas, true},
        {"up arrow", KeyCode::UpArrow, Pedal::Gas, true},
        {"S", KeyCode::S, Pedal::Brake, true},
        {"down arrow", KeyCode::DownArrow, Pedal::Brake, true},
        {"W is not the brake", KeyCode::W, Pedal::Brake, false},
        {"D flips forward", KeyCode::D, Pedal::FlipForward, true},
        {"right arrow flips forward", KeyCode::RightArrow, Pedal::FlipForward, true},
        {"A flips backward", KeyCode::A, Pedal::FlipBackward, true},
        {"A does not flip forward", KeyCode::A, Pedal::FlipForward, false},
        {"S does not flip", KeyCode::S, Pedal::FlipBackward, false},
    };
    for (const auto& c : cases) {
        // Without this, S and the down arrow from earlier rows would still be held when "W is not
        // the brake" is read, and the brake would wrongly show as down.
        Clear();
        Input::SetKey(c.key, true);
        EXPECT_EQ(Read(c.pedal), c.expected) << c.what;
    }
}

TEST_F(InputControllerTest, AxisThresholds) {
    const struct {
        const char* axis;
        float value;
        Pedal pedal;
        bool expected;
    } cases[] = {
        {"Vertical", 0.71f, Pedal::Gas, true},
        {"Vertical", 0.7f, Pedal::Gas, false},
        {"Vertical", -0.71f, Pedal::Brake, true},
        {"Vertical", -0.7f, Pedal::Brake, false},
        {"Horizontal", 0.11f, Pedal::FlipForward, true},
        {"Horizontal", 0.1f, Pedal::FlipForward, false},
        {"Horizontal", -0.11f, Pedal::FlipBackward, true},
        {"Horizontal", -0.1f, Pedal::FlipBackward, false},
    };
    for (const auto& c : cases) {
        Clear();
        Input::SetGamepadAxis(c.axis, c.value);
        EXPECT_EQ(Read(c.pedal), c.expected) << c.axis << " " << c.value;
    }
}

TEST_F(InputControllerTest, FlagLastsWhileATouchIsActive) {
    for (Pedal p : {Pedal::Gas, Pedal::Brake, Pedal::FlipForward, Pedal::FlipBackward}) {
        Clear();
        // A touch has to be active when the flag is read, or the reading would drop it.
        Input::SetTouchCount(1);
        Set(p, true);
        EXPECT_TRUE(Read(p));
        EXPECT_TRUE(Read(p)) << "a held pedal stays down";
        Input::SetTouchCount(0);
        EXPECT_FALSE(Read(p)) << "every finger has left the screen";
        // The false reading at zero touches comes first on purpose: it shows the flag was really
        // dropped, not just masked until a finger comes back.
        Input::SetTouchCount(1);
        EXPECT_FALSE(Read(p)) << "the lost flag does not come back with a new touch";
    }
}

TEST_F(InputControllerTest, ScriptHoldKeepsFlagsWithoutATouch) {
    // With the hold on, flags set by code survive a touch count of zero. The brake is left unset
    // to show that the hold itself presses nothing.
    InputController::SetHeldByScript(true);
    Set(Pedal::Gas, true);
    Set(Pedal::FlipBackward, true);
    EXPECT_TRUE(Read(Pedal::Gas));
    EXPECT_TRUE(Read(Pedal::FlipBackward));
    EXPECT_FALSE(Read(Pedal::Brake));
    InputController::SetHeldByScript(false);
    EXPECT_FALSE(Read(Pedal::Gas)) << "released by the script, the touch rule applies again";
}

TEST_F(InputControllerTest, ResetClearsEveryFlag) {
    // The hold keeps the flags alive without a touch. Without it each reading below would be false
    // even if ResetInput cleared nothing.
    InputController::SetHeldByScript(true);
    for (Pedal p : {Pedal::Gas, Pedal::Brake, Pedal::FlipForward, Pedal::FlipBackward}) Set(p, true);
    InputController::ResetInput();
    for (Pedal p : {Pedal::Gas, Pedal::Brake, Pedal::FlipForward, Pedal::FlipBackward}) EXPECT_FALSE(Read(p));
}

}  // namespace
