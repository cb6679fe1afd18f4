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
import course_distance  # noqa: E402
import courses  # noqa: E402
import environment  # noqa: E402
import level_gates  # noqa: E402
import level_grades  # noqa: E402
import level_trains  # noqa: E402
import pursuers  # noqa: E402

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
# Racing levels are wider: every car gets a lane of its own.
RACING_WIDTH = 18.0
# Spots closer than a wide car and a margin make cars that touch at the start.
CAR_WIDTH = 2.5
SPOT_MARGIN = 1.0
# The level's top speed (km/h; LevelMetaData.SpeedLimit) and the cars' headroom over it.
TOP_SPEED_KMH = 250.0
SPEED_HEADROOM = 1.1
# A finished car slows by 50 m/s each second once its wheels are down; it may
# cross the goal in the air, up to a second before it lands.
FINISH_DECELERATION = 50.0
FINISH_AIR_SECONDS = 1.0
RUN_OUT = 150.0  # flat road past the goal
# The kill zone: below everything of the course by this much, and round it by the margin.
KILL_DEPTH = 12.0
KILL_THICKNESS = 20.0
# (a car thrown off an end at top speed flies some 200 m before it comes down so far)
KILL_MARGIN = 250.0
# Loops: a car holding gas from the start reaches a loop's entry at about
# 100 km/h when the loop begins within this many metres of the start spot; a
# loop of this radius then takes it round with its springs short of bottoming
# out (tighter loops squeeze its body onto the deck's box joints, wider ones
# it cannot climb), and drops it into the pit under the loop.
LOOP_RADIUS = 14.0
LOOP_MAX_RUN_UP = 25.0
# How far a jump's pit kills below the road (its floor lies at 6 m).
PIT_KILL_DEPTH = 3.0
RAMP_DATA = "templates/ramps/RampData"
# Rows per turn of a helix road, as its mesh builder makes them.
HELIX_ROWS = 1000
HELIX_MATERIAL = "settings/ramps/materials/Steel"

