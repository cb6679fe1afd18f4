#!/usr/bin/env python3
"""Writes the endless level: the scene resources/scenes/EndlessLevel.json, the
templates it lays and places (resources/templates/endless/) and their
materials (resources/materials/endless/).

The level holds the road generator with its two plank kinds, the stretch
template with its end marker, the death box, the flame ring with its two
effects, two kinds of support pillar, the fuel manager with cans (each with a
harder variant), coins, three virtual cameras, the Desert and City backdrop
tiles and the fog colour of each biome. The road starts on a short pad under
the car's spot.

    python3 tools/endless/make_endless.py [--check]

--check writes nothing and exits 1 when a file differs from what it would
write (the committed level is what this tool makes).
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import endless_icons  # noqa: E402
import endless_parts  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "resources")

PLATFORM_LAYER = 12  # ground the wheels count as a platform
ROAD_WIDTH = 9.0     # planks across the road (z)
PLANK_LENGTH = 4.0   # along the road on an arc; twice that on a line
PLANK_THICKNESS = 0.5
# A stretch gives its planks their drops one after another, this many seconds
# apart (twice that for the longer planks of a line): the collapse runs along
# the road at 16 units a second. A car slowed by a bad landing keeps ahead of
# it; at 40 units a second the collapse overran such a car and left it wedged
# over a fallen plank until the rest of its stretch fell. The road still comes
# back in time: a stretch drops whole once the car has passed its end.
PLANK_DROP_INCREMENT = 0.25
# The generator: the road's first line starts here, and its first two pieces
# (flat line pieces) cover x -3.9 to 12.3, where the car starts.
ROAD_START_X = -12.0
CAR_X = 0.0
TILE = 1200.0         # backdrop tile width

CUBE, SPHERE, CYLINDER = 1, 2, 3


def r4(v):
    return round(v + 0.0, 4)


def vec(*vs):
    return [r4(v) for v in vs]


class Doc:
    """Objects of one scene or template file, with ids unique in the file."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def add(self, name, parent=None, position=None, rotation=None, scale=None, layer=None, active=True,
            components=()):
        o = {"id": self.new_id(), "name": name}
        if parent is not None:
            o["parent"] = parent["id"]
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

    @staticmethod
    def comp(o, index=0):
        return o["components"][index]["id"]

    def look(self, name, parent, material, primitive=CUBE, position=(0, 0, 0), rotation=None, scale=(1, 1, 1),
             static=False, layer=None):
        fields = {"sharedMaterials": ["materials/endless/" + material]}
        if static:
            fields["isStatic"] = True
        return self.add(name, parent, position=position, rotation=rotation, scale=scale, layer=layer, components=[
            {"type": "MeshFilter", "fields": {"primitive": primitive}},
            {"type": "MeshRenderer", "fields": fields}])


def particles(duration, looping, lifetime, speed, size, colour, rate=0.0, burst=0, shape=1, radius=0.5, angle=25,
              gravity=0.0, max_particles=64):
    main = {"duration": duration, "looping": looping, "startLifetime": lifetime, "startSpeed": speed,
            "startSize": size, "startColor": colour, "gravityModifier": gravity, "simulationSpace": 1,
            "playOnAwake": False, "maxParticles": max_particles}
    emission = {"enabled": True, "rateOverTime": rate, "bursts": [{"time": 0.0, "count": burst}] if burst else []}
    return {"type": "ParticleSystem", "fields": {"main": main, "emission": emission,
                                                 "shape": {"enabled": True, "shapeType": shape, "angle": angle,
                                                           "radius": radius}}}


def dump(objects):
    lines = ",\n".join("  " + json.dumps(o, ensure_ascii=False, separators=(", ", ": ")) for o in objects)
    return '{"objects": [\n' + lines + "\n]}\n"


