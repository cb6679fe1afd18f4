/*
 * Links cars and their parts to item ids, and from there to prices, ownership and what is fitted.
 * Awake builds the lookup maps from the catalogue, and the id lookups depend on them. Ownership is
 * a search for the id in the player's profile data, and purchases go out by id through
 * PlayfabManager. Fitted parts are kept apart from ownership, in the save store, as one array per
 * category with a slot per car. During a test drive the test car stands in for the chosen one.
 */
#include "core/CarDataManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CarExtensionMethods.h"
#include "core/CarPartMethods.h"
#include "core/CarPartTierExtensionMethods.h"
#include "core/GarageCarTypes.h"
#include "core/ItemDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/TestDriveState.h"

CarDataManager* CarDataManager::Instance = nullptr;

namespace {

// Indexed by the numeric value of Car, so the order must follow the enum. A missing entry at the
// end would compile and read as 0.
constexpr std::array<int, CarDataManager::NumberOfCars> CarPrices = {
    25,  0,  80,   100,  400, 100, 225, 350,  40,   60,  1500, 2500, 125, 1000, 300,  500, 100,
    750, 50, 5000, 2500, 600, 120, 450, 7000, 1200, 750, 35,   40,   150, 175,  3500, 65,  75,
};

// Each car with the number of collected secrets that opens it. The amounts are not sorted, so the
// lookups scan the whole table.
constexpr std::array<std::pair<Car, int>, 4> KeyCars = {{
    {Car::Monster, 100},
    {Car::Fastback, 25},
    {Car::Countach, 500},
    {Car::Bluesmobile, 50},
}};

// Share of the base price by engine level. Levels 5 and 6 cost the same, and entry 0 is not
// reached because level 0 returns early.
constexpr std::array<float, 7> EngineFactors = {0.0f, 0.25f, 0.35f, 0.5f, 0.75f, 1.0f, 1.0f};

using PartArrayGetter = std::vector<int> (LocalDataManager::*)() const;
using PartArraySetter = void (LocalDataManager::*)(const std::vector<int>&);

// The save store's per-car array of each category, in category order.
constexpr std::array<std::pair<PartArrayGetter, PartArraySetter>, 8> PartArrays = {{
    {&LocalDataManager::CurrentEngine, &LocalDataManager::SetCurrentEngine},
    {&LocalDataManager::CurrentPaintjob, &LocalDataManager::SetCurrentPaintjob},
    {&LocalDataManager::CurrentSpoiler, &LocalDataManager::SetCurrentSpoiler},
    {&LocalDataManager::CurrentExhaust, &LocalDataManager::SetCurrentExhaust},
    {&LocalDataManager::CurrentTire, &LocalDataManager::SetCurrentTire},
    {&LocalDataManager::CurrentHoodOrnaments, &LocalDataManager::SetCurrentHoodOrnaments},
    {&LocalDataManager::CurrentFrontBumpers, &LocalDataManager::SetCurrentFrontBumpers},
    {&LocalDataManager::CurrentAccessories, &LocalDataManager::SetCurrentAccessories},
}};

// The enum value doubles as the index into PartArrays, so it has to be checked before each use
// there.
bool IsCategory(CarPart part) {
    const int value = static_cast<int>(part);
    return value >= 0 && value < static_cast<int>(PartArrays.size());
}

bool IsCar(Car car) {
    const int value = static_cast<int>(car);
    return value >= 0 && value < CarDataManager::NumberOfCars;
}

// A null list, meaning no profile data, counts as owning nothing.
bool Contains(const std::vector<int>* ids, int id) {
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

// Nearest integer, halves to the even neighbour.
float RoundHalfToEven(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    // Only exact halves get here: 2.5 becomes 2 and 3.5 becomes 4.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace

void CarDataManager::Awake() {
    // A second manager leaves the first in place and builds no maps of its own.
    if (Instance) return;
    Instance = this;
    if (!CarPartStorageSO) {
        MyLog::Error("CarDataManager has no item catalogue");
        return;
    }
    BuildMaps(*CarPartStorageSO);
}

void CarDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CarDataManager::BuildMaps(const ::CarPartStorageSO& storage) {
    carIDs = storage.GetCarData();
    carIDsReverse.clear();
    for (const auto& [id, car] : carIDs) {
        // emplace does not overwrite, so the first id met for a car is kept and a later one is
        // only logged.
        if (!carIDsReverse.emplace(car, id).second) {
            MyLog::Error(CarExtensionMethods::GetEnumName(car) + " is listed under the item ids " +
                         std::to_string(carIDsReverse[car]) + " and " + std::to_string(id));
        }
    }
    carPartIDs = storage.GetCarPartData();
    carPartIDsSorted.clear();
    for (const auto& [id, part] : carPartIDs) {
        if (part.Index < 0) {
            MyLog::Error("Part " + std::to_string(id) + " has the negative index " + std::to_string(part.Index));
            // Cast to size_t, a negative index would become huge and the resize below would fail.
            continue;
        }
        std::vector<int>& ids = carPartIDsSorted[part.Car][part.CarPart];
        // Gaps are filled with -1: parts with indices 1 and 3 give {-1, id, -1, id}. Callers must
        // therefore test the id even when the index is in range.
        if (ids.size() <= static_cast<std::size_t>(part.Index))
            ids.resize(static_cast<std::size_t>(part.Index) + 1, -1);
        ids[static_cast<std::size_t>(part.Index)] = id;
    }
}

int CarDataManager::GetCarItemID(Car car) const {
    if (const auto it = carIDsReverse.find(car); it != carIDsReverse.end()) return it->second;
    // A car without an id of its own borrows this one's, so a result other than -1 does not prove
    // that the car is listed.
    if (const auto it = carIDsReverse.find(Car::FerrariBerlinetta); it != carIDsReverse.end()) return it->second;
    MyLog::Error("No item id for " + CarExtensionMethods::GetEnumName(car));
    return -1;
}

int CarDataManager::GetCarPartID(Car car, CarPart part, int index) const {
    const auto carIt = carPartIDsSorted.find(car);
    if (carIt != carPartIDsSorted.end()) {
        const auto partIt = carIt->second.find(part);
        if (partIt != carIt->second.end() && index >= 0 && index < static_cast<int>(partIt->second.size())) {
            // This can be -1 for a gap in the catalogue, and in that case nothing is logged.
            return partIt->second[static_cast<std::size_t>(index)];
        }
    }
    MyLog::Error("No " + CarPartMethods::GetEnumName(part) + " " + std::to_string(index) + " for " +
                 CarExtensionMethods::GetEnumName(car));
    return -1;
}

int CarDataManager::GetNumberOfCarParts(Car car, CarPart part) const {
    const auto carIt = carPartIDsSorted.find(car);
    if (carIt == carPartIDsSorted.end()) return 0;
    const auto partIt = carIt->second.find(part);
    if (partIt != carIt->second.end()) return static_cast<int>(partIt->second.size());
    // A car that has some parts listed, but none of this category, still counts one tire and one
    // paintjob. A car with no parts at all has already returned 0.
    return part == CarPart::Tire || part == CarPart::Paintjob ? 1 : 0;
}

std::vector<CarPartData> CarDataManager::GetCarPartDatas(const std::vector<int>& ids) const {
    std::vector<CarPartData> parts;
    for (const int id : ids) {
        if (const auto it = carPartIDs.find(id); it != carPartIDs.end()) parts.push_back(it->second);
    }
    return parts;
}

std::string CarDataManager::GetCharForCarId(int id) const {
    return CarPartStorageSO ? CarPartStorageSO->GetCharAccordingToCar(id) : "q";
}

std::vector<int> CarDataManager::GetCarIdListFromString(const std::string& text) const {
    return CarPartStorageSO ? CarPartStorageSO->GetCarListAccordinToString(text) : std::vector<int>{};
}

Car CarDataManager::ChosenCar() {
    return LocalDataManager::Instance ? static_cast<Car>(LocalDataManager::Instance->CurrentCar()) : Car::Charger;
}

Car CarDataManager::CurrentCar() { return TestDriveState::IsTestDriving ? TestDriveState::TestDriveCar : ChosenCar(); }

std::optional<std::vector<int>> CarDataManager::CurrentCarParts() const {
    // No value means the question does not apply, unlike an empty list, which means nothing beyond
    // the stock parts is fitted.
    if (TestDriveState::IsTestDriving) return std::nullopt;
    const Car car = ChosenCar();
    std::vector<int> ids;
    for (int category = 0; category < static_cast<int>(PartArrays.size()); ++category) {
        const CarPart part = static_cast<CarPart>(category);
        const int index = GetCurrentCarPart(car, part);
        // Index 0 is the stock part. GetCurrentCarPart also gives 0 when the save store or the
        // slot is missing, so those are left out too.
        if (index <= 0) continue;
        // A fitted index the catalogue no longer has is left out rather than sent as a bogus id.
        const int id = GetCarPartID(car, part, index);
        if (id >= 0) ids.push_back(id);
    }
    return ids;
}

std::optional<std::vector<int>> CarDataManager::GetCurrentPartArray(CarPart part) {
    if (!IsCategory(part) || !LocalDataManager::Instance) return std::nullopt;
    // The getter returns the array by value, so a change takes effect only when it is handed to
    // the matching setter.
    return (LocalDataManager::Instance->*PartArrays[static_cast<std::size_t>(part)].first)();
}

int CarDataManager::GetCurrentCarPart(Car car, CarPart part) {
    const std::optional<std::vector<int>> array = GetCurrentPartArray(part);
    const int slot = static_cast<int>(car);
    if (!array || slot < 0 || slot >= static_cast<int>(array->size())) return 0;
    return (*array)[static_cast<std::size_t>(slot)];
}

void CarDataManager::SetCurrentPart(Car car, CarPart part, int index) {
    // Reads the whole category, changes one slot and writes everything back, leaving the other
    // cars' parts as they were. A returned array also proves that the category and the save store
    // are valid, which the setter call relies on.
    std::optional<std::vector<int>> array = GetCurrentPartArray(part);
    const int slot = static_cast<int>(car);
    if (!array || slot < 0 || slot >= static_cast<int>(array->size())) {
        MyLog::Error("Cannot fit " + CarPartMethods::GetEnumName(part) + " " + std::to_string(index) + " to " +
                     CarExtensionMethods::GetEnumName(car));
        return;
    }
    (*array)[static_cast<std::size_t>(slot)] = index;
    (LocalDataManager::Instance->*PartArrays[static_cast<std::size_t>(part)].second)(*array);
}

const std::vector<int>* CarDataManager::OwnedItems() {
    // Points into the live profile data rather than at a copy, so use it at once and do not store
    // it.
    return PlayfabDataManager::Instance ? &PlayfabDataManager::Instance->PlayerData.OwnedItems : nullptr;
}

bool CarDataManager::GetIsCarOpen(Car car) const {
    // Only real cars: anything else would fall back to another car's id.
    return IsCar(car) && Contains(OwnedItems(), GetCarItemID(car));
}

const CarUpgradeStorage* CarDataManager::UpgradeStorage() {
    return Instance ? Instance->carUpgradeStorage.Get() : nullptr;
}

CarUpgradeStorage::Bonuses CarDataManager::GetUpgradeLevelBonuses(Car car) {
    const CarUpgradeStorage* storage = UpgradeStorage();
    return storage ? storage->GetUpgradeLevelBonuses(car) : CarUpgradeStorage::Bonuses{0, 0, 0, 0};
}

void CarDataManager::SetCarOpen(Car car) const {
    if (!PlayfabManager::Instance) {
        MyLog::Error("No profile operations: " + CarExtensionMethods::GetEnumName(car) + " cannot be opened");
        return;
    }
    PlayfabManager::Instance->BuyItem(GetCarItemID(car));
}

std::vector<Car> CarDataManager::GetAllOwnedCars() const {
    std::vector<Car> cars;
    for (int value = 0; value < NumberOfCars; ++value) {
        const Car car = static_cast<Car>(value);
        // These three are left out even when their ids are owned.
        if (car == Car::Cop || car == Car::Mopo || car == Car::MonsterPickup) continue;
        if (GetIsCarOpen(car)) cars.push_back(car);
    }
    return cars;
}

bool CarDataManager::GetPartOpen(Car car, CarPart part, int index) const {
    // The stock part is open for every car. This must come before the id lookup, since the
    // catalogue may have no entry for index 0.
    if (index == 0) return true;
    const int id = GetCarPartID(car, part, index);
    return id >= 0 && Contains(OwnedItems(), id);
}

void CarDataManager::PurchaseCarPart(Car car, CarPart part, int index) const {
    const int id = GetCarPartID(car, part, index);
    // Checked before fitting, so a part the catalogue does not know is neither fitted nor bought.
    if (id < 0) return;
    // Fitted locally first. The part stays fitted even when there is no PlayfabManager to record
    // the purchase.
    SetCurrentPart(car, part, index);
    if (!PlayfabManager::Instance) {
        MyLog::Error("No profile operations: part " + std::to_string(id) + " is fitted but not recorded");
        return;
    }
    PlayfabManager::Instance->BuyItem(id);
}

Currency CarDataManager::GetCurrencyForCarPart(Car car, CarPart part, int index) {
    if (!ItemDataManager::Instance) {
        MyLog::Error("No item catalogue: the currency of a part is unknown");
        return Currency::Coin;
    }
    return ItemDataManager::Instance->GetCarPartCurrency(car, part, index);
}

int CarDataManager::GetPriceForCarPart(Car car, CarPart part, int index) {
    if (!ItemDataManager::Instance) {
        MyLog::Error("No item catalogue: the price of a part is unknown");
        return CarPartTierExtensionMethods::UnknownPrice;
    }
    return ItemDataManager::Instance->GetCarPartPrice(car, part, index);
}

int CarDataManager::EDITOR_ONLY_GetCarPriceForPF(Car car) {
    return IsCar(car) ? CarPrices[static_cast<std::size_t>(car)] : 100;
}

int CarDataManager::GetCarKeyOpenAmount(Car car) {
    for (const auto& [keyCar, amount] : KeyCars) {
        if (keyCar == car) return amount;
    }
    // 0 marks a car that keys do not open, and CheckShouldOpenKeyCars relies on it.
    return 0;
}

std::array<Car, 4> CarDataManager::GetAllCarsThatOpenUsingKeys() {
    std::array<Car, 4> cars{};
    for (std::size_t i = 0; i < KeyCars.size(); ++i) cars[i] = KeyCars[i].first;
    return cars;
}

Car CarDataManager::GetCarThatOpensAtKeyAmountOrNone(int amount) {
    for (const auto& [car, threshold] : KeyCars) {
        // Exact matches only: 50 gives Bluesmobile, 51 gives None.
        if (threshold == amount) return car;
    }
    return Car::None;
}

Car CarDataManager::GetCarThatOpensNextAfterKeyAmountOrNone(int amount) {
    Car next = Car::None;
    int nextThreshold = 0;
    for (const auto& [car, threshold] : KeyCars) {
        // Keeps the lowest threshold strictly above the amount. For 30, Monster (100) is taken
        // first, Fastback (25) is too low, Countach (500) is higher, and Bluesmobile (50) replaces
        // Monster. For 500 or more nothing qualifies and None is returned.
        if (threshold > amount && (next == Car::None || threshold < nextThreshold)) {
            next = car;
            nextThreshold = threshold;
        }
    }
    return next;
}

int CarDataManager::TotalNumberOfSecretsCollected() {
    if (!PlayfabDataManager::Instance) return 0;
    int total = 0;
    for (const auto& [level, keys] : PlayfabDataManager::Instance->PlayerData.SecretCollectibles) {
        total += static_cast<int>(keys.size());
    }
    return total;
}

bool CarDataManager::GetCarIsHidden(Car car) {
    // Monster is the only car that can be hidden, and it shows once the collected secrets reach
    // its price.
    return car == Car::Monster && TotalNumberOfSecretsCollected() < GetCarPrice(Car::Monster);
}

void CarDataManager::CheckShouldOpenKeyCars() const {
    const int total = TotalNumberOfSecretsCollected();
    for (const Car car : GarageCarTypes) {
        const int threshold = GetCarKeyOpenAmount(car);
        // Without the threshold test every ordinary car would pass, since any total is at least 0.
        // Cars already owned are skipped so that they are not bought again.
        if (threshold <= 0 || GetIsCarOpen(car)) continue;
        if (total >= threshold) SetCarOpen(car);
    }
}

// Takes a share of half the car's price and rounds it to a tidy step. For a price of 225 the base
// is 112: level 2 gives 0.35 * 112 * 100 = 3920, cut to 3900 coins, and level 4 gives 84, cut to
// 80 gems.
PriceData CarDataManager::EDITOR_ONLY_GetCarEnginePriceForPF(Car car, int level) {
    if (level <= 0) return {Currency::Gem, 0};
    const int price = GetCarPrice(car);
    // Integer halving with a floor of 20, so cheap and free cars still have engine prices. A price
    // of 40 also gives 20, so there is no jump at the limit.
    const int base = price > 39 ? price / 2 : 20;
    // Levels above 6 are priced as 6, which keeps the index inside EngineFactors.
    const int i = std::min(level, 6);
    float a = EngineFactors[static_cast<std::size_t>(i)] * static_cast<float>(base);
    Currency currency = Currency::Gem;
    // Levels 1 to 3 are sold for coins at 100 times the gem amount, higher ones for gems.
    if (i <= 3) {
        a *= 100.0f;
        currency = Currency::Coin;
    }
    const int n = static_cast<int>(a);
    int unit = 1000;
    int value = 0;
    // Only this band rounds to the nearest step; the larger ones cut down. It works on `a`, not
    // the truncated `n`: a price of 100 at level 4 gives 37.5, which is 7.5 steps of 5, rounded to
    // 8, so 40 gems.
    if (n <= 49) {
        unit = 5;
        value = static_cast<int>(RoundHalfToEven(a / 5.0f));
    } else if (n <= 999) {
        unit = 10;
        value = static_cast<int>(a / 10.0f);
    } else if (n <= 9999) {
        unit = 100;
        value = static_cast<int>(a / 100.0f);
    } else {
        // Uses the starting unit of 1000: a price of 1500 at level 2 gives 26250, cut to 26000
        // coins.
        value = static_cast<int>(a / 1000.0f);
    }
    return {currency, unit * value};
}
