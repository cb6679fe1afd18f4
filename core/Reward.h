#pragma once

#include "core/Currency.h"
#include "engine/scene/Fields.h"

/// An amount of one currency handed out by a reward screen.
struct Reward {
    int amount = 0;
    Currency currency = Currency::Coin;

    static void Describe(engine::Fields<Reward>& f) { f("amount", &Reward::amount)("currency", &Reward::currency); }
};
