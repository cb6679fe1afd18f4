#pragma once

#include <vector>

#include "core/ColorSO.h"
#include "core/DriverInfo.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class LegacyAnimation;
class Text;
}  // namespace engine

/// One driver's row of the cup results: name, the points of each round so
/// far (a column per round of the longest cup) and the total.
class CupDriverInfoUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CupDriverInfoUI>& f);

    engine::AssetRef<ColorSO> activeRoundTextColorSO;
    engine::AssetRef<ColorSO> inactiveRoundTextColorSO;
    engine::Ref<engine::Text> pointsTotalText;
    engine::Ref<engine::Text> driverNameText;
    std::vector<engine::Ref<engine::Text>> pointsFromRounds;
    engine::Ref<engine::GameObject> disqualifiedParent;
    std::vector<engine::Ref<engine::GameObject>> visibleIfIsPlayer;
    std::vector<engine::Ref<engine::GameObject>> visibleIfINotPlayer;
    engine::Ref<engine::LegacyAnimation> totalPointsRevealAnimation;
    bool allowTotalPointsUpdate = true;

    /// `driverInfosWholeCup` holds one row per round up to the current one, an
    /// empty row (id -1) for a round the driver has none in. In counting mode the
    /// total leaves out this round's points and a disqualified row shows its mark.
    void SetDriverInfoUI(const std::vector<DriverInfo>& driverInfosWholeCup, bool totalPointsFinishedCountingMode);
    void UpdatePoints(int newTotalPoints);
    void StartTotalPointsRevealAnimation();
};
