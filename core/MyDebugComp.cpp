#include "core/MyDebugComp.h"

namespace Common {

int MyDebugComp::FrameIdx = -1;

}  // namespace Common