def material(name, colour, unlit=False):
    fields = {"name": "Endless" + name, "color": colour}
    if unlit:
        fields["unlit"] = True
    return json.dumps({"type": "Material", "fields": fields}, indent=2) + "\n"


MATERIALS = {
    "Wood": ("#9A6B3C", False), "Steel": ("#7D8A96", False), "Fire": ("#FF7A1A", True),
    "Support": ("#5B4636", False), "SupportSteel": ("#4E5963", False), "Pad": ("#8C8174", False),
    "Dune": ("#D9A866", False), "DuneDark": ("#B98544", False), "Mesa": ("#A8623A", False),
    "Rock": ("#8E6E55", False), "Cactus": ("#5E8C4A", False),
    "Tower": ("#6F7C8C", False), "TowerDark": ("#4D5866", False), "TowerLight": ("#98A4B3", False),
    "Roof": ("#3F4650", False), "Can": ("#D6332B", False), "CanHard": ("#E0A21B", False),
    "Coin": ("#F2C230", False),
}


# ---- templates ---------------------------------------------------------------------

def plank(material_name):
    d = Doc()
    root = d.add("Plank", layer=PLATFORM_LAYER)
    look = d.look("Look", root, material_name, scale=(ROAD_WIDTH, PLANK_THICKNESS, PLANK_LENGTH),
                  layer=PLATFORM_LAYER)
    size = vec(ROAD_WIDTH, PLANK_THICKNESS, PLANK_LENGTH)
    box = d.add("Box", root, layer=PLATFORM_LAYER, components=[{"type": "BoxCollider", "fields": {"size": size}}])
    line_box = d.add("LineBox", root, layer=PLATFORM_LAYER,
                     components=[{"type": "BoxCollider", "fields": {"size": size}}])
    dust = d.add("Dust", root, position=(0, -0.3, 0), rotation=(90, 0, 0), layer=PLATFORM_LAYER, components=[
        particles(0.8, True, 0.9, 1.5, 0.5, [0.75, 0.62, 0.45, 0.8], rate=30, shape=0, radius=2.5, angle=40,
                  gravity=0.3, max_particles=40)])
    root["components"] = [{"id": d.new_id(), "type": "EndlessPlank", "fields": {
        "look": look["id"], "box": d.comp(box), "lineBox": d.comp(line_box), "dustParticles": d.comp(dust)}}]
    return d.objects


def gap_manager():
    d = Doc()
    root = d.add("Stretch")
    end = d.add("End", root, position=(-1, 0, 0))
    root["components"] = [{"id": d.new_id(), "type": "EndlessRoadGapManager", "fields": {"endTrans": end["id"]}}]
    return d.objects


def death_box():
    d = Doc()
    root = d.add("DeathBox", components=[{"type": "BoxCollider", "fields": {"isTrigger": True,
                                                                            "size": [160, 10, 60]}}])
    root["components"].append({"id": d.new_id(), "type": "EndlessDeathBox",
                               "fields": {"boxCollider": d.comp(root)}})
    return d.objects


def flame_wheel():
    """A ring of burning segments in its x-z plane (its hole along y); the road turns it to face the flight."""
    d = Doc()
    radius, segments = 5.0, 16
    # The trigger sits on the ring's own object, whose behaviour hears of the contact.
    root = d.add("FlameWheel", components=[{"type": "BoxCollider", "fields": {
        "isTrigger": True, "size": [2 * radius - 0.6, 1.2, 2 * radius - 0.6]}}])
    ring = d.add("Ring", root)
    for i in range(segments):
        a = 2 * math.pi * i / segments
        d.look("Segment%d" % i, ring, "Fire", position=(radius * math.cos(a), 0, radius * math.sin(a)),
               rotation=(0, -math.degrees(a), 0), scale=(0.55, 0.55, 2 * math.pi * radius / segments + 0.1))
    burning = d.add("Burning", root, components=[
        particles(1.0, True, 0.6, 1.2, 0.6, [1.0, 0.55, 0.1, 0.9], rate=90, radius=radius, gravity=-0.4,
                  max_particles=80)])
    burst = d.add("Burst", root, components=[
        particles(0.6, False, 0.7, 9, 0.7, [1.0, 0.8, 0.25, 1.0], burst=70, radius=radius, max_particles=72)])
    root["components"].append({"id": d.new_id(), "type": "FlameWheel", "fields": {
        "activeWheelEffect": d.comp(burning), "explosionWheelEffect": d.comp(burst), "trigger": d.comp(root)}})
    return d.objects


