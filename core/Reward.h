#pragma once

#include "core/Currency.h"

/// An amount of one currency handed out by a reward screen.
struct Reward {
    int amount = 0;
    Currency currency = Currency::Coin;
};
