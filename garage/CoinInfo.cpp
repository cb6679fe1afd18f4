/*
 * Keeps a coin text in step with the wallet by polling it on every Update. A changed amount is
 * taken over at once and may start a count; otherwise a running count moves on when its tick is
 * due. Either way the text pops to a larger scale, which the end of Update shrinks back.
 */
#include "garage/CoinInfo.h"

#include <algorithm>
#include <string>

#include "core/PlayfabDataManager.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

void CoinInfo::Describe(engine::Fields<CoinInfo>& f) {
    f("deltaScale", &CoinInfo::deltaScale);
    f("showIncreaseAnimation", &CoinInfo::showIncreaseAnimation);
    f("timeToShowAnimation", &CoinInfo::timeToShowAnimation);
}

void CoinInfo::Start() {
    amountText = gameObject().GetComponentInChildren<engine::Text>(true);
    previousCoins = PlayfabDataManager::Instance ? PlayfabDataManager::Instance->Coins() : 0;
    if (amountText) amountText->text = std::to_string(previousCoins);
}

void CoinInfo::StartAnimation(int fromCoins, int toCoins) {
    isAnimating = true;
    coinPitch = 0.8f;
    amountCoinsRunning = fromCoins;
    const int d = toCoins - fromCoins;
    // A gain of 100 goes up by 3 a tick, which makes 33 ticks, about 0.045 s apart when the whole
    // count takes 1.5 s. Gains under 30 go up by single coins.
    coinsToIncBetwTicks = d < 30 ? 1 : d / 30;
    const int ticks = coinsToIncBetwTicks > 0 ? d / coinsToIncBetwTicks : 0;
    timeBetweenTicks = ticks > 0 ? timeToShowAnimation / static_cast<float>(ticks) : timeToShowAnimation;
    sinceLastTick = 0;
}

void CoinInfo::Pop() { transform().SetLocalScale({kPopScale, kPopScale, 1}); }

void CoinInfo::Update() {
    const int coins = PlayfabDataManager::Instance ? PlayfabDataManager::Instance->Coins() : previousCoins;
    if (coins != previousCoins) {
        // A loss shows at once; only a gain is counted.
        if (showIncreaseAnimation && coins > previousCoins) StartAnimation(previousCoins, coins);
        previousCoins = coins;
        if (amountText) amountText->text = std::to_string(coins);
        Pop();
    } else if (isAnimating) {
        sinceLastTick += engine::Time::DeltaTime();
        if (sinceLastTick > timeBetweenTicks) {
            sinceLastTick = 0;
            coinPitch += 0.025f;
            // The cap covers the remainder of the division: 33 ticks of 3 reach 99 of 100, and the
            // next stops at 100. It also ends the count if the wallet has fallen below the running
            // amount meanwhile.
            amountCoinsRunning = std::min(amountCoinsRunning + coinsToIncBetwTicks, previousCoins);
            if (amountCoinsRunning >= previousCoins) isAnimating = false;
            if (amountText) amountText->text = std::to_string(amountCoinsRunning);
            Pop();
        }
    }
    engine::Transform& t = transform();
    const engine::Vector3 s = t.LocalScale();
    // The scale falls by a fixed step per Update, from 1.3 in about ten steps of 0.03; a step that
    // lands below 1 is set to exactly 1 on the next Update.
    if (s.x > 1) {
        t.SetLocalScale({s.x - deltaScale, s.y - deltaScale, s.z});
    } else if (s.x < 1) {
        t.SetLocalScale({1, 1, 1});
    }
}
