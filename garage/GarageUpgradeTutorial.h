#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

/// The garage's first spotlight over a control, before the tutorial dialog
/// took its place: a cut-out laid over the control, with its shape, that
/// follows the control's scale while it is shown.
class GarageUpgradeTutorial : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageUpgradeTutorial>& f);

    engine::Ref<engine::GameObject> tutorialObject;
    /// The control lit; the cut-out takes its place, shape and picture.
    engine::Ref<engine::RectTransform> rectTransformToCopyFrom;
    engine::Ref<engine::RectTransform> movedAndScaledRectTransform;
    engine::Ref<engine::Image> cutOutImage;
    bool tutorialIsInProgress = false;

    void SetTutorialEnabled(bool enabled);
    bool IsTutorialInProgress() const { return tutorialIsInProgress; }

protected:
    void LateUpdate() override;

private:
    void CopySource(engine::RectTransform& source, engine::RectTransform& target);
};
