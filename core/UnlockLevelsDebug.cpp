/*
 * Opens levels by setting the unlocked column count to 500, then logs it.
 */
#include "core/UnlockLevelsDebug.h"

#include "core/OptionsHelper.h"
#include "engine/runtime/Log.h"

void UnlockLevelsDebug::UnlockLevels() {
    OptionsHelper::SetColumnsUnlocked(kAllColumns);
    engine::Log::Info("Levels unlocked debug");
}
