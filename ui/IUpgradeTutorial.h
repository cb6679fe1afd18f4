#pragma once

namespace engine {
class RectTransform;
}

/// What the spotlight tutorial asks of the garage's upgrade screen (filled by
/// the garage screen while it lives).
class IUpgradeTutorial {
public:
    static inline IUpgradeTutorial* Instance = nullptr;

    virtual ~IUpgradeTutorial() = default;
    /// The garage's upgrade button and the upgrade window's advert button.
    virtual engine::RectTransform* UpgradeBtnRectTransform() const = 0;
    virtual engine::RectTransform* UpgradeBtnRectTransform2() const = 0;
    virtual void PressUpgradeButton() = 0;
    /// The tutorial's upgrade, granted without advert or payment.
    virtual void GrantTutorialUpgrade() = 0;
};
