/*
 * Names the four states of a load, from unknown to finished.
 */
#pragma once

namespace Common {

enum class RankState { Unknow = 0, Loading = 1, LoadSuccess = 2, LoadFailed = 3 };

}  // namespace Common