def support_dust():
    d = Doc()
    d.add("SupportDust", components=[
        particles(0.7, False, 1.1, 3, 0.8, [0.6, 0.52, 0.42, 0.9], burst=24, radius=1.0, gravity=0.5,
                  max_particles=24)])
    return d.objects


def support(kind):
    """A pillar hanging from its top (the support's position) 60 units down."""
    d = Doc()
    root = d.add("Support" + kind)
    height = 60.0
    if kind == "Beam":
        d.look("Pillar", root, "Support", position=(0, -height / 2, 0), scale=(1.4, height, 1.4))
        d.look("Cap", root, "Support", position=(0, -0.3, 0), scale=(6, 0.6, 1.6))
        body = d.add("Body", root, components=[{"type": "BoxCollider", "fields": {
            "center": vec(0, -height / 2, 0), "size": vec(1.4, height, 1.4)}}])
    else:
        for side in (-2.2, 2.2):
            d.look("Post", root, "SupportSteel", position=(side, -height / 2, 0), scale=(0.6, height, 0.6))
        for k in range(6):
            d.look("Brace%d" % k, root, "SupportSteel", position=(0, -1 - k * 9, 0), rotation=(0, 0, 35 if k % 2 else -35),
                   scale=(5.8, 0.35, 0.35))
        body = d.add("Body", root, components=[{"type": "BoxCollider", "fields": {
            "center": vec(0, -height / 2, 0), "size": vec(5, height, 0.8)}}])
    effects = d.add("Effects", root)
    root["components"] = [{"id": d.new_id(), "type": "EndlessSupportPiece", "fields": {
        "boxCollider": d.comp(body), "breakParticleSystem": "templates/endless/SupportDust",
        "particleSystemParent": effects["id"]}}]
    return d.objects


def tile(name, shapes):
    """A backdrop tile from x 0 to 1200; its shapes hang below its origin, their tops near it."""
    d = Doc()
    root = d.add(name)
    start = d.add("Start", root)
    end = d.add("End", root, position=(TILE, 0, 0))
    for i, (mat, prim, pos, scale) in enumerate(shapes):
        d.look("Shape%d" % i, root, mat, primitive=prim, position=pos, scale=scale)
    root["components"] = [{"id": d.new_id(), "type": "BackgroundPart",
                           "fields": {"StartPoint": start["id"], "EndPoint": end["id"]}}]
    return d.objects


def dunes(seed, near):
    shapes = []
    x = 40.0 + seed * 37
    k = 0
    while x < TILE - 40:
        w = (90 if near else 230) + ((k * 53 + seed * 29) % 80)
        h = (40 if near else 120) + ((k * 31 + seed * 17) % 40)
        mat = "Dune" if k % 2 == 0 else "DuneDark"
        # the crest a little below the tile's origin
        top = -25 if near else -10
        shapes.append((mat, SPHERE, (x, top - h * 0.5, (k % 3) * 6.0), (w, h, 30 if near else 60)))
        if near and k % 3 == 1:
            # a rock and a cactus on the nearer dunes
            shapes.append(("Rock", CUBE, (x + w * 0.25, top - h * 0.15, -8), (14, 18, 10)))
            shapes.append(("Cactus", CUBE, (x - w * 0.2, top - h * 0.2 + 10, -10), (3, 22, 3)))
        x += w * 0.62
        k += 1
    if not near:
        # mesas standing out of the far dunes
        for j in range(3):
            mx = 150 + j * 380 + seed * 60
            shapes.append(("Mesa", CUBE, (mx, -70, 20), (120 + j * 20, 150, 50)))
    return shapes


