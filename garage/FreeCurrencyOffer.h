#pragma once

namespace Common {

/// The free coins and gems for a watched rewarded advert, as both store
/// panels offer them. Nothing is paid when the advert is not completed.
class FreeCurrencyOffer {
public:
    static constexpr int kFreeCoins = 500;
    static constexpr int kFreeGems = 5;

    /// Advert "freecoin": 500 coins, the coin toast, "video_coin".
    static void FreeCoins();
    /// Advert "freegems": 5 gems, the gem toast, "video_diamond".
    static void FreeGems();
};

}  // namespace Common
