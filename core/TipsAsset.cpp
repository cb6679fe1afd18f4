/*
 * Picks a tip by random index, answering an empty list before any draw.
 */
#include "core/TipsAsset.h"

#include "engine/math/Random.h"

std::string TipsAsset::GetRandomTip() const {
    if (tipsArray.empty()) return "";
    return tipsArray[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tipsArray.size())))];
}
