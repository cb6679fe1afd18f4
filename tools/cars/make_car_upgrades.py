#!/usr/bin/env python3
"""Writes the garage cars' upgrade tables from the part catalogue:

  resources/settings/cars/CarUpgradeStorage.json   per car: its levels, the parts
      each level fits (the car's own ids, the whole look at that level), the
      cumulative bonuses and the prices
  resources/settings/cars/CarUpgradeSettings.json  adverts a partial upgrade of
      each level needs

    python3 tools/cars/make_car_upgrades.py [--check]

Every level fits a part of the kinds the upgrade sequence knows, in its order
(engine, accessories, paint job, tire, spoiler, exhaust); a car that lacks a
kind skips it. Bonuses grow with the level and prices rise with it."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
CATALOGUE = os.path.join(ROOT, "settings", "CarPartStorage.json")
STORAGE = os.path.join(ROOT, "settings", "cars", "CarUpgradeStorage.json")
SETTINGS = os.path.join(ROOT, "settings", "cars", "CarUpgradeSettings.json")

# core/Car.h
CAR_VALUES = {
    "Camaro": 0, "Charger": 1, "HotRod": 2, "Vette": 4, "Monster": 5, "Mercury": 6, "CoolRod": 7,
    "Fastback": 8, "Roadrunner": 9, "Schoolbus": 10, "Countach": 11, "Bluesmobile": 12, "Pantera": 13,
    "Delorean": 14, "Demon": 15, "Catalina": 16, "Pickup": 18, "Impala": 20, "Viper": 21, "Mustang": 22,
    "CorvetteC7": 23, "Toronado": 24, "Ferrari330P4": 25, "FerrariBerlinetta": 26, "HippieVan": 27,
    "ZerkAstonMartin": 28, "Testarossa": 29, "Bandit": 30, "Bugatti": 31, "Pickup_1954": 32,
    "Pickup_1954_monster": 33,
}
# core/GarageCarTypes.h
GARAGE = ["Charger", "Impala", "Camaro", "HippieVan", "Fastback", "ZerkAstonMartin", "Pickup", "Roadrunner",
          "Pickup_1954", "Toronado", "Pickup_1954_monster", "Mustang", "Catalina", "Bluesmobile", "Testarossa",
          "Bandit", "Delorean", "CoolRod", "HotRod", "Mercury", "Vette", "CorvetteC7", "Demon", "Viper",
          "FerrariBerlinetta", "Pantera", "Ferrari330P4", "Monster", "Schoolbus", "Countach", "Bugatti"]
# core/CarPart.h values, in the order the upgrade sequence fits them.
ENGINE, PAINTJOB, SPOILER, EXHAUST, TIRE, ACCESSORIES = 0, 1, 2, 3, 4, 7
UPGRADE_ORDER = [ENGINE, ACCESSORIES, PAINTJOB, TIRE, SPOILER, EXHAUST]

LEVELS = 12
HORSE_POWER_MAX, FLIP_MAX, TOP_SPEED_MAX = 0.30, 0.15, 0.10
FORCED_ADS, AD_CHOICE = 5, 5
# Adverts for a partial upgrade of levels 0-9; levels 5-9 are bought in parts.
PARTIAL_ADS = [1, 1, 1, 1, 1, 2, 3, 3, 4, 5]


def car_parts(catalogue):
    """Per car value and kind, the part ids by index above stock."""
    parts = {}
    f = catalogue["fields"]
    for key, value in zip(f["KeysParts"], f["ValuesParts"]):
        if value["Index"] <= 0:
            continue
        parts.setdefault(value["Car"], {}).setdefault(value["CarPart"], []).append((value["Index"], key))
    for kinds in parts.values():
        for kind in kinds:
            kinds[kind] = [k for _, k in sorted(kinds[kind])]
    return parts


def table(name, parts):
    kinds = [k for k in UPGRADE_ORDER if parts.get(k)]
    fitted = {}
    used = {k: 0 for k in kinds}
    levels = []
    step = 0
    for level in range(LEVELS):
        # The next kind in the order that still has a better part; the look so far stays on.
        for _ in range(len(kinds)):
            kind = kinds[step % len(kinds)] if kinds else None
            step += 1
            if kind is not None and used[kind] < len(parts[kind]):
                fitted[kind] = parts[kind][used[kind]]
                used[kind] += 1
                break
        share = (level + 1) / LEVELS
        levels.append({
            "UpgradeName": "%s %d" % (name, level + 2),
            "UnlockedItems": [fitted[k] for k in UPGRADE_ORDER if k in fitted],
            "HorsePowerOnLevel": round(HORSE_POWER_MAX * share, 4),
            "FlipSpeedOnLevel": round(FLIP_MAX * share, 4),
            "TopSpeedBonusOnLevelPercentage": round(TOP_SPEED_MAX * share, 4),
            "GemPrice": 5 + 3 * level,
            "CointPrice": int(round(400 * 1.3 ** level, -1)),
        })
    return {
        "Name": name, "CarType": CAR_VALUES[name],
        "MaximumHorsePowerBonus": HORSE_POWER_MAX, "MaximumTopSpeedBonus": TOP_SPEED_MAX,
        "MaximumSpinSpeedBonus": FLIP_MAX, "MaximumGemPrice": levels[-1]["GemPrice"],
        "MaximumCoinPrice": levels[-1]["CointPrice"], "ForcedAdsUntilLevel": FORCED_ADS,
        "AdOfferedAsAChoiseUntilLevel": AD_CHOICE, "ListOfUpgrades": levels,
    }


def render(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    with open(CATALOGUE, encoding="utf-8") as f:
        parts = car_parts(json.load(f))
    storage = {"type": "CarUpgradeStorage", "fields": {
        "AllCarUpgrades": [table(name, parts.get(CAR_VALUES[name], {})) for name in GARAGE],
        "DefaultMaximumGemPrice": 40, "DefaultMaximumCoinPrice": 7000,
        "DefaultAdForceUntilLevel": FORCED_ADS, "DefaultAdGivenAsAChoiseLevel": AD_CHOICE}}
    settings = {"type": "CarUpgradeSettingsSO", "fields": {"amountsOfPartialUpgradePartsPerUpgradeLevel": PARTIAL_ADS}}
    stale = []
    for path, obj in ((STORAGE, storage), (SETTINGS, settings)):
        text = render(obj)
        if check:
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()
