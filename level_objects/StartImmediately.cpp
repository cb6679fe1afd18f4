/*
 * Waits in a routine for the end of the frame, then tells the level, if there is one, to start.
 */
#include "level_objects/StartImmediately.h"

#include "engine/runtime/Waits.h"
#include "level/LevelController.h"

void StartImmediately::Start() { StartRoutine(StartAtEndOfFrame()); }

engine::Routine StartImmediately::StartAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    if (LevelController* level = LevelController::Instance) level->StartImmediately();
}
