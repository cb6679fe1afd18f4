#include "ui/GameUI.h"

GameUI* GameUI::Instance = nullptr;

void GameUI::Awake() { Instance = this; }

void GameUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameUI::OnCarDied(const std::string&, bool) {}
void GameUI::SetCheckpointText() {}
void GameUI::RestartPressed() {}
void GameUI::SetEvent(bool) {}
void GameUI::ShowLevelNameAtStart() {}
void GameUI::CheckIfRacingLevelUiVisible() {}
void GameUI::CheckIfCupLevelUiVisible() {}
void GameUI::CheckIfEndlessUiVisible() {}
void GameUI::StartCountdown(float) {}
void GameUI::StopCountdown() {}
void GameUI::SetTrainRaceText() {}
void GameUI::ShowText(const std::string&) {}
void GameUI::SetFlipText(bool, int) {}
void GameUI::OnCarCrossesFinishLine(const std::string&, float, int, bool) {}
void GameUI::OnRecordTimeChecked(float, float, bool, bool) {}
void GameUI::OnEndlessModeDeath() {}
void GameUI::SetSuccessBonusAmounts(int, int) {}
