#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Text;
}  // namespace engine

/// A small coin counter that can stand anywhere: it follows the wallet and,
/// when asked, counts a gain up in ticks, popping a little at each.
class CoinInfo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CoinInfo>& f);

    static constexpr float kPopScale = 1.3f;

    engine::Ref<engine::Text> amountText;
    int previousCoins = 0;
    float deltaScale = 0.03f;
    bool showIncreaseAnimation = false;
    float timeToShowAnimation = 1.5f;
    int amountCoinsRunning = 0;
    int coinsToIncBetwTicks = 0;
    bool isAnimating = false;
    float timeBetweenTicks = 0;
    float sinceLastTick = 0;
    float coinPitch = 0.8f;

    /// Sets up a count from one amount to another without touching the text.
    void StartAnimation(int fromCoins, int toCoins);

protected:
    void Start() override;
    void Update() override;

private:
    void Pop();
};
