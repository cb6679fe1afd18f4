#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Coin;
class RampCreator;

/// The coins each ramp builder placed, so that a rebuild of a ramp removes
/// its old coins and no others.
class RampCoins : public engine::Behaviour {
public:
    using CoinList = std::vector<engine::Ref<Coin>>;
    struct RampCoinList {
        engine::Ref<RampCreator> Ramp;
        /// The ramp's own list, shared with it rather than copied.
        std::shared_ptr<CoinList> Coins;
    };

    std::vector<RampCoinList> RampCoinData;

    void AddCoins(RampCreator* ramp, std::shared_ptr<CoinList> coins);
    /// Destroys, at once, the coins of the ramp's last registration and forgets it.
    void RemoveCoins(RampCreator* ramp);
};
