/*
 * Turns a task asset's text patterns and a drawn task's numbers into the strings the player sees.
 * WriteTaskDescription walks the pattern once and swaps its marks for pieces chosen by
 * OwnTaskType; GetTaskDescription wraps it and can add the progress count. Ids arrive as text and
 * go through DailyTaskData's parser. The text methods leave the asset unchanged, so the same asset
 * can serve many tasks.
 */
#include "ui/DailyTaskSO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "core/GameModeTypesForDaily.h"
#include "core/LevelDataManager.h"
#include "ui/DailySettingsSO.h"
#include "ui/DailyTaskData.h"

namespace {

// The search goes on behind the inserted text, so a replacement that contains the mark itself is
// not replaced again without end.
void ReplaceAll(std::string& text, std::string_view mark, const std::string& with) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

std::string Hex(const engine::Color& c) {
    // Clamped first, so a channel outside 0 to 1 still gives two hex digits and the text fits the
    // buffer: '#', six digits and the terminator. The colour (1, 0.5, 0) becomes "#FF8000", since
    // 127.5 rounds to 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

const char* ModeName(int value) {
    switch (static_cast<GameModeTypesForDaily>(value)) {
        case GameModeTypesForDaily::Adventure:
            return "Adventure";
        case GameModeTypesForDaily::Cups:
            return "Cups";
        case GameModeTypesForDaily::Challenges:
            return "Challenges";
    }
    return "";
}

// Fills a throwaway task to reuse SpecificId, so that ids are parsed by the same rule here as
// elsewhere.
int ParseId(const std::string& id) {
    DailyTaskData task;
    task.SpecificLevelId = id;
    return task.SpecificId();
}

}  // namespace

void DailyTaskSO::Describe(engine::Fields<DailyTaskSO>& f) {
    f.Base<IdentifiableAsset>();
    f("dailySettingsSO", &DailyTaskSO::dailySettingsSO);
    f("OwnTaskType", &DailyTaskSO::OwnTaskType);
    f("OwnGeneralTaskType", &DailyTaskSO::OwnGeneralTaskType);
    f("AmountsNeededForCompletion", &DailyTaskSO::AmountsNeededForCompletion);
    f("Description", &DailyTaskSO::Description);
    f("TitleText", &DailyTaskSO::TitleText);
    f("ShortDescription", &DailyTaskSO::ShortDescription);
    f("ImportantInformation", &DailyTaskSO::ImportantInformation);
    f("CoinPrizeModifier", &DailyTaskSO::CoinPrizeModifier);
}

int DailyTaskSO::AmountFor(DailyTaskDifficulty difficulty) const {
    const auto i = static_cast<std::size_t>(difficulty);
    // With amounts {3, 5}, Easy gives 3, Medium 5 and Hard, which is past the end, 3 again.
    if (i < AmountsNeededForCompletion.size()) return AmountsNeededForCompletion[i];
    return AmountsNeededForCompletion.empty() ? 0 : AmountsNeededForCompletion[0];
}

std::string DailyTaskSO::GetTaskDescription(int CurrentAmount, DailyTaskDifficulty difficulty,
                                            const std::string& SpecificLevelId, int overrideAmount, bool isCompleted,
                                            bool getAmount, bool isShort) const {
    std::string text;
    WriteTaskDescription(text, difficulty, SpecificLevelId, overrideAmount, isCompleted, isShort);
    if (getAmount) text += " " + GetAmountText(CurrentAmount, overrideAmount, false);
    return text;
}

// Replaces the content of out. SpecificLevelId is read again after out has been cleared, so the
// two must not be the same string. The unnamed parameters have no effect on the text.
void DailyTaskSO::WriteTaskDescription(std::string& out, DailyTaskDifficulty, const std::string& SpecificLevelId,
                                       int overrideAmount, bool, bool isShort) const {
    // The asset's own reference wins over owner; with neither, the default colour is used for both
    // highlights.
    const DailySettingsSO* settings = dailySettingsSO ? dailySettingsSO.Get() : owner;
    const std::string level = Hex(settings ? settings->seasonTaskHighlightColor_Level : engine::Color());
    const std::string amount = Hex(settings ? settings->seasonTaskHighlightColor_Amount : engine::Color());
    // Pieces are appended straight into `out`, so a caller's buffer with room takes the text without allocating.
    auto open = [&](const std::string& color) { out.append("<color=").append(color).append(">"); };
    auto levelText = [&](int gon) {
        open(level);
        out.append(" 关卡 ");
        if (LevelDataManager::Instance) out.append(LevelDataManager::Instance->GetLevelCode(gon));
        out.append("</color>");
    };
    auto amountText = [&](int value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        open(amount);
        out.append(digits).append("</color>");
    };
    const int id = ParseId(SpecificLevelId);
    // Writes the piece for one mark and returns true, or writes nothing and returns false, in
    // which case the mark stays in the text as it is. A car, death or mode task accepts only
    // "!!!".
    auto piece = [&](std::string_view mark) {
        switch (OwnTaskType) {
            case DailyTaskType::PlayWithSpecificCar:
                if (mark != "!!!") return false;
                open(amount);
                out.append(CarExtensionMethods::GetName(static_cast<Car>(id))).append("</color>");
                return true;
            case DailyTaskType::DieSpecificWay:
                if (mark != "!!!") return false;
                out.append(GetDeathText(static_cast<FailReason>(id)));
                return true;
            case DailyTaskType::PlayGameMode:
                if (mark != "!!!") return false;
                open(level);
                out.append(ModeName(id)).append("</color>");
                return true;
            default:
                // A task that names a level reads "!!!" as the level and ";;;" as the amount,
                // unless that is -1. With id "-1" the amount itself stands at "!!!": "Win !!!
                // races" with 5 shows a coloured 5. A speed run counts as a level task whatever
                // its id.
                if (OwnTaskType == DailyTaskType::SpeedRunSpecificLevel || SpecificLevelId != "-1") {
                    if (mark == "!!!")
                        levelText(id);
                    else if (overrideAmount != -1)
                        amountText(overrideAmount);
                    else
                        return false;
                } else {
                    if (mark != "!!!") return false;
                    amountText(overrideAmount);
                }
                return true;
        }
    };
    out.clear();
    const std::string_view pattern = isShort ? ShortDescription : Description;
    // A refused mark is copied one character at a time. The marks are plain ASCII, so copying byte
    // by byte leaves multi-byte characters whole.
    for (std::size_t at = 0; at < pattern.size();) {
        const std::string_view mark = pattern.substr(at, 3);
        if ((mark == "!!!" || mark == ";;;") && piece(mark)) {
            at += 3;
        } else {
            out.push_back(pattern[at]);
            ++at;
        }
    }
}

std::string DailyTaskSO::GetTitle(int amount) const {
    if (OwnTaskType == DailyTaskType::PlayWithSpecificCar) return "";
    std::string title = TitleText;
    ReplaceAll(title, "!!!", std::to_string(amount));
    return title;
}

std::string DailyTaskSO::GetAmountText(int CurrentAmount, int overrideAmount, bool overrideComplete) const {
    if (OwnTaskType == DailyTaskType::SpeedRunSpecificLevel) return overrideComplete ? "1/1" : "0/1";
    // Progress may run past the goal, and the cap hides that: 7 of 5 shows as "5/5".
    return std::to_string(std::min(CurrentAmount, overrideAmount)) + "/" + std::to_string(overrideAmount);
}

std::string DailyTaskSO::GetDeathText(FailReason reason) {
    // The reason may be cast from a stored id, which the reader allows up to 999999, so a value
    // without a case has to end at the last return. A new FailReason needs a case here and in
    // GetDeathTitle.
    switch (reason) {
        case FailReason::Crash:
            return "撞上火车";
        case FailReason::TrainDefeat:
            return "输给火车";
        case FailReason::RaceDefeat:
            return "比赛失败";
        case FailReason::Spikes:
            return "被穿透";
        case FailReason::KillZoned:
            return "出界";
        case FailReason::Drawned:
            return "淹死";
        case FailReason::Squeezed:
            return "被挤死";
        case FailReason::Electrified:
            return "被电击";
        case FailReason::Lava:
            return "掉入熔岩";
        case FailReason::CircleSaw:
            return "被电锯摧毁";
    }
    return "未知原因??";
}

std::string DailyTaskSO::GetDeathTitle(FailReason reason) {
    switch (reason) {
        case FailReason::Crash:
            return "Crash";
        case FailReason::TrainDefeat:
            return "Lose To a Train";
        case FailReason::RaceDefeat:
            return "Lose a Race";
        case FailReason::Spikes:
            return "Get Skewered";
        case FailReason::KillZoned:
            return "Fall Out Of Bounds";
        case FailReason::Drawned:
            return "Drown";
        case FailReason::Squeezed:
            return "Get Squeezed to Death";
        case FailReason::Electrified:
            return "Get Electrified";
        case FailReason::Lava:
            return "Swim In Lava";
        case FailReason::CircleSaw:
            return "Get Sawn";
    }
    return "Fail Somehow Thats Not Listed??";
}
