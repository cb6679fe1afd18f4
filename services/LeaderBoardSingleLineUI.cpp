/*
 * Shows one leaderboard record in a row's text fields, skipping those that are not set. Clearing a
 * row is just setting it up with a placeholder record.
 */
#include "services/LeaderBoardSingleLineUI.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LeaderBoardSingleLineUI::Describe(engine::Fields<LeaderBoardSingleLineUI>& f) {
    f("playerNameText", &LeaderBoardSingleLineUI::playerNameText);
    f("positionText", &LeaderBoardSingleLineUI::positionText);
    f("pointsAmountText", &LeaderBoardSingleLineUI::pointsAmountText);
    f("flagImage", &LeaderBoardSingleLineUI::flagImage);
}

std::string LeaderBoardSingleLineUI::GroupDigits(int value) {
    // Widened before negation, because the lowest int has no positive counterpart in int.
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: for 1234567 at i = 1 (six
        // left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return value < 0 ? "-" + out : out;
}

void LeaderBoardSingleLineUI::SetUpLeaderBoardSingleLineUI(const LeaderBoardSingleLineData& record) {
    leaderBoardSingleLineData = record;
    if (engine::Text* t = playerNameText.Get()) {
        // Player names are shown literally, so markup in a name is not interpreted.
        t->supportRichText = false;
        t->text = record.playerName;
    }
    // Positions count from 0 but are shown from 1.
    if (engine::Text* t = positionText.Get()) t->text = std::to_string(record.position + 1);
    if (engine::Text* t = pointsAmountText.Get()) t->text = GroupDigits(record.poinstAmount);
}

void LeaderBoardSingleLineUI::ClearLeaderBoardSingleLineUI(int position) {
    SetUpLeaderBoardSingleLineUI({position, "-", 0, "none"});
}
