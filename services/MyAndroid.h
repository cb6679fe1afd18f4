#pragma once

#include <string>

namespace Common {

/// The bridge to the host application. Without a host every call has its
/// fixed result: the player name is "玩家" and reports go nowhere.
class MyAndroid {
public:
    static std::string GetPlayerName() { return "玩家"; }
    static void LogPassLevelCount() {}
};

}  // namespace Common
