/*
 * Moves a few arrows, hop by hop, along a chain of sign poses. Awake splits each chain into moving
 * arrows and inactive waypoints, and SetHelperArrow records the start poses and first targets.
 * While moving is set, Step blends the arrows by one shared progress value, and ChangeTargets
 * gives them their next targets when it reaches 1. ResetHelperArrows stops the run and returns the
 * arrows to the recorded poses, so SetHelperArrow has to come before it. A fork's second chain
 * runs in step with the first.
 */
#include "modes/endless/SpecialHelperArrows.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "modes/endless/RoadSign.h"
#include "modes/endless/SpecialDoubleArrowHelper.h"

using engine::Quaternion;
using engine::Vector3;

void SpecialHelperArrows::Describe(engine::Fields<SpecialHelperArrows>& f) {
    f("roadSigns", &SpecialHelperArrows::roadSigns);
    f("alternativeRoad", &SpecialHelperArrows::alternativeRoad);
    f("visibleArrows", &SpecialHelperArrows::visibleArrows);
    f("speed", &SpecialHelperArrows::speed);
    f("helpers", &SpecialHelperArrows::helpers);
}

void SpecialHelperArrows::Awake() {
    if (roadSigns.empty()) {
        std::vector<RoadSign*> found;
        gameObject().GetComponentsInChildren(found, true);
        // The order of this list is the path the arrows follow.
        for (RoadSign* s : found) roadSigns.emplace_back(s);
    }
    SetUpChain(roadSigns, HelperArrows);
    if (!alternativeRoad.empty()) {
        doubleRoad = true;
        SetUpChain(alternativeRoad, AlterArrows);
    }
}

void SpecialHelperArrows::SetUpChain(std::vector<engine::Ref<RoadSign>>& chain,
                                     std::vector<engine::Ref<RoadSign>>& arrows) {
    arrows.clear();
    for (std::size_t j = 0; j < chain.size(); ++j) {
        RoadSign* sign = chain[j].Get();
        if (!sign) continue;
        // With 3 visible arrows and a chain of 6, signs 0 to 2 become the moving arrows and signs
        // 3 to 5 the waypoints.
        if (static_cast<int>(j) < visibleArrows) {
            sign->index = static_cast<int>(j);
            sign->targetIndex = static_cast<int>(j) + 1;
            sign->startingAlpha = sign->alpha;
            arrows.emplace_back(sign);
        } else {
            // Waypoints lend their poses only.
            sign->gameObject().SetActive(false);
        }
    }
}

// Start poses and targets are read from live transforms, so this has to run while the arrows stand
// at home; an arrow already under way would give a wrong start to itself and a wrong target to the
// one behind it.
void SpecialHelperArrows::ArmChain(const std::vector<engine::Ref<RoadSign>>& chain,
                                   const std::vector<engine::Ref<RoadSign>>& arrows) {
    for (std::size_t a = 0; a < arrows.size(); ++a) {
        RoadSign* sign = arrows[a].Get();
        if (!sign) continue;
        sign->SetPictureShown(true);
        sign->startP = sign->currStartP = sign->transform().Position();
        sign->startR = sign->currStartR = sign->transform().Rotation();
        const RoadSign* next = a + 1 < chain.size() ? chain[a + 1].Get() : nullptr;
        // An arrow with no sign after it gets its own place as its target and so stays where it
        // is.
        sign->currTargetP = next ? next->transform().Position() : sign->startP;
        sign->currTargetR = next ? next->transform().Rotation() : sign->startR;
        sign->shouldBeMoving = true;
    }
}

void SpecialHelperArrows::SetHelperArrow() {
    ArmChain(roadSigns, HelperArrows);
    if (doubleRoad) {
        ArmChain(alternativeRoad, AlterArrows);
        for (const auto& h : helpers)
            if (SpecialDoubleArrowHelper* helper = h.Get()) helper->ResetHelper();
    }
    currIntepolateValue = 0;
}

void SpecialHelperArrows::Update() {
    if (moving) Step(engine::Time::DeltaTime());
}

void SpecialHelperArrows::Step(float dt) {
    // Progress is counted in hops, not distance: at a speed of 1.5 each hop takes about 0.67
    // seconds, however far apart the signs are.
    currIntepolateValue += dt * speed;
    for (int i = 0; i < visibleArrows; ++i) {
        LerpPosition(i, false);
        LerpRotation(i, false);
        if (doubleRoad) {
            LerpPosition(i, true);
            LerpRotation(i, true);
        }
    }
    // The arrows are placed before the targets change, so the clamped blend sets each moving one
    // exactly on its target before the next hop begins.
    if (currIntepolateValue >= 1) ChangeTargets();
}

