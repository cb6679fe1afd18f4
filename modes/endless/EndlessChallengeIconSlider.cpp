/*
 * Drives the widgets of one mission icon. SetUpForNewChallenge comes first: it stores the trick's
 * entry and the shared colours, which the later progress and completion calls read, and resets
 * what the previous challenge left behind. Widgets are optional, so a missing one is skipped.
 */
#include "modes/endless/EndlessChallengeIconSlider.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeDataSO.h"

void EndlessChallengeIconSlider::Describe(engine::Fields<EndlessChallengeIconSlider>& f) {
    f("icon", &EndlessChallengeIconSlider::icon);
    f("slider", &EndlessChallengeIconSlider::slider);
    f("sliderFill", &EndlessChallengeIconSlider::sliderFill);
    f("amountText", &EndlessChallengeIconSlider::amountText);
    f("multiplierText", &EndlessChallengeIconSlider::multiplierText);
    f("completionMark", &EndlessChallengeIconSlider::completionMark);
}

namespace {
// Touches the object only when its state would change, so repeated calls cost little.
void Show(engine::Component* c, bool shown) {
    if (c && c->gameObject().ActiveSelf() != shown) c->gameObject().SetActive(shown);
}
}  // namespace

void EndlessChallengeIconSlider::SetUpForNewChallenge(const EndlessChallengeIconSliderDataSO* entry,
                                                      const EndlessChallengeDataSO* data) {
    entry_ = entry;
    data_ = data;
    if (engine::Image* i = icon.Get()) {
        // Without an entry the picture of the previous challenge stays.
        if (entry) i->sprite = entry->iconSprite;
        if (data) i->color = data->challengeActiveColor;
    }
    if (engine::Image* fill = sliderFill.Get(); fill && data) fill->color = data->challengeFinishedColor;
    if (engine::Slider* s = slider.Get()) {
        Show(s, entry && entry->usesSlider);
        // Back to 0 so that the first UpdateSlider compares against a fresh start.
        s->value = 0;
    }
    if (engine::GameObject* mark = completionMark.Get()) mark->SetActive(false);
    if (engine::Text* m = multiplierText.Get()) {
        const int n = entry ? entry->amountInSingleInstance : 1;
        // A single trick needs no multiplier: 1 gives an empty text, 2 gives "2X".
        m->text = n < 2 ? std::string() : std::to_string(n) + "X";
        Show(m, true);
    }
    Show(amountText.Get(), true);
    SetIconRotation(0);
}

// Replaces the z angle and keeps x and y, so repeated calls don't add up.
void EndlessChallengeIconSlider::SetIconRotation(float zAngle) {
    engine::Image* i = icon.Get();
    if (!i) return;
    engine::Vector3 e = i->transform().LocalEulerAngles();
    e.z = zAngle;
    i->transform().SetLocalEulerAngles(e);
}

void EndlessChallengeIconSlider::UpdateSlider(float v) {
    if (!entry_ || !entry_->usesSlider) return;
    engine::Slider* s = slider.Get();
    if (!s) return;
    if (engine::Image* fill = sliderFill.Get()) {
        // Compared with the old value, so this must come before the assignment below. From 0.4,
        // both 0.5 and an unchanged 0.4 pick the increasing sprite, 0.3 the normal one.
        const auto& want = v >= s->value ? entry_->sliderSpriteWhenIncreasing : entry_->sliderSpriteNormally;
        if (want.Get()) fill->sprite = want;
    }
    s->value = v;
}

// Works in both directions, but taking completion back leaves the slider full until the next
// UpdateSlider.
void EndlessChallengeIconSlider::SetIsComplete(bool c) {
    if (engine::Image* i = icon.Get(); i && data_)
        i->color = c ? data_->challengeFinishedColor : data_->challengeActiveColor;
    if (c && entry_ && entry_->usesSlider)
        if (engine::Slider* s = slider.Get()) s->value = s->maxValue;
    Show(amountText.Get(), !c);
    Show(multiplierText.Get(), !c);
    if (engine::GameObject* mark = completionMark.Get(); mark && mark->ActiveSelf() != c) mark->SetActive(c);
}

// An unchanged text is not assigned again, so this can be called every frame.
void EndlessChallengeIconSlider::UpdateAmountOrTimeText(const std::string& text) {
    if (engine::Text* t = amountText.Get(); t && t->text != text) t->text = text;
}
