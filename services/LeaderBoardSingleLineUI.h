#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "services/LeaderBoardSingleLineData.h"

namespace engine {
template <class T>
class Fields;
class Image;
class Text;
}  // namespace engine

/// A row of the old leaderboard screen, which nothing fills any more.
class LeaderBoardSingleLineUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LeaderBoardSingleLineUI>& f);

    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Text> pointsAmountText;
    /// Kept for the scenes; there are no flag pictures to show in it.
    engine::Ref<engine::Image> flagImage;
    LeaderBoardSingleLineData leaderBoardSingleLineData;

    void SetUpLeaderBoardSingleLineUI(const LeaderBoardSingleLineData& record);
    void ClearLeaderBoardSingleLineUI(int position);
    /// Digits in groups of three: 1234567 -> "1,234,567".
    static std::string GroupDigits(int value);
};
