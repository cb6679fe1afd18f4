/*
 * Zeroes the per-car advert counts and unlock flags in Awake and then marks them as made; the
 * other steps are empty, including the button handler that Describe registers by name.
 */
#include "garage/WatchMultipleAdsToGetPrize.h"

#include "engine/scene/Fields.h"

void WatchMultipleAdsToGetPrize::Describe(engine::Fields<WatchMultipleAdsToGetPrize>& f) {
    f.Method("OnWatchAdButtonPressed", &WatchMultipleAdsToGetPrize::OnWatchAdButtonPressed);
}

void WatchMultipleAdsToGetPrize::Awake() {
    adsAlreadyWatched.fill(0);
    carCanBeUnlockedByWatchingAds.fill(false);
    created = true;
}

void WatchMultipleAdsToGetPrize::SetupAdsAtCarChosen() {}

void WatchMultipleAdsToGetPrize::AnimateFxAfterAdSuccessfullyWatched() {}

void WatchMultipleAdsToGetPrize::OnAdSuccessfullyWatched() {}

void WatchMultipleAdsToGetPrize::OnWatchAdButtonPressed() {}