# Themes whose levels lie in the desert.
DESERT_THEMES = (0, 4)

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
        self.bounds = [math.inf, -math.inf, math.inf, -math.inf, math.inf]  # x, x, z, z, lowest y
        self.visuals = visuals

    def footprint(self, centre, size, yaw):
        """Grows the course's bounds by a box's corners (x, z) and its bottom."""
        for x, z in corners(centre, size, yaw):
            self.bounds[0] = min(self.bounds[0], x)
            self.bounds[1] = max(self.bounds[1], x)
            self.bounds[2] = min(self.bounds[2], z)
            self.bounds[3] = max(self.bounds[3], z)
        self.bounds[4] = min(self.bounds[4], centre[1] - size[1] / 2)

    def trigger(self, name, parent, centre, size, yaw, tag):
        return self.add(name, parent, position=centre, rotation=(0, yaw, 0), tag=tag,
                        components=[{"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(*size)}}])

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
        self.footprint(centre, size, yaw)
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
        self.width = RACING_WIDTH if level["IsRacingLevel"] else ROAD_WIDTH
        self.pieces = 0
        self.run_out = 0.0
        self.spans = []  # per piece of the course: its kind, start pose and pit
        self.last_pit = None
        self.pit_kill_zones = {}  # pit -> its kill zone trigger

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
            self.last_pit = (self.x, self.y, self.z, self.heading, gap)
            self.scene.box(self.name("PitFloor"), self.ground_parent,
                           self.point(gap / 2, up=-6 - THICKNESS / 2), (self.width, THICKNESS, gap + 0.02),
                           self.heading, "Rock")
            # A car that falls short dies in the pit instead of sitting in it
            # (unless the pit gets water, which drowns it).
            self.pit_kill_zones[self.last_pit] = self.scene.trigger(
                self.name("PitKillZone"), self.ground_parent, self.point(gap / 2, up=-PIT_KILL_DEPTH - 1.0),
                (self.width, 2.0, gap), self.heading, "killzone")
        self.advance(gap)
        # Coins in a row near the landing's end: a car at full speed flies over most of the landing
        # and has its wheels down again by there.
        self.flat(land, coins=coins, spacing=6.0, coin_start=max(land / 3, land - 12.0 - 6.0 * max(0, coins - 1)))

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
        if radius != LOOP_RADIUS:
            raise CourseError("a loop of radius %g: loops are %g m, the radius a car at full gas goes round"
                              % (radius, LOOP_RADIUS))
        if math.hypot(self.x, self.z) > LOOP_MAX_RUN_UP:
            raise CourseError("a loop %.0f m from the start: a car at full gas meets it too fast to go round;"
                              " loops begin within %g m" % (math.hypot(self.x, self.z), LOOP_MAX_RUN_UP))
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
        reach = 2 * (radius + width)
        self.scene.footprint((cx, self.y, cz), (reach, 0, reach), 0)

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

    def kill_zone(self):
        """One trigger under the whole course, reaching past its ends: a car that
        falls off anywhere (behind the start too) dies instead of falling for ever."""
        x0, x1, z0, z1, low = self.scene.bounds
        top = low - KILL_DEPTH
        size = (x1 - x0 + 2 * KILL_MARGIN, KILL_THICKNESS, z1 - z0 + 2 * KILL_MARGIN)
        centre = ((x0 + x1) / 2, top - KILL_THICKNESS / 2, (z0 + z1) / 2)
        # in world axes: a box yawed 90 degrees has its local z along world x
        self.scene.trigger("KillZone", self.ground_parent, centre, (size[2], size[1], size[0]), 90, "killzone")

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
        drivers = spec.get("drivers", {})
        player_fields = {"IsPlayerCar": True}
        if "player" in drivers:
            player_fields["driverData"] = drivers["player"]
        spot = s.add("PlayerSpot", self.root, position=(0, 1.5, 0), rotation=(0, 90, 0),
                     components=[{"type": "CarSpot", "fields": player_fields}])
        s.add("Placeholder", spot)
        for i, rival in enumerate(spec.get("opponents", [])):
            car, name, z = rival[:3]
            fields = {"IsPlayerCar": False, "OverrideCar": True, "OverrideCarType": car, "AiName": name}
            if len(rival) > 3:
                fields["MaxSpeedKMH"] = rival[3]
            if len(rival) > 4:
                fields["EngineForce"] = rival[4]
            fields["AiBehaviour"] = pursuers.AI_KINDS["race"]
            if name in drivers:
                fields["driverData"] = drivers[name]
            # rivals show tuned engines and paint of their own
            fields["EngineIndex"] = 4 + i % 3
            fields["PaintIndex"] = 1 + i % 3
            o = s.add("OpponentSpot%d" % (i + 1), self.root, position=(0, 1.5, z), rotation=(0, 90, 0),
                      components=[{"type": "CarSpot", "fields": fields}])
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
            start = (self.x, self.y, self.z, self.heading)
            self.spans.append({"kind": kind, "start": start, "args": args, "pit": None})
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
            self.spans[-1]["pit"] = self.last_pit
            self.last_pit = None
        goal = self.point(0, up=2)
        s.add("Goal", self.root, position=goal, rotation=(0, self.heading, 0), tag="goal",
              components=[{"type": "Goal"},
                          {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [self.width + 2, 8, 2]}}])
        self.flat(RUN_OUT)  # room to stop from top speed after the goal
        self.run_out = RUN_OUT
        if lvl["Theme"] in DESERT_THEMES:
            self.cacti()
        LevelObjects(self, spec).place()
        Hazards(self, spec).place()
        Rides(self, spec).place()
        level_trains.LevelDecor(LevelObjects(self, spec)).place()
        pursuers.place_pursuers(self, spec, LevelObjects(self, spec))
        self.kill_zone()
        for m in marks:
            m[2] = m[2] or m[1]
        if self.scene.visuals:
            environment.add_level_environment(self, spec, marks, max(goal[0], 1.0))
        if self.curves:
            self.root["components"][0]["fields"]["CurveOrderListOrNull"] = self.curves

    def cacti(self):
        """Cacti behind the start line: they mark a desert level, whose cars throw desert dust."""
        for x in (-12.0, 4.0):
            o = self.scene.add("Cactus", self.root, position=(x, 0, ROAD_WIDTH / 2 + 3))
            if self.scene.visuals:
                for name, at, size in (("Trunk", (0, 1.6, 0), (0.7, 1.6, 0.7)), ("Arm", (0.6, 2.2, 0), (0.4, 0.6, 0.4))):
                    self.scene.add(name, o, position=at, scale=size, components=[
                        {"type": "MeshFilter", "fields": {"primitive": 3}},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/levels/Cactus"]}},
                    ])


class CourseError(Exception):
    pass


def stopping_distance():
    v = TOP_SPEED_KMH * SPEED_HEADROOM / 3.6
    return v * v / (2 * FINISH_DECELERATION) + v * FINISH_AIR_SECONDS


def corners(centre, size, yaw):
    """The (x, z) corners of a box of `size` yawed by `yaw` degrees about its centre."""
    fx, fz = yaw_dir(yaw)
    out = []
    for a in (-0.5, 0.5):
        for b in (-0.5, 0.5):
            # the box's local x is across (fz, -fx), its local z along (fx, fz)
            out.append((centre[0] + fz * size[0] * a + fx * size[2] * b, centre[2] - fx * size[0] * a + fz * size[2] * b))
    return out


def check_course(objects, course):
    """Refuses a course a run cannot end on: without a kill zone under all of it
    and behind the start, without a run-out past the goal to stop from top speed,
    or with car spots closer than a car's width and a margin. Reads the scene's
    objects as the generator writes them (boxes and helixes under unmoved parents)."""
    spots = [o for o in objects if any(c["type"] == "CarSpot" for c in o["components"])]
    for i, a in enumerate(spots):
        for b in spots[i + 1:]:
            d = math.dist(a["position"], b["position"])
            if d < CAR_WIDTH + SPOT_MARGIN:
                raise CourseError("car spots %s and %s are %.2f m apart, closer than %.1f m"
                                  % (a["name"], b["name"], d, CAR_WIDTH + SPOT_MARGIN))

    def yaw(o):
        return (o.get("rotation") or [0, 0, 0])[1]

    zones = [(o["position"], o["components"][0]["fields"]["size"], yaw(o)) for o in objects
             if o.get("tag") == "killzone"]

    def covered(x, z, y):
        for c, size, a in zones:
            fx, fz = yaw_dir(a)
            dx, dz = x - c[0], z - c[2]
            across, along = dx * fz - dz * fx, dx * fx + dz * fz
            if abs(across) <= size[0] / 2 and abs(along) <= size[2] / 2 and c[1] + size[1] / 2 < y:
                return True
        return False

    start = next((o for o in spots if o["name"] == "PlayerSpot"), None)
    if start is None:
        raise CourseError("no player spot")
    sx, sz = yaw_dir(yaw(start))
    p = start["position"]
    if not covered(p[0] - sx * 30, p[2] - sz * 30, p[1]):
        raise CourseError("no kill zone behind the start")
    for o in objects:
        comps = o["components"]
        if not comps or o.get("tag") == "killzone":
            continue
        if comps[0]["type"] == "BoxCollider" and not comps[0]["fields"].get("isTrigger"):
            size = comps[0]["fields"]["size"]
            points = corners(o["position"], size, yaw(o))
            bottom = o["position"][1] - size[1] / 2
        elif comps[0]["type"] == "CreateLoopMesh":
            f = comps[0]["fields"]
            fx, fz = yaw_dir(yaw(o))
            c = (o["position"][0] - fz * f["Radius"], o["position"][2] + fx * f["Radius"])
            reach = f["Radius"] + f["Width"]
            points = [(c[0] + reach * math.cos(k * math.pi / 8), c[1] + reach * math.sin(k * math.pi / 8))
                      for k in range(16)]
            bottom = o["position"][1]
        else:
            continue
        for x, z in points:
            if not covered(x, z, bottom):
                raise CourseError("no kill zone under %s" % o["name"])
    if course.run_out < stopping_distance():
        raise CourseError("the run-out past the goal is %.0f m, less than the %.0f m a car needs to stop"
                          % (course.run_out, stopping_distance()))


# ---- level objects: hidden keys and the zones of courses.ZONES ------------------
# They are laid after the rest of the level (their ids come last), from the
# poses the course recorded for its pieces.

KEY_LOOK = "materials/levels/Key"
ZONE_LOOKS = {"water": "materials/Water", "mud": "materials/levels/Mud", "wind": "materials/levels/Wind",
              "slowmo": "materials/levels/SlowMotion", "boost": "materials/levels/Boost",
              "limit": "materials/levels/SpeedLimit"}
# Keys off the good run wait in the run-up behind the start: a car that backs up finds them.
HIDDEN_KEY_ALONG = -14.0
KEY_POSITIONS = os.path.join(RESOURCES, "levelcheck", "keys.json")


class LevelObjects:
    def __init__(self, course, spec):
        self.c = course
        self.s = course.scene
        self.spec = spec
        self.keys = []

    def pose_point(self, pose, along, up=0.0):
        x, y, z, heading = pose
        fx, fz = yaw_dir(heading)
        return (x + fx * along, y + up, z + fz * along)

    def piece(self, kind, ordinal):
        """The ordinal-th (from 1) top-level piece of that kind; the course must have it."""
        found = [sp for sp in self.c.spans if sp["kind"] == kind]
        if ordinal > len(found):
            raise SystemExit("level %s: no %s number %d for a zone" % (self.c.level["Index"], kind, ordinal))
        return found[ordinal - 1]

    def look(self, name, parent, position, scale, material, rotation=None):
        if self.s.visuals:
            self.s.add(name, parent, position=position, rotation=rotation, scale=scale, components=[
                {"type": "MeshFilter", "fields": {"primitive": 1}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]}}])

    def trigger(self, name, centre, heading, size, components):
        o = self.s.add(name, self.parent, position=centre, rotation=(0, heading, 0), components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(*size)}}] + list(components))
        return o

    # ---- keys ------------------------------------------------------------------
    def key(self, p):
        o = self.s.add("SecretKey", self.key_parent, position=p, components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.2}},
            {"type": "SecretCollectible"}])
        if self.s.visuals:
            # a key turned across the road, towards the camera behind the car:
            # a ring for the bow, a shaft and a bit
            look = self.s.add("KeyLook", o, rotation=(0, 90, 0), scale=(2.2, 2.2, 2.2))
            self.s.add("KeyBow", look, position=(-0.35, 0, 0), rotation=(90, 0, 0), scale=(0.5, 0.06, 0.5),
                       components=[{"type": "MeshFilter", "fields": {"primitive": 3}},
                                   {"type": "MeshRenderer", "fields": {"sharedMaterials": [KEY_LOOK]}}])
            self.s.add("KeyShaft", look, position=(0.2, 0, 0), scale=(0.7, 0.1, 0.1), components=[
                {"type": "MeshFilter", "fields": {"primitive": 1}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [KEY_LOOK]}}])
            self.s.add("KeyBit", look, position=(0.45, -0.12, 0), scale=(0.12, 0.2, 0.1), components=[
                {"type": "MeshFilter", "fields": {"primitive": 1}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [KEY_LOOK]}}])
        self.keys.append(p)

    def place_keys(self):
        count = self.c.level["NumberOfSecretCollectibles"]
        if count <= 0:
            return
        # Half of them, rounded up, stand on the good run's line over long flat stretches.
        on_line = (count + 1) // 2
        flats = [sp for sp in self.c.spans if sp["kind"] == "flat" and sp["args"][0] >= 60]
        picks = [flats[0], flats[-1]] if len(flats) > 1 else flats * 2
        for i in range(on_line):
            sp = picks[i]
            along = sp["args"][0] * (0.85 if i == 0 else 0.6)
            self.key(self.pose_point(sp["start"], along, up=1.0))
        for i in range(count - on_line):
            self.key(self.pose_point(self.c.spans[0]["start"], HIDDEN_KEY_ALONG - 4 * i, up=1.0))

    # ---- zones -----------------------------------------------------------------
    def water(self, ordinal=1):
        """Water in the pit of a jump: a car that falls short drowns."""
        sp = self.piece("jump", ordinal)
        if not sp["pit"]:
            raise SystemExit("level %s: jump %d has no pit for water" % (self.c.level["Index"], ordinal))
        x, y, z, heading, gap = sp["pit"]
        if sp["pit"] in self.c.pit_kill_zones:
            self.s.objects.remove(self.c.pit_kill_zones.pop(sp["pit"]))
        centre = self.pose_point((x, y, z, heading), gap / 2, up=-4.5)
        o = self.trigger("Water", centre, heading, (self.c.width, 3, gap), [{"type": "Sea"}])
        self.look("WaterLook", o, (0, 0, 0), (self.c.width, 3, gap), ZONE_LOOKS["water"])

    def mud(self, ordinal, at, length, share=0.6, time=0.6):
        """A mud patch on a flat stretch: the car is braked to a share of its speed."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at + length / 2, up=1.5)
        o = self.trigger("Mud", centre, heading, (self.c.width, 3, length),
                         [{"type": "SlowDownZone", "fields": {"Type": 0, "Percentage": share, "SlowDownTime": time}}])
        self.look("MudLook", o, (0, -1.48, 0), (self.c.width, 0.05, length), ZONE_LOOKS["mud"])

    def limit(self, ordinal, at, length, kmh):
        """A speed-limit stretch (a bridge with a weight limit): the engine holds back inside."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at + length / 2, up=2)
        o = self.trigger("SpeedLimit", centre, heading, (self.c.width, 4, length),
                         [{"type": "SlowMaxSpeedZone", "fields": {"ClampMaxSpeedKMH": kmh}}])
        for end in (-1, 1):
            # gate posts beside the road at both ends, and the bridge rails between them
            self.look("LimitPost", o, (self.c.width / 2 - 0.5, 0.5, end * length / 2), (0.4, 5, 0.4),
                      ZONE_LOOKS["limit"])
        self.look("BridgeRail", o, (self.c.width / 2 - 0.5, -0.8, 0), (0.2, 0.2, length), ZONE_LOOKS["limit"])

    def wind(self, ordinal, at, length, force=150.0):
        """Wind at the car's back over a flat stretch."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at + length / 2, up=3)
        o = self.trigger("Wind", centre, heading, (self.c.width, 6, length), [])
        o["components"].append({"type": "Fan", "fields": {"Force": force, "Direction": o["id"]}, "id": self.s.new_id()})
        # streaks of air across the road and up to the car's roof, staggered along the stretch
        for i in range(9):
            self.look("WindStreak", o, (-4.8 + i * 1.2, -2.4 + (i % 3) * 0.9, -length / 2 + (i % 4 + 1) * length / 6),
                      (0.18, 0.18, length / 3), ZONE_LOOKS["wind"])

    def boost(self, ordinal, at, force=6.0):
        """A boost pad: one push along the road per entry."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at, up=1.5)
        o = self.trigger("BoostPad", centre, heading, (self.c.width, 3, 4), [])
        o["components"].append({"type": "AddForce", "fields": {"force": force / 0.02, "direction": o["id"]},
                                "id": self.s.new_id()})
        self.look("BoostLook", o, (0, -1.48, 0), (self.c.width, 0.05, 4), ZONE_LOOKS["boost"])

    def slowmo(self, ordinal=1, scale=0.5):
        """Slow motion over the pit of a big jump."""
        sp = self.piece("jump", ordinal)
        if not sp["pit"]:
            raise SystemExit("level %s: jump %d has no pit for slow motion" % (self.c.level["Index"], ordinal))
        x, y, z, heading, gap = sp["pit"]
        centre = self.pose_point((x, y, z, heading), gap / 2, up=6)
        o = self.trigger("SlowMotion", centre, heading, (self.c.width, 16, gap + 6),
                         [{"type": "SlowTimeZone", "fields": {"TimeScale": scale}}])
        self.look("SlowMotionLook", o, (self.c.width / 2 - 0.2, 0, 0), (0.05, 16, gap + 6), ZONE_LOOKS["slowmo"])

    def push(self, force):
        """A steady push on every player car of the level (a constant wind)."""
        self.s.add("ConstantWind", self.parent, components=[
            {"type": "AddConstantForce", "fields": {"ConstantForce": vec(*force)}}])

    def drifter(self, along, up, speed=4.0, reach=120.0):
        """Scenery that drifts along the sky and starts over once it has gone too far."""
        sp = self.c.spans[0]
        heading = sp["start"][3]
        fx, fz = yaw_dir(heading)
        o = self.s.add("Drifter", self.parent, position=self.pose_point(sp["start"], along, up=up),
                       rotation=(0, heading, 0), components=[
                           {"type": "MoveForward", "fields": {"Speed": speed, "Direction": vec(fx, 0, fz)}},
                           {"type": "TeleportBack", "fields": {"DistanceToMoveBeforeTeleportBack": reach}}])
        self.look("DrifterLook", o, (0, 0, 0), (3, 1.2, 8), ZONE_LOOKS["wind"])

    def rockfall(self, ordinal, at):
        """A boulder that drops onto the roadside as a car passes."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        rock = self.s.add("Boulder", self.parent, position=self.pose_point(sp["start"], at + 30, up=30))
        self.look("BoulderLook", rock, (0, 0, 0), (3, 3, 3), "materials/Rock")
        spot = self.s.add("BoulderSpot", self.parent, position=self.pose_point(sp["start"], at + 30, up=1.5))
        spot["position"][2] = r4(spot["position"][2] + 7.5)  # beside the road, never on it
        self.trigger("BoulderTrigger", self.pose_point(sp["start"], at, up=2), heading, (self.c.width, 4, 2), [
            {"type": "QuickTransformPosition", "fields": {"objectToMove": rock["id"], "newPositionObject": spot["id"]}}])

    def place(self):
        root = self.c.root
        self.key_parent = self.s.add("SecretKeys", root)
        self.place_keys()
        zones = self.spec.get("zones", [])
        if zones:
            self.parent = self.s.add("Zones", root)
        for zone in zones:
            kind, args = zone[0], zone[1:]
            named = bool(args) and isinstance(args[-1], dict)
            getattr(self, kind)(*(args[:-1] if named else args), **(args[-1] if named else {}))


# ---- hazards and breakables of courses.HAZARDS -----------------------------------
HAZARD_LOOKS = {"barrel": "materials/levels/Barrel", "spikes": "materials/levels/Spikes",
                "sparks": "materials/levels/Sparks", "wreck": "materials/levels/Wreck",
                "squeezer": "materials/levels/Squeezer", "explosive": "materials/levels/Explosive",
                "plank": "materials/Wood", "drum": "materials/Metal"}
CRUSHABLE_LAYER = 16
CHAIN_TRIPWIRE_HEIGHT = 24.0  # from the explosive in the pit to well over a car flying across it
CHAIN_TRIPWIRE_BACK = 6.0  # metres before the kicker's lip

# The squeezer's jaws (local to its frame, the road 3 m below): open high over
# the road, they rise a little, slam down to a car's roof and press together.
SQUEEZER_CONTROLLER = "settings/levels/Squeezer"
SQUEEZER_OPEN_Y, SQUEEZER_OPEN_Z = 6.5, 1.2
SQUEEZER_SLAM, SQUEEZER_PRESSED = 0.65, 0.85  # s into the closing


def squeezer_controller():
    """The jaws' animation: "Open" holds them up, "Close" drops them and calls the two crash sounds."""
    def jaw(i, closing):
        side = -1 if i == 0 else 1
        if closing:
            y = [[0, SQUEEZER_OPEN_Y], [0.3, SQUEEZER_OPEN_Y + 0.5], [SQUEEZER_SLAM, -1.9]]
            z = [[0, side * SQUEEZER_OPEN_Z], [SQUEEZER_SLAM, side * SQUEEZER_OPEN_Z], [SQUEEZER_PRESSED, side * 0.7]]
        else:
            y, z = [[0, SQUEEZER_OPEN_Y]], [[0, side * SQUEEZER_OPEN_Z]]
        return {"path": "Jaw%d" % i, "property": "localPosition", "x": {"keys": [[0, 0]]}, "y": {"keys": y},
                "z": {"keys": z}}
    close = {"length": SQUEEZER_PRESSED, "tracks": [jaw(0, True), jaw(1, True)],
             "events": [{"time": SQUEEZER_SLAM, "function": "OnFirstSqueezeDone"},
                        {"time": SQUEEZER_PRESSED, "function": "OnSqueezingDone"}]}
    opened = {"length": 0.1, "tracks": [jaw(0, False), jaw(1, False)]}
    c = {"type": "AnimatorController", "fields": {"defaultState": "Open", "states": [
        {"name": "Open", "clip": opened}, {"name": "Close", "clip": close}]}}
    return json.dumps(c, indent=2) + "\n"


