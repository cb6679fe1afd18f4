#pragma once

#include <utility>
#include <vector>

namespace app {

/// The statics of the game and the engine that a run changes, in one list.
/// A game session calls Reset at its end, after its world is gone, so the
/// next session starts from the state of a fresh process. A class whose
/// statics a run changes offers a reset of its own (`Reset` in the engine,
/// `ResetStatics` in the game) and is listed here; the single instances
/// clear themselves when their object is destroyed, which SingleInstances
/// lets a test and the debug build check.
class SessionStatics {
public:
    static void Reset();

    /// Every single instance of the game by class name, as it points now.
    static std::vector<std::pair<const char*, const void*>> SingleInstances();
};

}  // namespace app
