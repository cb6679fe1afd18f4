/*
 * Writes the shared set-up error; the constant false lets callers log and leave in one statement.
 */
#include "level_objects/LevelObjectCars.h"

#include <string>

#include "core/MyLog.h"
#include "engine/scene/GameObject.h"

bool LevelObjectCars::Refuse(const engine::GameObject& object, const char* type, const char* missing) {
    MyLog::Error(std::string(type) + " on \"" + object.Name() + "\" has no " + missing + ": it does nothing");
    return false;
}
