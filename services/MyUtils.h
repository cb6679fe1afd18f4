#pragma once

namespace Pellawin {

/// Developer hooks that do nothing in the game.
class MyUtils {
public:
    static void Debug_PauseEditor() {}
};

}  // namespace Pellawin
