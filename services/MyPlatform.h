#pragma once

namespace Common {

/// The store platforms the game is published on.
enum class MyPlatform : int { HuaWei = 0, Oppo = 1, Vivo = 2, Xiaomi = 3, IOS = 4 };

}  // namespace Common
