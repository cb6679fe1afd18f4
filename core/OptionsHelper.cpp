/*
 * Passes typed reads and writes on to the current engine::PreferencesStore, fetched anew at each
 * call. Booleans travel as ints, so SetInt and SetBool on one key write the same kind of entry.
 */
#include "core/OptionsHelper.h"

#include "engine/io/PreferencesStore.h"

int OptionsHelper::GetInt(std::string_view key, int defaultValue) {
    return engine::PreferencesStore::Current().GetInt(key, defaultValue);
}

void OptionsHelper::SetInt(std::string_view key, int value) { engine::PreferencesStore::Current().SetInt(key, value); }

bool OptionsHelper::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same route as a stored value: with no entry, true becomes 1 and
    // compares equal, while a stored 2 reads false even when the default is true.
    return engine::PreferencesStore::Current().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void OptionsHelper::SetBool(std::string_view key, bool value) {
    engine::PreferencesStore::Current().SetInt(key, value ? 1 : 0);
}

std::string OptionsHelper::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PreferencesStore::Current().GetString(key, defaultValue);
}

void OptionsHelper::SetString(std::string_view key, std::string value) {
    engine::PreferencesStore::Current().SetString(key, std::move(value));
}

bool OptionsHelper::HasSetShadowsAndroid() { return engine::PreferencesStore::Current().HasKey("useShadowsAndroid"); }
