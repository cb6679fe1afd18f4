/*
 * Couples an item type with a price amount and its currency, and registers the three fields by
 * name through Describe.
 */
#pragma once

#include "core/Currency.h"
#include "core/ItemType.h"
#include "engine/scene/Fields.h"

/// The price of one item.
struct ItemData {
    static void Describe(engine::Fields<ItemData>& f) {
        f("Type", &ItemData::Type);
        f("Currency", &ItemData::Currency);
        f("Price", &ItemData::Price);
    }

    ItemType Type = ItemType::Car;
    ::Currency Currency = ::Currency::Coin;
    int Price = 0;
};
