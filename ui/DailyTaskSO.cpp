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

void ReplaceAll(std::string& text, std::string_view mark, const std::string& with) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

std::string Hex(const engine::Color& c) {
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
    if (i < AmountsNeededForCompletion.size()) return AmountsNeededForCompletion[i];
    return AmountsNeededForCompletion.empty() ? 0 : AmountsNeededForCompletion[0];
}

std::string DailyTaskSO::GetTaskDescription(int CurrentAmount, DailyTaskDifficulty, const std::string& SpecificLevelId,
                                            int overrideAmount, bool, bool getAmount, bool isShort) const {
    const DailySettingsSO* settings = dailySettingsSO ? dailySettingsSO.Get() : owner;
    const std::string level =
        "<color=" + Hex(settings ? settings->seasonTaskHighlightColor_Level : engine::Color()) + ">";
    const std::string amount =
        "<color=" + Hex(settings ? settings->seasonTaskHighlightColor_Amount : engine::Color()) + ">";
    auto levelText = [&](int gon) {
        const std::string code = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelCode(gon) : "";
        return level + " 关卡 " + code + "</color>";
    };
    auto amountText = [&](int value) { return amount + std::to_string(value) + "</color>"; };
    std::string text = isShort ? ShortDescription : Description;
    const int id = ParseId(SpecificLevelId);
    switch (OwnTaskType) {
        case DailyTaskType::PlayWithSpecificCar:
            ReplaceAll(text, "!!!", amount + CarExtensionMethods::GetName(static_cast<Car>(id)) + "</color>");
            break;
        case DailyTaskType::DieSpecificWay:
            ReplaceAll(text, "!!!", GetDeathText(static_cast<FailReason>(id)));
            break;
        case DailyTaskType::PlayGameMode:
            ReplaceAll(text, "!!!", level + ModeName(id) + "</color>");
            break;
        default:
            if (OwnTaskType == DailyTaskType::SpeedRunSpecificLevel || SpecificLevelId != "-1") {
                ReplaceAll(text, "!!!", levelText(id));
                if (overrideAmount != -1) ReplaceAll(text, ";;;", amountText(overrideAmount));
            } else {
                ReplaceAll(text, "!!!", amountText(overrideAmount));
            }
            break;
    }
    if (getAmount) text += " " + GetAmountText(CurrentAmount, overrideAmount, false);
    return text;
}

std::string DailyTaskSO::GetTitle(int amount) const {
    if (OwnTaskType == DailyTaskType::PlayWithSpecificCar) return "";
    std::string title = TitleText;
    ReplaceAll(title, "!!!", std::to_string(amount));
    return title;
}

std::string DailyTaskSO::GetAmountText(int CurrentAmount, int overrideAmount, bool overrideComplete) const {
    if (OwnTaskType == DailyTaskType::SpeedRunSpecificLevel) return overrideComplete ? "1/1" : "0/1";
    return std::to_string(std::min(CurrentAmount, overrideAmount)) + "/" + std::to_string(overrideAmount);
}

std::string DailyTaskSO::GetDeathText(FailReason reason) {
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
