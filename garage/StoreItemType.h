#pragma once

/// The kinds of offer a store item can show; this store sells only gems for coins.
enum class StoreItemType : int {
    GEMS_TO_COINS = 0,
};
