#!/usr/bin/env python3
"""Writes the campaign's level scenes resources/scenes/<scene>.json from the
course descriptions in tools/levels/courses.py, and the coin counts of
resources/Json/Levels.json (every other field of the table is kept).

A course is a list of pieces laid one after another along the level's
forward direction: flat ground, hills, kicker jumps and landings, circle
kickers and loops made by the ramp builder, bends of the level path, and
helix roads that wind upwards with the level path laid on them.
Coins are either placed by hand above the road or left to the ramps.

    python3 tools/levels/make_levels.py [--no-visuals] [--check]

--check writes nothing and exits 1 when a file differs from what it would
write (the committed levels are what the courses make).
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache files beside the courses
import courses  # noqa: E402
import environment  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "resources")

# Cross-sections per metre of the decks a car meets at full speed: fewer, longer
# deck boxes leave fewer joints for a fast car to catch on.
DENSITY = 0.5
DECK = 0.4  # deck thickness
ROAD_WIDTH = 12.0  # across the level; opponents drive beside the player
# Bends are laid wide: a car that keeps its line through a gentle bend stays on the road.
BEND_WIDTH = 18.0
# The tightest bend of a kicker's deck (metres): on tighter ones a car at full
# speed bottoms out its suspension and its nose digs into the deck.
MIN_DECK_RADIUS = 75.0
# Steeper kickers throw a car at full speed further than a landing is long.
MAX_KICKER_ANGLE = 16.0
THICKNESS = 1.0
RAMP_DATA = "templates/ramps/RampData"
# Rows per turn of a helix road, as its mesh builder makes them.
HELIX_ROWS = 1000
HELIX_MATERIAL = "settings/ramps/materials/Steel"

# Ground look and ramp deck material (RampData.MaterialType) per theme.
THEME_LOOK = {
    0: ("Sand", 1), 1: ("Metal", 4), 2: ("Road", 10), 3: ("Road", 8), 4: ("Sand", 3),
    5: ("Sand", 1), 6: ("Metal", 11), 7: ("Rock", 7), 8: ("Rock", 7), 9: ("Metal", 12),
    10: ("Water", 2), 11: ("Ground", 3), 12: ("Grass", 13),
}


def r4(v):
    return round(v + 0.0, 4)


def vec(*vs):
    return [r4(v) for v in vs]


def yaw_of(dx, dz):
    """The y rotation (degrees) whose forward axis points along (dx, 0, dz)."""
    return math.degrees(math.atan2(dx, dz))


def yaw_dir(deg):
    a = math.radians(deg)
    return math.sin(a), math.cos(a)


class Scene:
    def __init__(self, visuals):
        self.objects = []
        self.next_id = 1
        self.visuals = visuals

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def add(self, name, parent=None, position=None, rotation=None, scale=None, tag=None, components=(),
            active=True, layer=None):
        o = {"id": self.new_id(), "name": name}
        if parent is not None:
            o["parent"] = parent["id"]
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if position is not None:
            o["position"] = vec(*position)
        if rotation is not None:
            o["rotation"] = vec(*rotation)
        if scale is not None:
            o["scale"] = vec(*scale)
        comps = []
        for c in components:
            c = dict(c)
            c["id"] = self.new_id()
            comps.append(c)
        o["components"] = comps
        self.objects.append(o)
        return o

    def box(self, name, parent, centre, size, yaw, material):
        """A static box of ground: collider and, with visuals, a cube of the same size."""
        o = self.add(name, parent, position=centre, rotation=(0, yaw, 0),
                     components=[{"type": "BoxCollider", "fields": {"size": vec(*size)}}])
        if self.visuals:
            self.add(name + "Look", o, position=(0, 0, 0), scale=size, components=[
                {"type": "MeshFilter", "fields": {"primitive": 1}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/" + material], "isStatic": True}},
            ])
        return o


class Course:
    """Lays a course's pieces along a polyline that starts at the origin heading +x."""

    def __init__(self, level, scene):
        self.level = level
        self.scene = scene
        self.x, self.z, self.y = 0.0, 0.0, 0.0
        self.heading = 90.0  # yaw: +x
        self.hand_coins = 0
        self.ramp_coins = 0
        self.curves = []
        theme = level["Theme"]
        self.ground_look, self.deck = THEME_LOOK[theme]
        self.width = ROAD_WIDTH
        self.pieces = 0

    # ---- helpers -------------------------------------------------------------
    def forward(self):
        return yaw_dir(self.heading)

    def point(self, along, up=0.0, side=0.0):
        fx, fz = self.forward()
        return (self.x + fx * along + fz * side, self.y + up, self.z + fz * along - fx * side)

    def advance(self, d):
        fx, fz = self.forward()
        self.x += fx * d
        self.z += fz * d

    def name(self, what):
        self.pieces += 1
        return "%s%d" % (what, self.pieces)

    def ground(self, length, top=None, name="Road"):
        """Flat ground from here `length` metres on, its surface at `top`."""
        top = self.y if top is None else top
        c = self.point(length / 2)
        self.scene.box(self.name(name), self.ground_parent, (c[0], top - THICKNESS / 2, c[2]),
                       (self.width, THICKNESS, length + 0.02), self.heading, self.ground_look)

    def coins_row(self, start, count, spacing, height=1.0):
        for i in range(count):
            p = self.point(start + i * spacing, up=height)
            self.coin(p)

    def coin(self, p):
        o = self.scene.add("Coin", self.coin_parent, position=p, components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.8}},
            {"type": "Coin", "fields": {"yAngle": 3}},
        ])
        quad = self.scene.add("Quad", o, active=False)
        o["components"][1]["fields"]["Quad"] = quad["id"]
        if self.scene.visuals:
            # a gold disc facing the side-on camera
            self.scene.add("CoinLook", o, rotation=(90, 0, 0), scale=(0.9, 0.08, 0.9), components=[
                {"type": "MeshFilter", "fields": {"primitive": 3}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/levels/Coin"]}},
            ])
        self.hand_coins += 1

    def ramp(self, name, along, params, extras=None, stands=None, reverse=False, up=0.0):
        p = self.point(along, up=up)
        yaw = self.heading + (180 if reverse else 0)
        fields = {"RampDataTemplate": RAMP_DATA, "RampParams": params,
                  "BorderParams": {"Material": 10 if self.deck != 10 else 2},
                  "SupportBeamParams": stands or {"CreatSupportBeams": False}}
        if extras:
            fields["Extras"] = extras
        self.scene.add(name, self.ramp_parent, position=p, rotation=(0, yaw, 0),
                       components=[{"type": "RampCreator", "fields": fields}])

    # ---- pieces --------------------------------------------------------------
    def flat(self, length, coins=0, spacing=4.0, coin_start=None):
        self.ground(length)
        if coins:
            start = coin_start if coin_start is not None else (length - (coins - 1) * spacing) / 2
            self.coins_row(start, coins, spacing)
        self.advance(length)

    def hill(self, length, height, coins=0):
        """A hump of the ramp builder's shared curve up to a sharp crest and back down, on flat ground."""
        self.ground(length)
        half = length / 2
        up = {"Width": self.width, "Height": height, "Length": half, "Thickness": DECK,
              "TriangleDensityPerMeter": DENSITY, "RampType": 2, "Material": self.deck}
        self.ramp(self.name("HillUp"), 0, up)
        self.ramp(self.name("HillDown"), length, dict(up), reverse=True)
        if coins:
            # on the run-up, where the car still has its wheels on the road
            self.coins_row(1.0, coins, 1.5)
        self.advance(length)

    def jump(self, height, length, gap, land=40.0, coins=0, ramp_coins=0, stands=2, arrows=False):
        """A kicker from the builder's custom curve, a pit of `gap` metres, flat landing ground."""
        length = max(length, math.ceil(math.sqrt(2 * height * MIN_DECK_RADIUS)))
        self.ground(length)
        # flat at the foot, steepest at the lip: the lip rises at atan(2 height / length)
        params = {"Width": self.width, "Height": height, "Length": length, "Thickness": DECK,
                  "TriangleDensityPerMeter": DENSITY, "RampType": 0, "Material": self.deck,
                  "CustomCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2, 2]]}}
        extras = {}
        if ramp_coins:
            spacing = 0.8 * length / max(1, ramp_coins - 1) if ramp_coins > 1 else 8
            spacing = min(spacing, 8.0)
            extras["Coins"] = {"AddCoins": True, "NumberOfCoins": ramp_coins,
                               "DistanceBetweenCoins": r4(spacing), "OffsetY": 0.6, "StartPosition01": 0.05}
            self.ramp_coins += ramp_coins
        if arrows:
            extras["Arrows"] = {"CreateArrows": True, "NumberOfArrows": 2,
                                "DistanceBetweenArrows": r4(length / 3), "Type": 0}
        beams = {"NumberOfOfStands": stands, "VerticalBeamLenght": r4(height + 0.5),
                 "DistanceBetweenHorizontalBeams": r4(max(1.0, height / 2)), "Material": 2} if stands else None
        self.ramp(self.name("Kicker"), 0, params, extras, beams)
        self.advance(length)
        if gap > 0:
            self.scene.box(self.name("PitFloor"), self.ground_parent,
                           self.point(gap / 2, up=-6 - THICKNESS / 2), (self.width, THICKNESS, gap + 0.02),
                           self.heading, "Rock")
        self.advance(gap)
        # Coins in a row where a good jump comes down, a third of the way along the landing.
        self.flat(land, coins=coins, spacing=6.0, coin_start=land / 3)

    def kicker(self, radius, angle, land=50.0, ramp_coins=0):
        """A circle kicker: a quarter-pipe cut short, that throws the car up and forwards."""
        radius = max(radius, MIN_DECK_RADIUS)
        angle = min(angle, MAX_KICKER_ANGLE)
        self.ground(radius)
        params = {"Width": self.width, "Thickness": DECK, "TriangleDensityPerMeter": DENSITY, "RampType": 1,
                  "CircleData": {"Radius": radius, "StartAngle": 0, "InscribedAngle": angle},
                  "Material": self.deck}
        extras = None
        if ramp_coins:
            arc = radius * math.radians(angle)
            extras = {"Coins": {"AddCoins": True, "NumberOfCoins": ramp_coins,
                                "DistanceBetweenCoins": r4(min(4.0, 0.9 * arc / max(1, ramp_coins - 1))),
                                "OffsetY": 0.6}}
            self.ramp_coins += ramp_coins
        self.ramp(self.name("QuarterPipe"), 0, params, extras)
        run = radius * math.sin(math.radians(angle))
        self.advance(run)
        self.flat(land)

    def loop(self, radius, drop=7.0, out=60.0):
        """A loop over a pit: the car jumps a short gap onto its entry, goes round,
        falls out through the gap below the entry and drives on under the loop."""
        gap = 0.866 * radius + 2  # the exit (at 300 degrees) lies over the pit
        entry = -1.2
        self.advance(gap)
        params = {"Width": 4, "Thickness": 0.4, "TriangleDensityPerMeter": 2, "RampType": 1,
                  "CircleData": {"Radius": radius, "StartAngle": 0, "InscribedAngle": 300},
                  "Material": 12}
        self.ramp(self.name("Loop"), 0, params, up=entry)
        self.advance(-gap)
        floor = -drop
        # the pit floor under the gap, the loop and the way on
        span = gap + radius + 12
        c = self.point(span / 2)
        self.scene.box(self.name("LoopFloor"), self.ground_parent, (c[0], floor - THICKNESS / 2, c[2]),
                       (self.width, THICKNESS, span), self.heading, self.ground_look)
        self.advance(span)
        # climb back out of the pit
        self.y = floor
        self.ground(out)
        # flat at both ends, so that the climb does not throw the car
        climb = {"Width": self.width, "Height": drop, "Length": out * 0.8, "Thickness": 0.4,
                 "TriangleDensityPerMeter": DENSITY, "RampType": 0, "Material": self.deck,
                 "CustomCurve": {"keys": [[0, 0, 0, 0], [0.5, 0.5, 1.5, 1.5], [1, 1, 0, 0]]}}
        self.ramp(self.name("PitExit"), 0, climb)
        self.advance(out * 0.8)
        self.y = 0.0
        self.flat(out * 0.2 + 10)

    def arc(self, radius, angle, coins=0):
        """A bend of the level path: a one-point curve and the road laid along it."""
        curve = self.scene.add(self.name("Curve"), self.curve_parent, components=[
            {"type": "Curve", "fields": {"CurveRadius": radius, "CurveAngle": angle}}])
        self.scene.add("P0", curve, position=(self.x, self.y, self.z))
        self.curves.append(curve["components"][0]["id"])
        # Samples as the path makes them: around the centre by -t * angle.
        heading0 = self.heading
        width, self.width = self.width, BEND_WIDTH
        s = 1 if angle > 0 else -1
        # Yaw(-90 s) applied to the heading
        cx, cz = yaw_dir(self.heading - 90 * s)
        centre = (self.x + cx * radius, self.z + cz * radius)
        r0 = (self.x - centre[0], self.z - centre[1])
        steps = max(4, int(abs(angle) / 6))
        prev = (self.x, self.z)
        placed = 0
        for i in range(1, steps + 1):
            a = math.radians(-angle * i / steps)
            px = centre[0] + r0[0] * math.cos(a) + r0[1] * math.sin(a)
            pz = centre[1] - r0[0] * math.sin(a) + r0[1] * math.cos(a)
            dx, dz = px - prev[0], pz - prev[1]
            seg = math.hypot(dx, dz)
            self.x, self.z = prev
            self.heading = yaw_of(dx, dz)
            self.ground(seg + 1.0, name="Bend")
            if coins and placed < coins and i % max(1, steps // coins) == 0:
                self.coin(self.point(seg / 2, up=1.0))
                placed += 1
            prev = (px, pz)
        self.x, self.z = prev
        self.heading = heading0 - angle
        self.width = width

    def helix(self, radius, rise, loops, width=6.0, coins=0, points=100):
        """A helix road that winds up to the left from here, `loops` turns of `rise`
        metres each, with the level path laid on its centre line: one curve whose
        control points sit on the centre line every 1/`points` of the climb. It
        ends right above where it starts, heading the same way."""
        rows = loops * HELIX_ROWS
        step = rows // points
        fx, fz = self.forward()
        rx, rz = fz, -fx  # the helix's right axis
        cx, cz = self.x - rx * radius, self.z - rz * radius
        lift = rise / HELIX_ROWS

        def centre(j):
            a = math.radians((j % HELIX_ROWS) * (-360.0 / HELIX_ROWS))
            dx = rx * math.cos(a) + rz * math.sin(a)
            dz = -rx * math.sin(a) + rz * math.cos(a)
            return (cx + dx * radius, self.y + lift * j, cz + dz * radius)

        curve = self.scene.add(self.name("HelixPath"), self.curve_parent, components=[{"type": "Curve"}])
        for k in range(points + 1):
            self.scene.add("point", curve, position=centre(k * step))
        self.curves.append(curve["components"][0]["id"])
        fields = {"Material": HELIX_MATERIAL, "CurveTransform": curve["id"], "CurvePointAmount": points,
                  "LoopRaise": rise, "Radius": radius, "Width": width, "Loops": loops}
        self.scene.add(self.name("Helix"), self.ground_parent, position=(self.x, self.y, self.z),
                       rotation=(0, self.heading, 0), components=[{"type": "CreateLoopMesh", "fields": fields}])
        # coins spread over the climb, past the first quarter turn
        for i in range(coins):
            p = centre(HELIX_ROWS // 4 + (rows - HELIX_ROWS // 2) * i // max(1, coins - 1))
            self.coin((p[0], p[1] + 1.0, p[2]))
        self.y += rise * loops

    # ---- the whole level ------------------------------------------------------
    def build(self, spec):
        s = self.scene
        lvl = self.level
        meta = {"UniqueLevelIndex_DONT_TOUCH": lvl["Index"], "IsBonusLevel": lvl["IsBonusLevel"],
                "GemReward": lvl["GemReward"], "Name": lvl.get("NameOrNull", "Level %s" % lvl["LevelCode"]),
                "Theme": lvl["Theme"], "TargetTime": lvl["TargetTime"], "Difficulty": lvl["Difficulty"],
                "IsRacingLevel": lvl["IsRacingLevel"], "IsTrainRacing": lvl["IsTrainRacing"],
                "ShouldUseCoundown": bool(spec.get("countdown", False)), "LevelVersion": lvl["LevelVersion"]}
        self.root = s.add("Level", components=[{"type": "LevelMetaData", "fields": meta}, {"type": "LevelPath"}])
        spot = s.add("PlayerSpot", self.root, position=(0, 1.5, 0), rotation=(0, 90, 0),
                     components=[{"type": "CarSpot", "fields": {"IsPlayerCar": True}}])
        s.add("Placeholder", spot)
        for i, (car, name, z) in enumerate(spec.get("opponents", [])):
            o = s.add("OpponentSpot%d" % (i + 1), self.root, position=(0, 1.5, z), rotation=(0, 90, 0),
                      components=[{"type": "CarSpot", "fields": {"IsPlayerCar": False, "OverrideCar": True,
                                                                 "OverrideCarType": car, "AiName": name}}])
            s.add("Placeholder", o)
        self.ground_parent = s.add("Ground", self.root)
        self.ramp_parent = s.add("Ramps", self.root)
        self.coin_parent = s.add("Coins", self.root)
        self.curve_parent = s.add("Curves", self.root)
        checkpoints = s.add("Checkpoints", self.root)
        # the run-up behind the start
        self.advance(-20)
        self.flat(20)
        marks = []  # each piece's kind, start and end pose, for the environment's placements
        for piece in spec["course"]:
            kind, args = piece[0], piece[1:]
            marks.append([kind, (self.x, self.y, self.z, self.heading), None])
            if kind == "checkpoint":
                p = self.point(0, up=2)
                s.add("Checkpoint%d" % (len([o for o in s.objects if o["name"].startswith("Checkpoint")])),
                      checkpoints, position=p, tag="checkpoint",
                      components=[{"type": "Checkpoint"},
                                  {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 6, self.width]}}])
                continue
            named = bool(args) and isinstance(args[-1], dict)
            kwargs = args[-1] if named else {}
            pos = args[:-1] if named else args
            getattr(self, kind)(*pos, **kwargs)
            marks[-1][2] = (self.x, self.y, self.z, self.heading)
        goal = self.point(0, up=2)
        s.add("Goal", self.root, position=goal, rotation=(0, self.heading, 0), tag="goal",
              components=[{"type": "Goal"},
                          {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [self.width + 2, 8, 2]}}])
        self.flat(40)  # room to stop after the goal
        for m in marks:
            m[2] = m[2] or m[1]
        if self.scene.visuals:
            environment.add_level_environment(self, spec, marks, max(goal[0], 1.0))
        if self.curves:
            self.root["components"][0]["fields"]["CurveOrderListOrNull"] = self.curves


def dump(objects):
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False, separators=(", ", ": ")) for o in objects)
    return '{"objects": [\n' + lines + "\n]}\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--no-visuals", action="store_true")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    table_path = os.path.join(RESOURCES, "Json", "Levels.json")
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    remap_path = os.path.join(RESOURCES, "Json", "changedIndexMap.json")
    with open(remap_path, encoding="utf-8") as f:
        remap = json.load(f)
    outputs = {}
    for level in table["Levels"]:
        index = level["Index"]
        scene_name = str(remap[str(index)]) if index >= 10000 else str(index)
        spec = courses.COURSES[scene_name]
        scene = Scene(not args.no_visuals)
        course = Course(level, scene)
        course.build(spec)
        level["NumberOfCoins"] = course.hand_coins + course.ramp_coins
        if "target" in spec:
            level["TargetTime"] = spec["target"]
            scene.objects[0]["components"][0]["fields"]["TargetTime"] = spec["target"]
        outputs[os.path.join(RESOURCES, "scenes", scene_name + ".json")] = dump(scene.objects)
    rows = ",\n".join("    " + json.dumps(l, ensure_ascii=False, separators=(", ", ": ")) for l in table["Levels"])
    outputs[table_path] = '{\n  "Levels": [\n' + rows + "\n  ]\n}\n"
    differ = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            differ.append(path)
            if not args.check:
                tmp = path + ".tmp"
                with open(tmp, "w", encoding="utf-8") as f:
                    f.write(text)
                os.replace(tmp, path)
    if args.check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
