/*
 * Lays a highlight rect over another UI rect while the tutorial runs. Switching it on copies
 * placement, size and sprite once; after that LateUpdate carries over the local scale alone. A
 * source that moves, resizes or changes its sprite meanwhile is matched again at the next
 * SetTutorialEnabled(true).
 */
#include "garage/GarageUpgradeTutorial.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void GarageUpgradeTutorial::Describe(engine::Fields<GarageUpgradeTutorial>& f) {
    f("tutorialObject", &GarageUpgradeTutorial::tutorialObject);
    f("rectTransformToCopyFrom", &GarageUpgradeTutorial::rectTransformToCopyFrom);
    f("movedAndScaledRectTransform", &GarageUpgradeTutorial::movedAndScaledRectTransform);
    f("cutOutImage", &GarageUpgradeTutorial::cutOutImage);
    f.Method("SetTutorialEnabled", &GarageUpgradeTutorial::SetTutorialEnabled);
}

void GarageUpgradeTutorial::SetTutorialEnabled(bool enabled) {
    tutorialIsInProgress = enabled;
    if (tutorialObject) tutorialObject->SetActive(enabled);
    engine::RectTransform* source = rectTransformToCopyFrom.Get();
    engine::RectTransform* target = movedAndScaledRectTransform.Get();
    // With either rect missing the tutorial still counts as running and its object stays shown;
    // just the copying is skipped.
    if (!enabled || !source || !target) return;
    CopySource(*source, *target);
    if (engine::Image* cutOut = cutOutImage.Get()) {
        if (const auto* picture = source->gameObject().GetComponent<engine::Image>()) cutOut->sprite = picture->sprite;
    }
}

void GarageUpgradeTutorial::CopySource(engine::RectTransform& source, engine::RectTransform& target) {
    // The source's shape as it would stand under the target's parent: its
    // anchors, pivot, turn and scale, its size in that parent's units, and
    // its pivot on the same world point. A stretched source keeps its size.
    source.EnsureLayout();
    const engine::RectTransform* from = source.ParentRect();
    const engine::RectTransform* to = target.ParentRect();
    // Converts between the two parents' units by their x scales, used for both axes: a source 100
    // wide under a parent scaled 2 becomes 200 wide under a parent scaled 1. If either has no
    // parent, the size is taken as it is.
    const float units = from && to ? from->transform().LossyScale().x / to->transform().LossyScale().x : 1.0f;
    const engine::Vector2 size = source.rect().size() * units;
    target.anchorMin = source.anchorMin;
    target.anchorMax = source.anchorMax;
    target.pivot = source.pivot;
    target.transform().SetLocalRotation(source.transform().LocalRotation());
    target.transform().SetLocalScale(source.transform().LocalScale());
    // The size is worked out against the current anchors, so these must already be copied.
    target.SetSizeWithCurrentAnchors(0, size.x);
    target.SetSizeWithCurrentAnchors(1, size.y);
    // Comes last, so that the anchor, pivot and size changes above can't shift the final place.
    target.SetWorldPosition(source.transform().Position());
}

void GarageUpgradeTutorial::LateUpdate() {
    if (!tutorialIsInProgress) return;
    const engine::RectTransform* source = rectTransformToCopyFrom.Get();
    engine::RectTransform* target = movedAndScaledRectTransform.Get();
    // Runs after the frame's Update calls, so a scale changed there reaches the copy in the same
    // frame.
    if (source && target) target->transform().SetLocalScale(source->transform().LocalScale());
}
