/*
 * On enabling, copies the level's fail reason and puts one fixed caption into the text that Start
 * looked up; the reason does not change the wording.
 */
#include "ui/FailText.h"

#include "engine/math/Random.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"

void FailText::Describe(engine::Fields<FailText>&) {}

void FailText::Start() {
    failText = GetComponent<engine::Text>();
    theFailReason = FailReason::Crash;
}

void FailText::OnEnable() {
    const LevelController* level = LevelController::Instance;
    if (!level) return;
    theFailReason = level->failReason;
    if (engine::Text* text = failText.Get()) text->text = "游戏失败";
}

std::string FailText::GetRandomStringFromArray(std::span<const std::string> array) {
    // An empty array has no index to draw, so it is answered before the draw.
    if (array.empty()) return "";
    return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
}