class Hazards(LevelObjects):
    """Killers the good run passes and props it smashes, laid from the course's poses like the zones."""

    def solid_look(self, name, parent, position, scale, material, primitive=1, rotation=None):
        """A piece that is always there: headless runs keep it as an empty object."""
        o = self.s.add(name, parent, position=position, rotation=rotation, scale=scale)
        if self.s.visuals:
            o["components"] += [{"type": "MeshFilter", "fields": {"primitive": primitive}, "id": self.s.new_id()},
                                {"type": "MeshRenderer", "fields": {"sharedMaterials": [material]},
                                 "id": self.s.new_id()}]
        return o

    def pit_point(self, ordinal, share, up):
        sp = self.piece("jump", ordinal)
        if not sp["pit"]:
            raise SystemExit("level %s: jump %d has no pit for a hazard" % (self.c.level["Index"], ordinal))
        x, y, z, heading, gap = sp["pit"]
        return self.pose_point((x, y, z, heading), gap * share, up=up), heading, gap

    def breakable(self, name, centre, heading, size, pieces, **fields):
        """A prop whose pieces (name, local position, scale) come loose when a car drives into it."""
        o = self.trigger(name, centre, heading, size, [])
        ids = [self.solid_look(name + "Piece", o, pos, scale, HAZARD_LOOKS["plank"])["id"] for pos, scale in pieces]
        f = {"objectsToFree": ids, "DoNotCrashWithCar": True, "showParticlesWhenHit": True, "forceAmount": 3.0,
             "addRandomTorque": True, "torqueAmount": 0.5, "UseLocalPositionAsOriginal": True,
             "donotremoveself": True}
        f.update(fields)
        o["components"].append({"type": "FreeObject", "fields": f, "id": self.s.new_id()})
        return o

    def fence(self, ordinal, at):
        """A plank fence across the road that the good run smashes."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        w = self.c.width
        pieces = [((0, -0.6 + 0.6 * i, 0), (w, 0.25, 0.12)) for i in range(3)]
        pieces += [((x, 0, 0), (0.2, 1.8, 0.2)) for x in (-w / 2 + 0.3, 0, w / 2 - 0.3)]
        self.breakable("Fence", self.pose_point(sp["start"], at, up=1.5), heading, (w, 3, 1), pieces)

    def crates(self, ordinal, at):
        """A stack of crates on the road: they scatter, and a revive stacks them again."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        pieces = [((x, -0.75 + 1.0 * row, 0), (0.95, 0.95, 0.95))
                  for row, xs in enumerate(((-1.5, -0.5, 0.5, 1.5), (-1, 0, 1), (-0.5, 0.5))) for x in xs]
        self.breakable("Crates", self.pose_point(sp["start"], at, up=1.5), heading, (4.5, 3, 1.5), pieces,
                       forceRight=True, forceAmount=4.0)

    def barrels(self, ordinal):
        """Exploding barrels on a pallet in the jump's pit: a car that falls short dies on them.

        They stand clear above the pit's kill zone (its top 3 m under the road), so that a car
        dropping onto them meets them first."""
        centre, heading, gap = self.pit_point(ordinal, 0.65, -2.9)
        o = self.breakable("BarrelPallet", centre, heading, (self.c.width, 2, 3),
                           [((x, -0.9, 0), (1.2, 0.2, 2.5)) for x in (-2.5, 0, 2.5)],
                           showExplosion=True, explosionScale=2.0)
        o["components"][-1]["fields"]["explosionTransform"] = o["id"]
        for i, x in enumerate((-2.4, -0.8, 0.8, 2.4)):
            b = self.s.add("Barrel", o, position=(x, 0.1, 0), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(1.2, 1.8, 1.2)}},
                {"type": "ExplodingBarrel", "fields": {"force": 600.0}}])
            if self.s.visuals:
                b["components"] += [{"type": "MeshFilter", "fields": {"primitive": 3}, "id": self.s.new_id()},
                                    {"type": "MeshRenderer", "fields": {"sharedMaterials": [HAZARD_LOOKS["barrel"]]},
                                     "id": self.s.new_id()}]
                b["scale"] = vec(1.1, 0.9, 1.1)

    def chain(self, ordinal, overhead=False):
        """Three explosives 8 m apart in the pit under a jump: one touched sets off the next.

        With `overhead` they stand at the top of the pit, in sight of the camera over the jump, and
        the first one's trigger reaches up over the road, so that the car flying over the pit sets
        the chain off under it (the blasts are a show: they hurt no one)."""
        sp = self.piece("jump", ordinal)
        x, y, z, heading, gap = sp["pit"]
        for i in range(3):
            p = self.pose_point((x, y, z, heading), gap / 2 + (i - 1) * 8.0, up=-1.2 if overhead else -5.0)
            p = (p[0], p[1], r4(p[2] + (i - 1) * 1.5))
            o = self.trigger("Explosive", p, heading, (1.6, 1.6, 1.6), [{"type": "ChainExplosion"}])
            if overhead and i == 0:
                # over the kicker's top, so that the chain goes off below the car as it takes off
                o["components"][0]["fields"].update({"size": vec(self.c.width, CHAIN_TRIPWIRE_HEIGHT, 1.6),
                                                     "center": vec(0, CHAIN_TRIPWIRE_HEIGHT / 2 - 0.8,
                                                                   -gap / 2 + 8.0 - CHAIN_TRIPWIRE_BACK)})
            self.look("ExplosiveLook", o, (0, 0, 0), (1.2, 1.2, 1.2), HAZARD_LOOKS["explosive"])

    def roller(self, ordinal):
        """A spiked roller turning in the jump's pit; a car that drops onto it is drawn onto its spikes.

        It stands near the kicker, where a car falling short drops, its spikes clear above the pit's
        kill zone and its drum showing over the pit's edge."""
        centre, heading, gap = self.pit_point(ordinal, 0.22, -2.8)
        sparks = self.s.add("RollerSparks", self.parent, position=centre, active=False)
        for i, (dx, dy) in enumerate(((0, 0), (0.4, 0.3), (-0.3, 0.4), (0.2, -0.35))):
            self.solid_look("Spark", sparks, (dx, dy, 0.2 * i), (0.25, 0.25, 0.25), HAZARD_LOOKS["sparks"])
        o = self.s.add("DeathRoller", self.parent, position=centre, rotation=(0, heading, 0),
                       components=[{"type": "DeathRollerSparks", "fields": {"theSparks": sparks["id"], "Radius": 2.0}}])
        drum = self.s.add("Drum", o, rotation=(0, 0, 90))
        spikes = self.s.add("Spikes", drum, tag="spikes", components=[
            {"type": "CapsuleCollider", "fields": {"radius": 1.6, "height": self.c.width, "direction": 1}}])
        self.solid_look("DrumLook", spikes, (0, 0, 0), (2.6, self.c.width / 2, 2.6), HAZARD_LOOKS["drum"], 3)
        for k in range(8):
            self.solid_look("Spike", spikes, (0, -self.c.width / 2 + 0.5 + k * (self.c.width - 1) / 7, 0),
                            (3.6, 0.25, 0.25), HAZARD_LOOKS["spikes"], rotation=(0, k * 45.0, 0))

    def squeezer(self, ordinal, at):
        """Two jaws over the road on a frame; a car entering drops them onto it, the good run is gone by then."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at, up=3.0)
        o = self.trigger("Squeezer", centre, heading, (self.c.width, 6, 4), [])
        jaws = []
        for i, side in enumerate((-1, 1)):
            jaw = self.s.add("Jaw%d" % i, o, position=(0, SQUEEZER_OPEN_Y, side * SQUEEZER_OPEN_Z), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(self.c.width, 1.0, 1.0)}},
                {"type": "TouchingObjectsTracker"}])
            jaws.append(jaw["components"][-1]["id"])
            self.look("JawLook", jaw, (0, 0, 0), (self.c.width, 1.0, 1.0), HAZARD_LOOKS["squeezer"])
        for side in (-1, 1):
            self.look("SqueezerPost", o, (side * (self.c.width / 2 + 0.4), 2.0, 0), (0.5, 10, 0.5),
                      HAZARD_LOOKS["squeezer"])
        o["components"].append({"type": "Animator", "fields": {"controller": SQUEEZER_CONTROLLER},
                                "id": self.s.new_id()})
        o["components"].append({"type": "CarSqueezer", "fields": {"Squeezers": jaws, "theAnimationName": "Close"},
                                "id": self.s.new_id()})

    def wreck(self, ordinal, at):
        """A flattened car wreck lying across the road; the wheels rolling over it crush it further."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        o = self.s.add("Wreck", self.parent, position=self.pose_point(sp["start"], at, up=0.15),
                       rotation=(0, heading, 0), components=[
                           {"type": "BoxCollider", "fields": {"size": vec(4.0, 0.3, 2.0)}}])
        o["layer"] = CRUSHABLE_LAYER
        fields = {"FlattenedScale": 0.5}
        if self.s.visuals:
            body = self.solid_look("WreckBody", o, (0, 0, 0), (4.0, 0.3, 2.0), HAZARD_LOOKS["wreck"])
            fields["DamageableMeshFilter"] = body["components"][0]["id"]
        o["components"].append({"type": "DeformMesh", "fields": fields, "id": self.s.new_id()})

    def blast(self, ordinal, at):
        """A charge that goes off beside the road as a car passes: a show, it hurts no one."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        spot = self.pose_point(sp["start"], at + 12, up=1.0)
        spot = (spot[0], spot[1], r4(spot[2] + self.c.width / 2 + 4))
        charge = self.s.add("Charge", self.parent, position=spot)
        self.look("ChargeLook", charge, (0, -0.4, 0), (0.8, 0.8, 0.8), HAZARD_LOOKS["explosive"])
        self.trigger("BlastTrigger", self.pose_point(sp["start"], at, up=2), heading, (self.c.width, 4, 2), [
            {"type": "Explosion", "fields": {"explosionPosition": charge["id"], "scaleOfExplosion": 2.0}}])

    def place(self):
        hazards = self.spec.get("hazards", [])
        if not hazards:
            return
        self.parent = self.s.add("Hazards", self.c.root)
        for hazard in hazards:
            kind, args = hazard[0], hazard[1:]
            getattr(self, kind)(*args)


# ---- rides of courses.RIDES ------------------------------------------------------
RIDE_LOOKS = {"crate": "materials/Wood", "lift": "materials/Metal", "frame": "materials/levels/Squeezer",
              "magnet": "materials/Metal"}
SWING_CONTROLLER = "settings/levels/Swing"
CATAPULT_CONTROLLER = "settings/levels/Catapult"
CATAPULT_REST_Y = -1.4  # the arm's deck level with the road, under the trigger's centre
CATAPULT_COUNTDOWN = 1.2
CATAPULT_THROW_AT = 0.3
SWING_ANGLE = 40.0
TURNER_LENGTH = 40.0


def catapult_controller():
    """The catapult: "countdown" shakes the arm and calls the car on board at its end, "launch" lifts the arm
    and calls the throw at its top, "idle" puts a countdown back at rest. A launch always plays out: the car
    lifted off leaves the trigger, and that "idle" must not cut the throw."""
    def arm(keys):
        return {"path": "CatapultArm", "property": "localPosition", "x": {"keys": [[0, 0]]}, "y": {"keys": keys},
                "z": {"keys": [[0, 0]]}}
    rest = CATAPULT_REST_Y
    idle = {"length": 0.1, "tracks": [arm([[0, rest]])]}
    shake = [[0, rest]] + [[CATAPULT_COUNTDOWN * k / 8, rest - (0.08 if k % 2 else 0)] for k in range(1, 9)]
    countdown = {"length": CATAPULT_COUNTDOWN, "tracks": [arm(shake)],
                 "events": [{"time": CATAPULT_COUNTDOWN, "function": "OnCountdownAnimationFinished"}]}
    launch = {"length": 1.2, "tracks": [arm([[0, rest], [CATAPULT_THROW_AT, rest + 1.5], [1.2, rest]])],
              "events": [{"time": CATAPULT_THROW_AT, "function": "OnLauncAnimationLaunchFrameReached"}]}
    c = {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "parameters": [{"name": n, "type": "trigger"} for n in ("countdown", "launch", "idle")],
        "states": [{"name": "Idle", "clip": idle}, {"name": "Countdown", "clip": countdown},
                   {"name": "Launch", "clip": launch}],
        # an "idle" while at rest is used up by the rest itself, not left for the next countdown
        "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "idle"}]},
                        {"from": "Idle", "to": "Countdown", "conditions": [{"parameter": "countdown"}]},
                        {"from": "Countdown", "to": "Idle", "conditions": [{"parameter": "idle"}]},
                        {"from": "Countdown", "to": "Launch", "conditions": [{"parameter": "launch"}]},
                        {"from": "Launch", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}}
    return json.dumps(c, indent=2) + "\n"


def swing_controller(period=1.0):
    """The swing's beam going to and fro along the road; it passes the bottom twice a period and shoves then."""
    q = period / 4
    keys = [[0, 0], [q, SWING_ANGLE], [2 * q, 0], [3 * q, -SWING_ANGLE], [period, 0]]
    track = {"path": "SwingBeam", "property": "rotation", "x": {"keys": keys}, "y": {"keys": [[0, 0]]},
             "z": {"keys": [[0, 0]]}}
    clip = {"length": period, "loop": True, "tracks": [track],
            "events": [{"time": 2 * q, "function": "AddForceToCar"}, {"time": period, "function": "AddForceToCar"}]}
    c = {"type": "AnimatorController", "fields": {"defaultState": "Swing", "states": [{"name": "Swing", "clip": clip}]}}
    return json.dumps(c, indent=2) + "\n"
