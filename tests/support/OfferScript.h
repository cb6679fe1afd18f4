#pragma once

// An input script for level 0 that ends its first two starts by reversing
// into the kill zone behind the start and restarting from the fail dialog,
// so that the third start, from 13.6 s of game time, is the one that brings
// the in-level test-drive offer. No pedal is held after it.
namespace test_support {

inline constexpr const char* kThirdStartScript =
    "0:brake;6.5:none;6.6:click=Btn_Replay;7:brake;13.5:none;13.6:click=Btn_Replay";

}  // namespace test_support
