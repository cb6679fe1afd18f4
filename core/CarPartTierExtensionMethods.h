#pragma once

#include "core/CarPartTier.h"
#include "core/Currency.h"

/// What a part tier costs.
class CarPartTierExtensionMethods {
public:
    /// What a value outside the tier table costs: nothing unpriced is ever cheap.
    static constexpr int UnknownPrice = 9999;
    static constexpr Currency UnknownCurrency = Currency::Coin;

    static int GetPrice(CarPartTier tier);
    static Currency GetCurrency(CarPartTier tier);
};
