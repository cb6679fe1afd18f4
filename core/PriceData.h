#pragma once

#include "core/Currency.h"

/// An amount in one currency.
struct PriceData {
    Currency currency = Currency::Coin;
    int amount = 0;

    bool operator==(const PriceData&) const = default;
};
