#!/usr/bin/env python3
"""Writes the cups and their drivers: one settings file per cup (its rounds as
level indexes of racing levels, name, theme, difficulty), the list of cups in
unlock order, and one driver identity per computer driver and for the player.

The racing levels' car spots name these driver files (tools/levels); a driver
keeps its id over every round of a cup, so its points add up.

    python3 tools/cups/make_cups.py [--check]
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# Driver file name -> id. The player is one driver among the four.
DRIVERS = {"Player": 0, "Eetu": 1, "Sanni": 2, "Kalle": 3}

# Cars by their saved values (core/Car.h).
CAMARO, CHARGER, HOTROD, VETTE = 0, 1, 2, 4
# Themes (core/Theme.h) and difficulties (core/Difficulty.h) by value.
LA, BEACH, SPANISH_TOWN = 2, 5, 11
EASY, MEDIUM, HARD = 1, 3, 5

CUPS = [
    # id (key of the kept placement), theme, rounds (level indexes), name, difficulty,
    # recommended car, banned cars, gem reward
    (1, LA, [4, 8, 15], "日落杯", EASY, CHARGER, [], 5),
    (2, BEACH, [8, 15, 22], "海岸杯", MEDIUM, VETTE, [], 10),
    (3, SPANISH_TOWN, [22, 15, 8, 4], "斗牛杯", HARD, HOTROD, [CAMARO], 15),
]


def files():
    out = {}
    for name, driver_id in DRIVERS.items():
        out["settings/drivers/%s.json" % name] = {"type": "DriverDataSO", "fields": {"DriverID": driver_id}}
    for i, (cup_id, theme, rounds, name, difficulty, car, banned, gems) in enumerate(CUPS):
        out["settings/cups/Cup%d.json" % i] = {"type": "CupDataSO", "fields": {
            "CupID": cup_id, "Theme": theme, "levelIDsInCup": rounds, "CupName": name,
            "Difficulty": difficulty, "RecommendedCar": car, "BannedCars": banned, "GemReward": gems,
            "RecommendedCarIsOnlyPossibleCar": False}}
    out["settings/CupDataHandler.json"] = {"type": "CupDataHandlerSO", "fields": {
        "CupDatasArray": ["settings/cups/Cup%d" % i for i in range(len(CUPS))]}}
    return out


def text(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, doc in files().items():
        full = os.path.join(ROOT, path)
        if check:
            try:
                with open(full, encoding="utf-8") as f:
                    if f.read() != text(doc):
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text(doc))
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