# The synthesiser's platform sounds (tools/synth), named by resource path: start, end, moving loop.
PLATFORM_SOUNDS = {"StartClip": "audio/objects/PlatformStart.wav", "EndClip": "audio/objects/PlatformEnd.wav",
                   "MovingClip": "audio/objects/PlatformMoving.wav"}


class Rides(Hazards):
    """Objects that take hold of the car or of themselves, laid from the course's poses like the hazards."""

    def tumble(self, ordinal, at, mass=25.0):
        """Light crates on the road: the car's arrival makes them bodies, and they freeze once at rest."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        for i, (along, side, up) in enumerate(((0, -1.2, 0.45), (0, 0.0, 0.45), (0, 1.2, 0.45), (0, -0.6, 1.35),
                                                (0, 0.6, 1.35))):
            p = self.pose_point(sp["start"], at + along, up=up)
            p = (p[0], p[1], r4(p[2] + side))
            o = self.s.add("TumbleCrate", self.parent, position=p, rotation=(0, heading, 0), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(self.c.width, 4, 8)}},
                {"type": "BoxCollider", "fields": {"size": vec(0.9, 0.9, 0.9)}},
                {"type": "AddTemporaryRigidbody", "fields": {"Mass": mass}}])
            self.solid_look("CrateLook", o, (0, 0, 0), (0.9, 0.9, 0.9), RIDE_LOOKS["crate"])

    def roll(self, ordinal, reach, loops=1):
        """A barrel roll off a kicker: the trigger at its lip, `loops` rolls measured to `reach` metres on."""
        sp = self.piece("kicker", ordinal)
        radius, angle = sp["args"][0], min(sp["args"][1], MAX_KICKER_ANGLE)
        radius = max(radius, MIN_DECK_RADIUS)
        lip = radius * math.sin(math.radians(angle))
        rise = radius * (1 - math.cos(math.radians(angle)))
        heading = sp["start"][3]
        o = self.trigger("BarrelRoll", self.pose_point(sp["start"], lip - 1.0, up=rise + 1.5), heading,
                         (self.c.width, 3, 2), [{"type": "ZerkRamp", "fields": {"NumberOfLoops": loops}}])
        # the ramp's first child, on the road `reach` metres past the lip
        self.s.add("RollTarget", o, position=(0, -rise - 1.5, reach + 1.0))

    def platform(self, name, centre, heading, fields, deck_size, end_local=None, zone=False):
        o = self.s.add(name, self.parent, position=centre, rotation=(0, heading, 0))
        # the body first: the course check reads a leading box as fixed ground
        deck = self.s.add(name + "Deck", o, position=(0, 0, 0), components=[
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "BoxCollider", "fields": {"size": vec(*deck_size)}}])
        self.solid_look(name + "Look", deck, (0, 0, 0), deck_size, RIDE_LOOKS["lift"])
        f = {"StartTransform": deck["id"], "Easing": 14, "EasingBackward": 14}
        if end_local is not None:
            end = self.s.add(name + "End", o, position=end_local)
            f["EndTransform"] = end["id"]
        if zone:
            self.s.add(name + "CarryZone", deck, position=(0, deck_size[1] / 2 + 1.0, 0), components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec(deck_size[0], 2, deck_size[2])}},
                {"type": "ParentCarZone"}])
        f.update(PLATFORM_SOUNDS)
        f.update(fields)
        o["components"].append({"type": "MovingPlatform", "fields": {k: v for k, v in f.items() if v is not None},
                                "id": self.s.new_id()})
        return o, deck

    def lift(self, ordinal, at):
        """A lift beside the road, up and down for ever: a ride for a car that leaves the road."""
        sp = self.piece("flat", ordinal)
        p = self.pose_point(sp["start"], at, up=0.25)
        p = (p[0], p[1], r4(p[2] + self.c.width / 2 + 4.5))
        o, _ = self.platform("Lift", p, sp["start"][3], {"StartImmediately": True, "IsLooping": True, "TimePeriod": 3.0,
                                                      "MaxDistance": 60.0}, (6, 0.5, 6), (0, 7, 0), zone=True)
        for side in (-1, 1):
            self.solid_look("LiftRail", o, (side * 3.3, 4, 0), (0.3, 8.5, 0.3), RIDE_LOOKS["frame"])

    def spinner(self, ordinal, at):
        """A wheel of four platforms turning beside the road, each on its own arm."""
        sp = self.piece("flat", ordinal)
        p = self.pose_point(sp["start"], at, up=7)
        p = (p[0], p[1], r4(p[2] + self.c.width / 2 + 6))
        o, deck = self.platform("Spinner", p, sp["start"][3], {"StartImmediately": True, "IsLooping": True,
                                                         "TimePeriod": 8.0, "RotatingAxis": [vec(1, 0, 0)],
                                                         "StartClip": None, "EndClip": None},
                          (0.4, 0.4, 0.4))
        for k in range(4):
            a = math.radians(90 * k)
            self.solid_look("SpinnerArm", deck, (0, 2.5 * math.sin(a), 2.5 * math.cos(a)), (0.2, 0.2, 0.2),
                            RIDE_LOOKS["frame"])
            self.solid_look("SpinnerSeat", deck, (0, 5 * math.sin(a), 5 * math.cos(a)), (2.5, 0.3, 1.5),
                            RIDE_LOOKS["lift"])
        self.solid_look("SpinnerHub", o, (0.5, 0, 0), (0.3, 1, 1), RIDE_LOOKS["frame"], 3, rotation=(0, 0, 90))
        self.solid_look("SpinnerMast", o, (0.8, -3.5, 0), (0.4, 7, 0.4), RIDE_LOOKS["frame"])

    def turner(self, ordinal, angle, seconds):
        """A zone at a jump's lip that turns the airborne car to `angle` against the path in `seconds`."""
        sp = self.piece("jump", ordinal)
        height, length = sp["args"][0], sp["args"][1]
        length = max(length, math.ceil(math.sqrt(2 * height * MIN_DECK_RADIUS)))
        # from just short of the lip over the pit and on: the turn ends when the car leaves it
        self.trigger("Turner", self.pose_point(sp["start"], length - 2 + TURNER_LENGTH / 2, up=height + 5),
                     sp["start"][3], (self.c.width, 16, TURNER_LENGTH), [{"type": "CarAutoRotatorZone",
                                             "fields": {"TargetAngle": angle, "TimeToReachTheTargetAngle": seconds}}])

    def magnet(self, ordinal, up, force, damping=0.05):
        """A magnet high over a jump's pit that pulls the flying car up and on while it is under it."""
        sp = self.piece("jump", ordinal)
        x, y, z, heading, gap = sp["pit"]
        centre = self.pose_point((x, y, z, heading), gap * 0.6, up=up)
        o = self.trigger("Magnet", centre, heading, (self.c.width, 2 * up - 2, gap + 8), [
            {"type": "MagneticLift", "fields": {"SuckingForce": force, "SlowCarForce": damping}}])
        self.solid_look("MagnetLook", o, (0, 0.6, 0), (3.0, 1.2, 3.0), RIDE_LOOKS["magnet"], 3)
        self.solid_look("MagnetChain", o, (0, 8, 0), (0.2, 14, 0.2), RIDE_LOOKS["frame"])

    def seesaw(self, ordinal, at, length=16.0, max_angle=4.0, rate=6.0):
        """A board on the road on a pivot at its middle: it tips under the car as the car crosses it."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        pivot = self.pose_point(sp["start"], at + length / 2, up=-0.05)
        o = self.trigger("Seesaw", pivot, heading, (self.c.width, 3, length), [])
        board = self.s.add("SeesawBoard", o, components=[
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "BoxCollider", "fields": {"size": vec(self.c.width - 1, 0.2, length)}}])
        self.solid_look("SeesawLook", board, (0, 0, 0), (self.c.width - 1, 0.2, length), RIDE_LOOKS["crate"])
        self.solid_look("SeesawPivot", o, (0, -0.3, 0), (self.c.width, 0.4, 0.6), RIDE_LOOKS["frame"])
        # tipped about the axis across the road, the near end going down under the car
        o["components"].append({"type": "Seesaw", "id": self.s.new_id(), "fields": {
            "Board": board["id"], "RotatingSpeed": rate, "MassFactor": 1.0, "MaxAngle": max_angle,
            "AngleToRotate": vec(-1, 0, 0)}})

    def swing(self, ordinal, at, push=200.0):
        """A beam swinging along the road over it; each time it sweeps through the bottom it shoves a car
        under it on towards the goal."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        centre = self.pose_point(sp["start"], at, up=2.0)
        # long enough that a car at full speed is under it at one of the beam's passes
        o = self.trigger("Swing", centre, heading, (self.c.width, 4, 30), [])
        beam = self.s.add("SwingBeam", o, position=(0, 10, 0))
        self.solid_look("SwingRope", beam, (0, -3.5, 0), (0.2, 7, 0.2), RIDE_LOOKS["frame"])
        self.solid_look("SwingLog", beam, (0, -7, 0), (self.c.width, 0.8, 0.8), RIDE_LOOKS["crate"])
        for side in (-1, 1):
            self.solid_look("SwingPost", o, (side * (self.c.width / 2 + 0.5), 4, 0), (0.4, 12, 0.4),
                            RIDE_LOOKS["frame"])
        o["components"].append({"type": "Animator", "id": self.s.new_id(),
                                "fields": {"controller": SWING_CONTROLLER}})
        o["components"].append({"type": "SwingForce", "id": self.s.new_id(),
                                "fields": {"forceThis": o["id"], "forceAmount": push}})

    def catapult(self, ordinal, at, reach=30.0, up=12.0):
        """A catapult on the road: a car stopped on its arm is counted down, lifted and thrown `reach` metres on
        and `up` metres up (the throw's aim, as a velocity change towards it)."""
        sp = self.piece("flat", ordinal)
        heading = sp["start"][3]
        o = self.trigger("Catapult", self.pose_point(sp["start"], at, up=1.5), heading, (self.c.width, 3, 10), [])
        arm = self.s.add("CatapultArm", o, position=(0, CATAPULT_REST_Y, 0), components=[
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
            {"type": "BoxCollider", "fields": {"size": vec(self.c.width - 1, 0.3, 8)}}])
        self.solid_look("CatapultLook", arm, (0, 0, 0), (self.c.width - 1, 0.3, 8), RIDE_LOOKS["lift"])
        for side in (-1, 1):
            self.solid_look("CatapultFrame", o, (side * (self.c.width / 2 + 0.3), -0.5, 0), (0.4, 2, 8),
                            RIDE_LOOKS["frame"])
        target = self.s.add("CatapultTarget", o, position=(0, up, reach))
        o["components"].append({"type": "Animator", "id": self.s.new_id(),
                                "fields": {"controller": CATAPULT_CONTROLLER}})
        o["components"].append({"type": "ThrowingPlatform", "id": self.s.new_id(),
                                "fields": {"Target": target["id"], "Platform": arm["id"]}})

    def place(self):
        rides = self.spec.get("rides", [])
        if not rides:
            return
        self.parent = self.s.add("Rides", self.c.root)
        for ride in rides:
            getattr(self, ride[0])(*ride[1:])


