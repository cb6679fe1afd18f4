/*
 * Sets the static Input state by hand and checks what game code reads back. The frame tests call
 * BeginFrame, then feed key or touch changes, then read, because key edges and touch phases tell
 * what happened since that call. Input is shared by the whole process, so the fixture resets it
 * around each test and no held key or touch leaks into the next.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// `held` is fed in; the other three are the answers expected from GetKey, GetKeyDown and GetKeyUp.
struct KeyFrame {
    bool held;
    bool get, down, up;
};

TEST_F(InputStateTest, KeyEdgesLastOneFrame) {
    // Each row is one frame: the key's state set by the backend, then what the game reads.
    const std::vector<KeyFrame> frames = {
        {false, false, false, false}, {true, true, true, false},    {true, true, false, false},
        {false, false, false, true},  {false, false, false, false}, {true, true, true, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Must come before SetKey, as an edge is a change against the frame before: row 1 goes
        // from up to held and reads down, row 2 is still held and reads no edge, row 3 lets go and
        // reads up.
        Input::BeginFrame();
        Input::SetKey(KeyCode::Space, frames[i].held);
        EXPECT_EQ(Input::GetKey(KeyCode::Space), frames[i].get) << "frame " << i;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), frames[i].up) << "frame " << i;
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // A number that names no key reads as not held.
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(999)));
}

TEST_F(InputStateTest, TouchPhasesAcrossFrames) {
    struct Step {
        enum { Down, Move, Up, Cancel, Frame } what;
        int finger;
        Vector2 at;
    };
    // With a count of 0 there is no first touch, so the loop skips the phase and delta of such
    // rows.
    struct Expect {
        int count;
        TouchPhase firstPhase;
        Vector2 firstDelta;
    };
    // The rows are one continuous story, not separate cases. Moves within a frame add up: finger 3
    // goes from (10,20) over (14,20) to (15,22), a delta of (5,2). An ended touch is still listed
    // in its own frame and gone in the next. In the last row, fingers that never went down create
    // nothing.
    const std::vector<std::pair<std::vector<Step>, Expect>> frames = {
        {{{Step::Down, 3, {10, 20}}}, {1, TouchPhase::Began, {0, 0}}},
        {{}, {1, TouchPhase::Stationary, {0, 0}}},
        {{{Step::Move, 3, {14, 20}}, {Step::Move, 3, {15, 22}}}, {1, TouchPhase::Moved, {5, 2}}},
        {{{Step::Up, 3, {15, 22}}}, {1, TouchPhase::Ended, {0, 0}}},
        {{}, {0, TouchPhase::Began, {0, 0}}},
        // Down and up within one frame is still seen once.
        {{{Step::Down, 1, {1, 1}}, {Step::Up, 1, {1, 1}}}, {1, TouchPhase::Ended, {0, 0}}},
        {{{Step::Down, 2, {5, 5}}}, {1, TouchPhase::Began, {0, 0}}},
        {{{Step::Cancel, 2, {}}}, {1, TouchPhase::Canceled, {0, 0}}},
        {{{Step::Move, 7, {1, 1}}, {Step::Up, 8, {1, 1}}}, {0, TouchPhase::Began, {0, 0}}},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Input::BeginFrame();
        for (const Step& s : frames[i].first) {
            if (s.what == Step::Down) Input::TouchDown(s.finger, s.at);
            if (s.what == Step::Move) Input::TouchMove(s.finger, s.at);
            if (s.what == Step::Up) Input::TouchUp(s.finger, s.at);
            if (s.what == Step::Cancel) Input::TouchCancel(s.finger);
        }
        const Expect& e = frames[i].second;
        ASSERT_EQ(Input::touchCount(), e.count) << "frame " << i;
        if (e.count == 0) continue;
        EXPECT_EQ(Input::GetTouch(0).phase, e.firstPhase) << "frame " << i;
        EXPECT_TRUE(Input::GetTouch(0).deltaPosition.Equals(e.firstDelta)) << "frame " << i;
    }
}

TEST_F(InputStateTest, TouchesAreBoundedAndOutOfRangeReadsAreHarmless) {
    // Five fingers more than there is room for; the surplus is dropped.
    for (int f = 0; f < Input::MaxTouches + 5; ++f) Input::TouchDown(f, {1, 1});
    EXPECT_EQ(Input::touchCount(), Input::MaxTouches);
    Input::SetMouseButton(0, true, {4, 4});
    EXPECT_EQ(Input::touchCount(), Input::MaxTouches + 1) << "the mouse has its own place";
    // An index below or beyond the list gives a touch with finger id 0 and phase Began.
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(99).phase, TouchPhase::Began);
    // Setting the count replaces the touches above with stationary ones; a negative count is taken
    // as 0.
    Input::SetTouchCount(3);
    EXPECT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Stationary);
    Input::SetTouchCount(-2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, GamepadAddsToKeysWithinRange) {
    struct Case {
        bool up;
        float pad;
        float vertical;
    };
    // The key counts as 1 and the pad is added, then the sum is held within -1 to 1: 1 + 0.5 gives
    // 1, 1 - 0.25 gives 0.75, and a pad value of -3 gives -1.
    for (const Case& c :
         std::vector<Case>{{false, 0.5f, 0.5f}, {true, 0.5f, 1.0f}, {true, -0.25f, 0.75f}, {false, -3.0f, -1.0f}}) {
        Input::SetKey(KeyCode::UpArrow, c.up);
        Input::SetGamepadAxis("Vertical", c.pad);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.up << " " << c.pad;
    }
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace engine
