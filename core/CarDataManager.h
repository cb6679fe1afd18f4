#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/CarPart.h"
#include "core/CarPartData.h"
#include "core/CarPartStorageSO.h"
#include "core/CarUpgradeStorage.h"
#include "core/Currency.h"
#include "core/PriceData.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// The car catalogue: which item id stands for each car and part, what the
/// player owns (the profile's owned items), which part of each category is
/// fitted to each car (the save store's per-car arrays), the built-in car
/// prices, the engine upgrade prices and the cars that secret keys open.
class CarDataManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarDataManager>& f) {
        f("CarPartStorageSO", &CarDataManager::CarPartStorageSO);
        f("carUpgradeStorage", &CarDataManager::carUpgradeStorage);
    }

    static constexpr int NumberOfCars = static_cast<int>(Car::NumberOfCars);

    /// The first created manager; later copies stay idle.
    static CarDataManager* Instance;

    engine::AssetRef<::CarPartStorageSO> CarPartStorageSO;
    /// The cars' upgrade tables; every level start asks it for the player car's bonuses.
    engine::AssetRef<CarUpgradeStorage> carUpgradeStorage;

    /// The manager's upgrade tables; null without a manager or a table.
    static const CarUpgradeStorage* UpgradeStorage();
    /// The bonuses of the car's bought upgrade level (CarStatType order); zeros without.
    static CarUpgradeStorage::Bonuses GetUpgradeLevelBonuses(Car car);

    std::map<int, Car> carIDs;
    std::map<Car, int> carIDsReverse;
    std::map<int, CarPartData> carPartIDs;
    /// Per car and category the part ids by index; a missing index holds -1.
    std::map<Car, std::map<CarPart, std::vector<int>>> carPartIDsSorted;

    /// Fills the maps from the catalogue; a car listed under two ids keeps the first (logged).
    void BuildMaps(const ::CarPartStorageSO& storage);

    // Catalogue and ids.
    /// A car the catalogue lacks gets FerrariBerlinetta's id; -1 (logged) when that is missing too.
    int GetCarItemID(Car car) const;
    /// The id at that index of the car's category (-1 for a hole); -1 (logged) when there is no such entry.
    int GetCarPartID(Car car, CarPart part, int index) const;
    /// Holes included; 0 for a car without parts; a car without the category
    /// still has its stock tire and paint job.
    int GetNumberOfCarParts(Car car, CarPart part) const;
    /// The records of the ids the catalogue knows, in the given order.
    std::vector<CarPartData> GetCarPartDatas(const std::vector<int>& ids) const;
    bool DoesCarPartExist(int id) const { return carPartIDs.contains(id); }
    std::string GetCharForCarId(int id) const;
    std::vector<int> GetCarIdListFromString(const std::string& text) const;

    // Fitted parts.
    /// The test-drive car while a test drive runs, else the chosen car.
    static Car CurrentCar();
    /// The ids of the parts above stock fitted to the chosen car, in category
    /// order; none while a test drive runs.
    std::optional<std::vector<int>> CurrentCarParts() const;
    /// The category's per-car array; none for a value outside the categories.
    static std::optional<std::vector<int>> GetCurrentPartArray(CarPart part);
    /// The fitted index; 0 when nothing is stored for the car.
    static int GetCurrentCarPart(Car car, CarPart part);
    /// Stores the fitted index (the save store writes at once).
    static void SetCurrentPart(Car car, CarPart part, int index);
    static void SetCurrentCarPart(Car car, CarPart part, int index) { SetCurrentPart(car, part, index); }

    // Ownership.
    bool GetIsCarOpen(Car car) const;
    /// Records the car as bought; the caller has charged the price.
    void SetCarOpen(Car car) const;
    /// Owned cars in enumeration order, never the police car, the motorbike or the monster pickup.
    std::vector<Car> GetAllOwnedCars() const;
    /// The stock part (index 0) is always owned.
    bool GetPartOpen(Car car, CarPart part, int index) const;
    /// Fits the part and records it as bought; the caller has charged the price.
    void PurchaseCarPart(Car car, CarPart part, int index) const;
    static Currency GetCurrencyForCarPart(Car car, CarPart part, int index);
    static int GetPriceForCarPart(Car car, CarPart part, int index);

    // Prices and keys.
    /// In the car's purchase currency; 100 for a value outside the cars.
    static int GetCarPrice(Car car) { return EDITOR_ONLY_GetCarPriceForPF(car); }
    static int EDITOR_ONLY_GetCarPriceForPF(Car car);
    static Currency GetCarPurchaseCurrency(Car car) { return car == Car::Monster ? Currency::Key : Currency::Gem; }
    /// The key total that opens the car; 0 for cars that keys do not open.
    static int GetCarKeyOpenAmount(Car car);
    static bool DoesCarOpenAlsoWithKeys(Car car) { return GetCarKeyOpenAmount(car) > 0; }
    static std::array<Car, 4> GetAllCarsThatOpenUsingKeys();
    static Car GetCarThatOpensAtKeyAmountOrNone(int amount);
    /// The key car with the smallest threshold above amount; None when there is none.
    static Car GetCarThatOpensNextAfterKeyAmountOrNone(int amount);
    /// The Monster stays out of sight until enough keys are found to open it.
    static bool GetCarIsHidden(Car car);
    /// Opens the key cars of the garage that the key total now reaches.
    void CheckShouldOpenKeyCars() const;
    /// The price of an engine level: coins up to level 3, gems above, levels past 6 as 6.
    static PriceData EDITOR_ONLY_GetCarEnginePriceForPF(Car car, int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The save store's chosen car, also during a test drive.
    static Car ChosenCar();
    /// The profile's owned items; null without a profile.
    static const std::vector<int>* OwnedItems();
    static int TotalNumberOfSecretsCollected();
};