def dump(objects):
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False, separators=(", ", ": ")) for o in objects)
    return '{"objects": [\n' + lines + "\n]}\n"


def add_new_levels(table):
    """Rows of the levels past column 20 (courses.NEW_LEVELS) that the table does not hold yet, appended
    after the last level with global order numbers counting on; rows already there keep their values but
    their grade, which the course sets. A bonus level is coded by its place among the bonus levels."""
    levels = table["Levels"]
    have = {l["Index"]: l for l in levels}
    for key, (column, theme, difficulty, name, _, *kind) in courses.NEW_LEVELS.items():
        if int(key) in have:
            have[int(key)]["Difficulty"] = difficulty
            continue
        kind = kind[0] if kind else {}
        bonus = kind.get("bonus", False)
        code = "B%d" % (1 + sum(l["IsBonusLevel"] for l in levels)) if bonus else str(column + 1)
        gon = len(levels)
        levels.append({"Index": int(key), "SceneNumber": theme, "OrderNumber": 0, "ColumnNumber": column,
                       "LevelCode": code, "IsBonusLevel": bonus, "GlobalOrderNumber": gon,
                       "NameOrNull": name, "Theme": theme, "Difficulty": difficulty, "TargetTime": 60.0,
                       "IsRacingLevel": kind.get("racing", False), "IsTrainRacing": kind.get("train", False),
                       "RecommendedCar": 31, "BannedCars": [], "NumberOfCoins": 0, "NumberOfSecretCollectibles": 3,
                       "GemReward": 10, "RecommendedCarIsOnlyPossibleCar": False, "LevelVersion": 1})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--no-visuals", action="store_true")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    table_path = os.path.join(RESOURCES, "Json", "Levels.json")
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    add_new_levels(table)
    remap_path = os.path.join(RESOURCES, "Json", "changedIndexMap.json")
    with open(remap_path, encoding="utf-8") as f:
        remap = json.load(f)
    scenes = [str(remap[str(l["Index"])]) if l["Index"] >= 10000 else str(l["Index"]) for l in table["Levels"]]
    copies = course_distance.near_copies({name: courses.COURSES[name]["course"] for name in scenes})
    for a, b, d in copies:
        print("courses %s and %s are near-copies (distance %.2f, under %.1f)" % (a, b, d, course_distance.NEAR),
              file=sys.stderr)
    if copies:
        return 1
    level_grades.apply(table, courses.COURSES, remap)
    outputs = {}
    key_positions = {}
    for level in table["Levels"]:
        index = level["Index"]
        scene_name = str(remap[str(index)]) if index >= 10000 else str(index)
        spec = courses.COURSES[scene_name]
        scene = Scene(not args.no_visuals)
        course = Course(level, scene)
        course.build(spec)
        try:
            check_course(scene.objects, course)
        except CourseError as e:
            print("course %s: %s" % (scene_name, e), file=sys.stderr)
            return 1
        level["NumberOfCoins"] = course.hand_coins + course.ramp_coins
        if "target" in spec:
            level["TargetTime"] = spec["target"]
            scene.objects[0]["components"][0]["fields"]["TargetTime"] = spec["target"]
        outputs[os.path.join(RESOURCES, "scenes", scene_name + ".json")] = dump(scene.objects)
        # keys are stored by index: by x, then z, then y (ties in scene order)
        keys = sorted(enumerate(o["position"] for o in scene.objects if o["name"] == "SecretKey"),
                      key=lambda k: (k[1][0], k[1][2], k[1][1], k[0]))
        key_positions[str(index)] = [p for _, p in keys]
    rows = ",\n".join("    " + json.dumps(l, ensure_ascii=False, separators=(", ", ": ")) for l in table["Levels"])
    outputs[table_path] = '{\n  "Levels": [\n' + rows + "\n  ]\n}\n"
    outputs[KEY_POSITIONS] = "{\n" + ",\n".join(
        '  "%s": %s' % (k, json.dumps(v)) for k, v in key_positions.items()) + "\n}\n"
    outputs[os.path.join(RESOURCES, SQUEEZER_CONTROLLER + ".json")] = squeezer_controller()
    outputs[os.path.join(RESOURCES, SWING_CONTROLLER + ".json")] = swing_controller()
    outputs[os.path.join(RESOURCES, CATAPULT_CONTROLLER + ".json")] = catapult_controller()
    outputs.update(level_gates.controllers(RESOURCES))
    differ = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            differ.append(path)
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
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
