/*
 * Appends one entry per registration and, on removal, searches from the newest back, destroying
 * the coins that still exist.
 */
#include "level/RampCoins.h"

#include "engine/scene/World.h"
#include "level/Coin.h"
#include "level/RampCreator.h"

void RampCoins::AddCoins(RampCreator* ramp, std::shared_ptr<CoinList> coins) {
    RampCoinData.push_back({ramp, std::move(coins)});
}

void RampCoins::RemoveCoins(RampCreator* ramp) {
    for (auto it = RampCoinData.rbegin(); it != RampCoinData.rend(); ++it) {
        if (it->Ramp.Get() != ramp) continue;
        if (it->Coins) {
            for (auto c = it->Coins->rbegin(); c != it->Coins->rend(); ++c) {
                if (Coin* coin = c->Get()) engine::World::Current().DestroyImmediate(&coin->gameObject());
            }
        }
        // erase takes a forward iterator, and next(it).base() is the one that points at the same
        // entry as it.
        RampCoinData.erase(std::next(it).base());
        return;
    }
}