void SpecialHelperArrows::LerpPosition(int index, bool alternative) {
    const auto& arrows = alternative ? AlterArrows : HelperArrows;
    if (index >= static_cast<int>(arrows.size())) return;
    RoadSign* sign = arrows[static_cast<std::size_t>(index)].Get();
    if (!sign || !sign->shouldBeMoving) return;
    // The shared value can pass 1 on the last frame of a hop. Unclamped, it would make the opacity
    // below negative.
    const float v = engine::Mathf::Clamp01(currIntepolateValue);
    sign->transform().SetPosition(Vector3::Lerp(sign->currStartP, sign->currTargetP, v));
    if (sign->fading) sign->alpha = sign->startingAlpha * (1 - v);
}

void SpecialHelperArrows::LerpRotation(int index, bool alternative) {
    const auto& arrows = alternative ? AlterArrows : HelperArrows;
    if (index >= static_cast<int>(arrows.size())) return;
    RoadSign* sign = arrows[static_cast<std::size_t>(index)].Get();
    if (!sign || !sign->shouldBeMoving) return;
    sign->transform().SetRotation(Quaternion::Lerp(sign->currStartR, sign->currTargetR, currIntepolateValue));
}

// Gives each moving arrow its next hop, or retires it at the end of the chain. In a chain of 5
// with 3 arrows, arrow 0 first heads for sign 1, then for 2, 3 and 4 on successive calls, fading
// on the way to 4; the call after that hides it.
void SpecialHelperArrows::HopChain(const std::vector<engine::Ref<RoadSign>>& chain,
                                   const std::vector<engine::Ref<RoadSign>>& arrows) {
    const int n = static_cast<int>(chain.size());
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        RoadSign* sign = arrows[i].Get();
        if (!sign || !sign->shouldBeMoving) continue;
        if (sign->targetIndex + 1 < n) {
            sign->targetIndex += 1;
            sign->currStartP = sign->currTargetP;
            sign->currStartR = sign->currTargetR;
            const int t = sign->targetIndex;
            if (t < visibleArrows && t < static_cast<int>(arrows.size()) && arrows[static_cast<std::size_t>(t)].Get()) {
                // The sign at this index is itself a moving arrow and has left its place, so its
                // recorded start pose is used. Waypoints don't move, and their transforms can be
                // read directly.
                const RoadSign* own = arrows[static_cast<std::size_t>(t)].Get();
                sign->currTargetP = own->startP;
                sign->currTargetR = own->startR;
            } else if (const RoadSign* waypoint = chain[static_cast<std::size_t>(t)].Get()) {
                sign->currTargetP = waypoint->transform().Position();
                sign->currTargetR = waypoint->transform().Rotation();
            }
            if (t == n - 1) sign->fading = true;
        } else {
            // A retired arrow is skipped by later hops and blends, and stays hidden at the end of
            // the chain until the part is reset and armed again.
            sign->shouldBeMoving = false;
            sign->targetIndex = static_cast<int>(i) + 1;
            sign->SetPictureShown(false);
        }
    }
}

void SpecialHelperArrows::ChangeTargets() {
    HopChain(roadSigns, HelperArrows);
    if (doubleRoad) HopChain(alternativeRoad, AlterArrows);
    // Both chains share this value, so it is cleared once, after both have hopped. Any excess over
    // 1 is dropped.
    currIntepolateValue = 0;
}

// Brings the arrows home but leaves them hidden; ArmChain shows them again. Fading and opacity are
// restored too, or the next run would start with arrows still faded from their last hop.
void SpecialHelperArrows::ResetChain(const std::vector<engine::Ref<RoadSign>>& arrows) {
    for (const auto& ref : arrows) {
        RoadSign* sign = ref.Get();
        if (!sign) continue;
        sign->shouldBeMoving = false;
        sign->targetIndex = sign->index + 1;
        sign->SetPictureShown(false);
        sign->transform().SetPosition(sign->startP);
        sign->transform().SetRotation(sign->startR);
        sign->fading = false;
        sign->alpha = sign->startingAlpha;
    }
}

void SpecialHelperArrows::ResetHelperArrows() {
    moving = false;
    ResetChain(HelperArrows);
    if (doubleRoad) ResetChain(AlterArrows);
}

// Hides the chain of the road not taken. Only the pictures go: the hidden arrows keep hopping with
// the others, and the next ArmChain makes them visible again.
void SpecialHelperArrows::SetVisibilityInDouble(bool alternative) {
    for (const auto& ref : alternative ? HelperArrows : AlterArrows)
        if (RoadSign* sign = ref.Get()) sign->SetPictureShown(false);
}
