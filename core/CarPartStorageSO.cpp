/*
 * Turns the catalogue's parallel key and value lists into maps and translates between car ids and
 * one-character codes. Position ties everything together: the key, the value and the code of a car
 * share one index, so reordering a single list reassigns ids or codes.
 */
#include "core/CarPartStorageSO.h"

#include <string_view>

#include "core/CarExtensionMethods.h"
#include "core/MyLog.h"

namespace {

template <class V>
std::map<int, V> Build(std::string_view table, const std::vector<int>& keys, const std::vector<V>& values) {
    std::map<int, V> result;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i >= values.size()) {
            MyLog::Error(std::string(table) + ": item id " + std::to_string(keys[i]) + " has no value");
            continue;
        }
        // emplace leaves an existing key alone, so the first value stays and the failed insert is
        // what reveals the duplicate.
        if (!result.emplace(keys[i], values[i]).second) {
            MyLog::Error(std::string(table) + ": item id " + std::to_string(keys[i]) + " is listed twice");
        }
    }
    return result;
}

}  // namespace

std::map<int, Car> CarPartStorageSO::GetCarData() const { return Build("Cars", KeysCars, ValuesCars); }

std::map<int, CarPartData> CarPartStorageSO::GetCarPartData() const { return Build("Parts", KeysParts, ValuesParts); }

std::map<int, ItemData> CarPartStorageSO::GetItemData() const { return Build("Items", KeysItems, ValuesItems); }

std::string CarPartStorageSO::GetCharAccordingToCar(int id) const {
    // Stops at the shorter list, so a car id beyond the last code also ends up as "q".
    for (std::size_t i = 0; i < KeysCars.size() && i < parseChars.size(); ++i) {
        if (KeysCars[i] == id) return std::string(1, parseChars[i]);
    }
    return "q";
}

std::vector<int> CarPartStorageSO::GetCarListAccordinToString(const std::string& text) const {
    std::vector<int> ids;
    for (const char c : text) {
        // Reverses GetCharAccordingToCar: the third code gives KeysCars[2]. Order and repeats of
        // the text carry over to the result.
        const std::size_t position = parseChars.find(c);
        if (position != std::string::npos && position < KeysCars.size()) ids.push_back(KeysCars[position]);
    }
    return ids;
}

void CarPartStorageSO::TestPrintAllCharsForCar() const {
    for (std::size_t i = 0; i < KeysCars.size() && i < ValuesCars.size(); ++i) {
        MyLog::GreenInfo(GetCharAccordingToCar(KeysCars[i]) + " == " + CarExtensionMethods::GetEnumName(ValuesCars[i]));
    }
}
