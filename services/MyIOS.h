#pragma once

namespace Common {

/// The iOS bridge; this game has no iOS host.
class MyIOS {
public:
    static bool CanExecIOS() { return false; }
    static void Exit() {}
};

}  // namespace Common
