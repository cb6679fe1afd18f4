#pragma once

/// What a price is paid in.
enum class Currency : int { Coin = 0, Gem = 1, Key = 2, RealMoney = 3 };
