/*
 * Runs a light along three bulbs by switching their lit and unlit renderers in opposite ways. Each
 * enabling picks a new wait between 0.3 and 0.35 s and restarts the cycle, so arrows enabled
 * together need not blink in step.
 */
#include "modes/endless/BulbArrowEndless.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"

void BulbArrowEndless::Describe(engine::Fields<BulbArrowEndless>& f) {
    f("litBulbs", &BulbArrowEndless::litBulbs);
    f("unlitBulbs", &BulbArrowEndless::unlitBulbs);
}

void BulbArrowEndless::OnEnable() {
    waitTime = engine::Random::Range(0.3f, 0.35f);
    playingAnim = false;
}

void BulbArrowEndless::Update() { Step(engine::Time::DeltaTime()); }

void BulbArrowEndless::Light(int bulb, bool on) {
    const auto i = static_cast<std::size_t>(bulb);
    if (i < litBulbs.size())
        if (engine::MeshRenderer* r = litBulbs[i].Get()) r->enabled = on;
    if (i < unlitBulbs.size())
        if (engine::MeshRenderer* r = unlitBulbs[i].Get()) r->enabled = !on;
}

void BulbArrowEndless::Step(float dt) {
    if (!playingAnim) {
        playingAnim = true;
        phase_ = 0;
        elapsed_ = 0;
    }
    elapsed_ += dt;
    if (elapsed_ < waitTime) return;
    // Carries the surplus into the next step: 0.32 s against a wait of 0.30 leaves 0.02. After the
    // third step the restart sets it to zero instead.
    elapsed_ -= waitTime;
    // The light runs 2 -> 1 -> 0; the cycle ends after bulb 0 and starts again next frame.
    static constexpr int off[3] = {0, 2, 1};
    static constexpr int on[3] = {2, 1, 0};
    // Puts out the bulb lit one step earlier: phase 1 turns off 2 and lights 1, and phase 0 turns
    // off 0, left lit by the cycle before.
    Light(off[phase_], false);
    Light(on[phase_], true);
    lit_ = on[phase_];
    redraws += 1;
    if (++phase_ == 3) playingAnim = false;
}
