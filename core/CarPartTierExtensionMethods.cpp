/*
 * Prices a part tier through one table, so that the amount and its currency come from the same
 * row.
 */
#include "core/CarPartTierExtensionMethods.h"

#include <array>
#include <utility>

namespace {

// Rows follow the tier's stored value, not the price: GEMS_20 is 3 and finds 20 gems, COINS_700 is
// 5 and finds 700 coins. A new tier needs its row at its own value.
constexpr std::array<std::pair<int, Currency>, 14> Prices = {{
    {200, Currency::Coin},
    {500, Currency::Coin},
    {1000, Currency::Coin},
    {20, Currency::Gem},
    {9999, Currency::Coin},
    {700, Currency::Coin},
    {1500, Currency::Coin},
    {2000, Currency::Coin},
    {3000, Currency::Coin},
    {5, Currency::Gem},
    {10, Currency::Gem},
    {30, Currency::Gem},
    {40, Currency::Gem},
    {50, Currency::Gem},
}};

std::pair<int, Currency> Lookup(CarPartTier tier) {
    const int value = static_cast<int>(tier);
    if (value < 0 || value >= static_cast<int>(Prices.size())) {
        return {CarPartTierExtensionMethods::UnknownPrice, CarPartTierExtensionMethods::UnknownCurrency};
    }
    return Prices[static_cast<std::size_t>(value)];
}

}  // namespace

int CarPartTierExtensionMethods::GetPrice(CarPartTier tier) { return Lookup(tier).first; }

Currency CarPartTierExtensionMethods::GetCurrency(CarPartTier tier) { return Lookup(tier).second; }
