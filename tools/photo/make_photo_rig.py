#!/usr/bin/env python3
"""Adds the car photo renderer to resources/scenes/Base.json (objects 8350-8399,
replaced on every run): a spot far below the levels, where a copy of a car
stands for one frame, and the camera that photographs it, framed per car."""
import json
import pathlib

BASE = pathlib.Path(__file__).resolve().parents[2] / "resources/scenes/Base.json"
FIRST, LAST = 8350, 8399

# The car enumeration's values (core/Car.h).
CARS = {"Schoolbus": 10, "Monster": 5, "MonsterPickup": 19, "Pickup_1954_monster": 33, "HippieVan": 27,
        "Bluesmobile": 12}


def framing(car=0, y_angle=60.0, x_angle=15.0, distance=9.0, offset_y=-0.25, offset_x=0.0):
    return {"Car": car, "YAngle": y_angle, "XAngle": x_angle, "Distance": distance, "OffsetY": offset_y,
            "OffsetX": offset_x}


# Three quarters from the front right, a little from above; the big cars from further away.
DEFAULT = framing()
OVERRIDES = [
    framing(CARS["Schoolbus"], distance=16.0, offset_y=-0.9),
    framing(CARS["Monster"], distance=11.0, offset_y=-0.8),
    framing(CARS["MonsterPickup"], distance=11.0, offset_y=-0.8),
    framing(CARS["Pickup_1954_monster"], distance=11.0, offset_y=-0.8),
    framing(CARS["HippieVan"], distance=10.0, offset_y=-0.6),
    framing(CARS["Bluesmobile"], distance=10.0),
]

objects = [
    {"id": 8350, "name": "CarPhoto", "position": [0, -1000, 0], "components": [
        {"id": 8351, "type": "TakeCarPhoto",
         "fields": {"CarSpotTransform": 8352, "Cam": 8355, "DefaultCameraParameters": DEFAULT,
                    "OverrideCameraParameters": OVERRIDES, "Width": 342, "Height": 256}}]},
    {"id": 8352, "name": "CarSpot", "parent": 8350, "components": []},
    # Off while idle; a transparent background, so the picture lies on any panel.
    {"id": 8354, "name": "PhotoCamera", "parent": 8352, "components": [
        {"id": 8355, "type": "Camera", "enabled": False,
         "fields": {"fieldOfView": 30, "nearClipPlane": 0.3, "farClipPlane": 60, "clearFlags": 2,
                    "backgroundColor": [0, 0, 0, 0]}}]},
]
assert all(FIRST <= o["id"] <= LAST for o in objects)

# The file keeps its layout: the objects are split at their top-level starts, this
# tool's own are replaced, and the block goes before the menu's rank board objects
# (whose tool rewrites everything from its first object on) or at the end.
START = "\n    {\n      \"id\": "
text = BASE.read_text(encoding="utf-8")
opening = text.index("[", text.index('"objects"')) + 1
closing = text.rindex("]")
pieces = [p for p in text[opening:closing].split(START) if p.strip()]
entries = [(int(p.split(",", 1)[0]), START + p.rstrip().rstrip(",")) for p in pieces]
kept = [(i, t) for i, t in entries if not FIRST <= i <= LAST]
block = [(o["id"], "\n    " + json.dumps(o, indent=2, ensure_ascii=False).replace("\n", "\n    ")) for o in objects]
at = next((k for k, (i, _) in enumerate(kept) if i == 7000), len(kept))
entries = kept[:at] + block + kept[at:]
BASE.write_text(text[:opening] + ",".join(t for _, t in entries) + "\n  " + text[closing:], encoding="utf-8")
json.loads(BASE.read_text(encoding="utf-8"))