def skyline(seed, near):
    shapes = []
    x = 20.0 + seed * 23
    k = 0
    mats = ["Tower", "TowerDark", "TowerLight"]
    while x < TILE - 30:
        w = (24 if near else 45) + ((k * 37 + seed * 11) % 30)
        h = (70 if near else 150) + ((k * 71 + seed * 43) % (60 if near else 120))
        top = (-20 if near else 10) + ((k * 13 + seed * 7) % 30)
        shapes.append((mats[(k + seed) % 3], CUBE, (x + w / 2, top - h / 2, (k % 2) * 8.0), (w, h, 30)))
        if k % 4 == 2:
            shapes.append(("Roof", CUBE, (x + w / 2, top + 4, (k % 2) * 8.0), (w * 0.4, 8, 12)))
        x += w + (6 if near else 10) + ((k * 19) % 15)
        k += 1
    return shapes


# ---- the scene ---------------------------------------------------------------------

def scene():
    s = Doc()
    level = s.add("Level", components=[
        {"type": "LevelMetaData", "fields": {"Name": "Endless", "Theme": 0, "ShouldUseCoundown": False}}])
    spot = s.add("PlayerSpot", level, position=(CAR_X, 1.5, 0), rotation=(0, 90, 0),
                 components=[{"type": "CarSpot", "fields": {"IsPlayerCar": True}}])
    s.add("Placeholder", spot)
    # The pad under the start, just below the first planks: the car gets going before the road can fall.
    pad = s.add("StartPad", level, position=(CAR_X - 2, -0.55, 0), rotation=(0, 90, 0),
                components=[{"type": "BoxCollider", "fields": {"size": vec(ROAD_WIDTH, 1, 16)}}])
    s.look("StartPadLook", pad, "Pad", scale=(ROAD_WIDTH + 0.4, 1, 16), static=True)

    render = s.add("RenderSettings", level, components=[{"type": "SceneRenderSettings", "fields": {"settings": {
        "fog": True, "fogColor": "#E6C9A0", "fogMode": 1, "fogStartDistance": 70, "fogEndDistance": 520,
        "ambientMode": 1, "ambientSkyColor": "#6E7480", "ambientEquatorColor": "#6A5E50",
        "ambientGroundColor": "#3E3329", "ambientIntensity": 1, "skyTopColor": "#3A78C2",
        "skyHorizonColor": "#EBD3AE", "skyBottomColor": "#A48A68"}}}])

    background = s.add("Background", level, position=(0, 0, 170), components=[{"type": "InfiniteBackground", "fields": {
        "BackgroundObjects0": ["templates/endless/DesertFar1", "templates/endless/DesertFar2"],
        "BackgroundObjects1": ["templates/endless/CityFar1", "templates/endless/CityFar2"],
        "InbetweenObjects0": ["templates/endless/DesertNear1", "templates/endless/DesertNear2"],
        "InbetweenObjects1": ["templates/endless/CityNear1", "templates/endless/CityNear2"],
        # the camera looks from -z: the far row stands behind the nearer one
        "BackgroundZ": 110, "currentBiome": 0, "fogPara": Doc.comp(render),
        "fogColors": ["#E6C9A0", "#AFC0CF"]}}])

    supports = s.add("Supports", level, components=[{"type": "EndlessSupportHandler", "fields": {
        "Supports": ["templates/endless/SupportBeam", "templates/endless/SupportTower"],
        "startingPoolSize": 10, "spawnOffset": vec(0, -4, 2), "distBetweenSupports": 20}}])

    kinds = []
    for template in ("Plank", "MetalPlank"):
        kinds.append({"Template": "templates/endless/" + template, "Offset": vec(0, -PLANK_THICKNESS / 2, 0),
                      "LocalOffset": vec(0, 0, 0), "TemplateScalesX": 1, "TemplateScalesY": 1,
                      "TemplateScalesZ": 1, "DistanceBetweenTemplates": 0.05, "YRotation": 0, "XRotation": 0,
                      "IgnoreSplineRotation": False, "IsFallable": True})
    s.add("Road", level, position=(ROAD_START_X, 0, 0), components=[{"type": "EndlessRoadCreator", "fields": {
        "FallableObjects": kinds, "usedRoadType": 0, "PoolSize": 75,
        "deathBoxTemplate": "templates/endless/DeathBox", "flameWheelTemplate": "templates/endless/FlameWheel",
        "gapManager": "templates/endless/Stretch", "BackGround": Doc.comp(background),
        "SupportHandler": Doc.comp(supports), "plankDropIncrementMin": PLANK_DROP_INCREMENT}}])

    cams = s.add("EndlessCameras", level)
    lens = {"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 1000}
    aim = {"trackedOffset": [0, 0.5, 0], "horizontalDamping": 0.2, "verticalDamping": 0.4}

    def camera(name, offset, damping):
        return s.add(name, cams, active=False, components=[{"type": "VirtualCamera", "fields": {
            "priority": 0, "lens": lens, "aim": aim,
            "body": {"offset": vec(*offset), "binding": 0, "xDamping": damping[0], "yDamping": damping[1],
                     "zDamping": damping[2]}}}])
    normal = camera("NormalCam", (3, 3.5, -20), (0.3, 0.6, 0.3))
    upward = camera("UpwardCam", (6, -1, -18), (0.3, 0.5, 0.3))
    downward = camera("DownwardCam", (-2, 12, -26), (0.3, 0.8, 0.3))
    cams["components"] = [{"id": s.new_id(), "type": "EndlessCamera", "fields": {
        "normalCam": Doc.comp(normal), "UpwardCam": Doc.comp(upward), "DownwardCam": Doc.comp(downward),
        "aimOffsetDownward": vec(4, -4, 0), "aimOffsetUpward": vec(6, 3, 0),
        "UseCustomEnterBlendTime": True, "UseCustomExitBlendTime": True}}]

    s.add("NewLife", level, components=[{"type": "EndlessNewLife", "fields": {"supportHandler": Doc.comp(supports)}}])
    # The run's missions, score, statistics and the hand-made pieces of the road.
    s.add("Missions", level, components=[{"type": "EndlessChallengeManager", "fields": {
        "endlessChallengeDataSO": "settings/endless/EndlessChallengeData", "easyChallenges": endless_parts.EASY}}])
    s.add("Points", level, components=[{"type": "EndlessPointManager"}])
    s.add("Stats", level, components=[{"type": "EndlessStatsManager"}, {"type": "EndlessAnalyticsManager"}])
    goal = s.add("Goal", level, position=(0, 1000, -100))
    s.look("GoalLook", goal, "Fire", primitive=SPHERE, scale=(30, 30, 30))
    handler = dict(endless_parts.handler_fields(), infBackground=Doc.comp(background), Goal=goal["id"])
    s.add("SpecialParts", level, components=[{"type": "SpecialLevelPartsHandler", "fields": handler}])
    s.add("Fuel", level, components=[{"type": "EndlessGasManager"}])

    pickups = s.add("Pickups", level)

    def can(name, position, active, hard=None):
        fields = {"gasMult": 1}
        if hard is not None:
            fields["hardGasPickUp"] = Doc.comp(hard, 1)
        o = s.add(name, pickups, position=position, active=active, components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.0}},
            {"type": "EndlessGasPickUp", "fields": fields}])
        s.look("CanLook", o, "CanHard" if hard is None and not active else "Can", scale=(0.8, 1.1, 0.5))
        s.look("CapLook", o, "Steel", position=(0.2, 0.65, 0), scale=(0.25, 0.2, 0.25))
        return o
    # A can on the road and, a jump higher, its harder variant.
    hard = can("FuelCanHard", (CAR_X + 8.5, 4.5, 0), False)
    can("FuelCan", (CAR_X + 8.5, 1.0, 0), True, hard)

    for i in range(5):
        coin = s.add("Coin", pickups, position=(CAR_X + 1 + 1.5 * i, 1.0, 0), components=[
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.8}},
            {"type": "NewEndlessCoin", "fields": {"yAngle": 3, "animationStep": 1}}])
        quad = s.add("Quad", coin, active=False)
        shine = s.add("CollectParticles", coin, active=False, components=[
            particles(1.0, False, 0.8, 3, 0.25, [1.0, 0.85, 0.2, 1.0], burst=20, radius=0.3, gravity=-0.2,
                      max_particles=20)])
        coin["components"][1]["fields"].update({"Quad": quad["id"], "collectParticles": shine["id"]})
        s.look("CoinLook", coin, "Coin", primitive=CYLINDER, rotation=(90, 0, 0), scale=(0.9, 0.08, 0.9))
    return s.objects


