/*
 * Maps a MyPlatform value to the lower-case name that login and upload requests carry.
 */
#include "services/MyPlatformExt.h"

namespace Common {

std::string MyPlatformExt::GetName(MyPlatform platform) {
    // Without a default case, compilers can warn when a new enumerator lacks a name.
    switch (platform) {
        case MyPlatform::HuaWei:
            return "huawei";
        case MyPlatform::Oppo:
            return "oppo";
        case MyPlatform::Vivo:
            return "vivo";
        case MyPlatform::Xiaomi:
            return "xiaomi";
        case MyPlatform::IOS:
            return "ios";
    }
    return "";
}

}  // namespace Common
