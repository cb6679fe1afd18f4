#pragma once

#include <string>

#include "services/MyPlatform.h"

namespace Common {

class MyPlatformExt {
public:
    /// The value's name in lower case ("huawei"), as the game server knows the platform;
    /// "" for a value outside the enumeration.
    static std::string GetName(MyPlatform platform);
};

}  // namespace Common
