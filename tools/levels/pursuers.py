"""Computer-driven chase cars and police cars beside a course (courses.PURSUERS).

Each entry names its kind and where it goes: the ordinal (from 1) of the
course's flat piece, metres along it, and the lane (z) across the road.
    ("chase", car, name, flat, at, z[, engine force])
                                             presses on while the player is ahead
    ("lanes", car, name, flat, at, z[, engine force])
                                             swings into the player's lane
    ("side", car, name, flat, at, angle, length)
                                             a chase car on a side road of `length` m
                                             that meets the road at `at`, coming in at
                                             `angle` degrees from the far side
    ("police", kind, flat, at, reach, carAt, z)
                                             a police region `reach` metres along the
                                             road from `at`; its car waits hidden
                                             `carAt` m from the region's start in lane z,
                                             kind "follow" or "ram"
"""

import math

# AiCarBahaviour's kinds and CopCar's.
AI_KINDS = {"chase": 0, "lanes": 1, "train": 2, "race": 3}
COP_KINDS = {"follow": 0, "train": 1, "ram": 2}
COP_MODEL = 3  # Car.Cop
SIDE_ROAD_WIDTH = 6.0
THICKNESS = 1.0


def place_pursuers(course, spec, objects):
    """Lays the course's pursuers; `objects` (make_levels.LevelObjects) finds the pieces."""
    entries = spec.get("pursuers", [])
    if not entries:
        return
    s = course.scene
    parent = s.add("Pursuers", course.root)
    for n, entry in enumerate(entries):
        kind = entry[0]
        if kind in ("chase", "lanes", "train"):
            _, car, name, flat, at, z = entry[:6]
            x, y, _, _ = objects.piece("flat", flat)["start"]
            fields = {"IsPlayerCar": False, "OverrideCar": True, "OverrideCarType": car, "AiName": name,
                      "AiBehaviour": AI_KINDS[kind]}
            if len(entry) > 6:
                fields["EngineForce"] = entry[6]
            o = s.add("ChaseSpot%d" % (n + 1), parent, position=(x + at, y + 1.5, z), rotation=(0, 90, 0),
                      components=[{"type": "CarSpot", "fields": fields}])
            s.add("Placeholder", o)
        elif kind == "side":
            _, car, name, flat, at, angle, length = entry
            x, y, _, _ = objects.piece("flat", flat)["start"]
            heading = 90 + angle
            fx, fz = math.sin(math.radians(heading)), math.cos(math.radians(heading))
            # from the junction on the road's centre line back up the side road
            centre = (x + at - fx * length / 2, y - THICKNESS / 2, -fz * length / 2)
            s.box("SideRoad%d" % (n + 1), course.ground_parent, centre, (SIDE_ROAD_WIDTH, THICKNESS, length), heading,
                  course.ground_look)
            start = length - 6
            fields = {"IsPlayerCar": False, "OverrideCar": True, "OverrideCarType": car, "AiName": name,
                      "AiBehaviour": AI_KINDS["chase"]}
            o = s.add("SideRoadSpot%d" % (n + 1), parent, position=(x + at - fx * start, y + 1.5, -fz * start),
                      rotation=(0, heading, 0), components=[{"type": "CarSpot", "fields": fields}])
            s.add("Placeholder", o)
        elif kind == "police":
            _, cop, flat, at, reach, car_at, z = entry
            x, y, _, _ = objects.piece("flat", flat)["start"]
            # The region spans the road from `at` on; its car waits hidden near it.
            region = s.add("CopCar%d" % (n + 1), parent, position=(x + at + reach / 2, y + 2, 0), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [reach, 6, 12]}},
                {"type": "CopCar", "fields": {"CopCarType": COP_KINDS[cop]}}])
            fields = {"IsPlayerCar": False, "OverrideCar": True, "OverrideCarType": COP_MODEL, "AiName": "警车"}
            spot = s.add("PoliceSpot", region, position=(car_at - reach / 2, -0.5, z), rotation=(0, 90, 0),
                         components=[{"type": "CarSpot", "fields": fields}])
            s.add("Placeholder", spot)
        else:
            raise SystemExit("level %s: no pursuer kind %s" % (course.level["Index"], kind))
