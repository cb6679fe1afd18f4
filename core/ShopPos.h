#pragma once

namespace Common {

/// The sections of the store panel that other screens scroll to.
enum class ShopPos : int {
    /// The start of the panel's content.
    DailyBuy = 0,
    Gem = 1,
    Exchange = 2,
};

}  // namespace Common