def outputs():
    out = {}
    scenes = os.path.join(RESOURCES, "scenes")
    templates = os.path.join(RESOURCES, "templates", "endless")
    materials = os.path.join(RESOURCES, "materials", "endless")
    out[os.path.join(scenes, "EndlessLevel.json")] = dump(scene())
    out[os.path.join(templates, "Plank.json")] = dump(plank("Wood"))
    out[os.path.join(templates, "MetalPlank.json")] = dump(plank("Steel"))
    out[os.path.join(templates, "Stretch.json")] = dump(gap_manager())
    out[os.path.join(templates, "DeathBox.json")] = dump(death_box())
    out[os.path.join(templates, "FlameWheel.json")] = dump(flame_wheel())
    out[os.path.join(templates, "SupportDust.json")] = dump(support_dust())
    out[os.path.join(templates, "SupportBeam.json")] = dump(support("Beam"))
    out[os.path.join(templates, "SupportTower.json")] = dump(support("Tower"))
    for i in (1, 2):
        out[os.path.join(templates, "DesertFar%d.json" % i)] = dump(tile("DesertFar%d" % i, dunes(i, False)))
        out[os.path.join(templates, "DesertNear%d.json" % i)] = dump(tile("DesertNear%d" % i, dunes(i, True)))
        out[os.path.join(templates, "CityFar%d.json" % i)] = dump(tile("CityFar%d" % i, skyline(i, False)))
        out[os.path.join(templates, "CityNear%d.json" % i)] = dump(tile("CityNear%d" % i, skyline(i, True)))
    for name, objects in endless_parts.templates(Doc, PLATFORM_LAYER):
        out[os.path.join(templates, name + ".json")] = dump(objects)
    for path, asset in endless_parts.settings():
        out[os.path.join(RESOURCES, path)] = json.dumps(asset, ensure_ascii=False, indent=2) + "\n"
    for name, (colour, unlit) in dict(MATERIALS, **endless_parts.MATERIALS).items():
        out[os.path.join(materials, name + ".json")] = material(name, colour, unlit)
    for path, picture in endless_icons.icons(len(endless_parts.TRICKS)):
        out[os.path.join(RESOURCES, path)] = picture
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    differ = []
    for path, text in outputs().items():
        binary = isinstance(text, bytes)
        old = None
        if os.path.exists(path):
            with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8"})) as f:
                old = f.read()
        if old == text:
            continue
        differ.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "wb" if binary else "w", **({} if binary else {"encoding": "utf-8"})) as f:
                f.write(text)
            os.replace(tmp, path)
    if args.check and differ:
        print("out of date:\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
