/*
 * Holds a cover image opaque for a while, then lowers its alpha until it reaches zero and switches
 * its own object off. OnEnable rearms the hold and Update times both hold and fade;
 * SetFadeFromBlack skips the hold and lets the same Update fade at a slower rate.
 */
#include "ui/FadeOut.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

void FadeOut::Describe(engine::Fields<FadeOut>& f) {
    f("BGImg", &FadeOut::BGImg);
    f("umbrella", &FadeOut::umbrella);
    f("rateToFade", &FadeOut::rateToFade);
    f("stayFullTime", &FadeOut::stayFullTime);
    f.Method("SetFadeFromBlack", &FadeOut::SetFadeFromBlack);
}

void FadeOut::ShowOpaque() {
    if (engine::GameObject* u = umbrella.Get()) u->SetActive(true);
    if (engine::Image* img = BGImg.Get()) img->color.a = 1;
}

void FadeOut::Start() {
    theAnimator = GetComponent<engine::Animator>();
    if (engine::GameObject* u = umbrella.Get()) u->SetActive(true);
    stayFullTimer = 0;
    rate = rateToFade;
}

void FadeOut::OnEnable() {
    if (!shouldStartTheAnimationOnOnEnable) {
        shouldStartTheAnimationOnOnEnable = true;
        return;
    }
    startFadeOut = false;
    stayFullTimer = 0;
    ShowOpaque();
    if (engine::Animator* a = theAnimator.Get(); a && !a->Enabled()) {
        a->SetEnabled(true);
        a->Play("LogoAnimation", -1, 0);
    }
}

void FadeOut::Update() {
    stayFullTimer += engine::Time::DeltaTime();
    if (stayFullTimer > stayFullTime) startFadeOut = true;
    if (!startFadeOut) return;
    engine::Image* img = BGImg.Get();
    if (!img) return;
    // The factor 60 makes the rate independent of frame length: at 0.01 an opaque cover is gone
    // after 100 sixtieths, about 1.7 seconds.
    img->color.a -= rate * 60 * engine::Time::DeltaTime();
    if (img->color.a <= 0) {
        gameObject().SetActive(false);
        rate = rateToFade;
    }
}

void FadeOut::SetFadeFromBlack() {
    SetEnabled(true);
    // Must come before SetActive: the OnEnable that follows uses up this flag and returns, instead
    // of starting the hold again.
    shouldStartTheAnimationOnOnEnable = false;
    gameObject().SetActive(true);
    ShowOpaque();
    if (engine::Animator* a = theAnimator.Get()) a->SetEnabled(false);
    startFadeOut = true;
    rate = 0.005f;
}
